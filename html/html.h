// html.h - a slot's tables as one HTML page that opens in any browser with
// nothing else: the tables' data inline as JSON, a small script of our own
// that pages, sorts and filters them, the first page of each table and the
// rest of the report as plain HTML for a browser without script, and charts
// drawn here as SVG. Rows go to the file as they come: memory holds one
// table's first page, not its rows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "export/tables.h"

struct HtmlPage;

// What the page says about itself, known before the first row.
struct HtmlAbout {
    std::string slot;     // the slot as a player names it: "保存スロット1"
    std::string game;     // the game folder (outside text: escaped, any bytes)
    std::string written;  // local time, "YYYY-MM-DD HH:MM"
    std::string version;  // the program's
};

// How one table of the page ended, as the about section tells it.
struct HtmlTableEnd {
    const TableDescription* table;
    std::uint64_t rows;      // rows written
    std::uint64_t leftOut;   // whole records the table's rule left out
    bool whole;              // read to its normal end
    std::string how;         // the command's words for how it ended
};

// Starts a page in `file` (open for binary writing, left open): its head,
// style and title. Null when memory could not be had.
HtmlPage* html_Open(std::FILE* file, const HtmlAbout& about);
// The sink that writes a table into the page: its data block as the rows
// come, then its first page as a plain table.
RowSink html_TableSink(HtmlPage& page);
// Writes the about section from `ends`, the script and the page's end,
// flushes the file (which stays open) and frees the page. False, with errno
// in `error`, when any write failed.
bool html_Close(HtmlPage* page, std::span<const HtmlTableEnd> ends, int& error);
// Frees the page without finishing it.
void html_Discard(HtmlPage* page);
