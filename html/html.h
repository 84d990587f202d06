// html.h - a slot's tables as one HTML page that opens in any browser with
// nothing else: the tables' data inline as JSON, a small script of our own
// that pages, sorts and filters them, the first page of each table and the
// rest of the report as plain HTML for a browser without script, and charts
// drawn here as SVG. Rows go to the file as they come: memory holds one
// table's first page, not its rows.
#pragma once

#include <cstdio>

#include "export/records_book.h"
#include "export/tables.h"

struct HtmlPage;

// Starts a page of `slot`'s tables in `file` (open for binary writing, left
// open): its head, style and title. Null when memory could not be had.
HtmlPage* html_Open(std::FILE* file, SaveSlot slot);
// The sink that writes a table into the page: its data block as the rows
// come, then its first page as a plain table.
RowSink html_TableSink(HtmlPage& page);
// Writes the about section (the slot, game folder, time and version, and
// how each table ended) and the records book from `book`, the script and
// the page's end, flushes the file (which stays open) and frees the page.
// False, with errno in `error`, when any write failed.
bool html_Close(HtmlPage* page, const RecordsBook& book, int& error);
// Frees the page without finishing it.
void html_Discard(HtmlPage* page);
