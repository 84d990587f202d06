// page.h - the page being written, shared by its parts: the writer, what it
// says about itself, and per table what its sink keeps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/csv.h"
#include "html/html.h"
#include "html/writer.h"

// Rows a page of a table shows, the first of them written as plain HTML.
constexpr std::uint64_t kRowsPerPage = 100;

struct HtmlTable {
    const TableDescription* table;
    std::string id;          // the <table>'s id: "retired", "champions"
    std::uint64_t rows;      // rows taken
    int idColumn;            // the 力士ID and 部屋ID columns, whose cells link to their views; -1: none
    int stableColumn;
    std::string firstRows;   // the first kRowsPerPage rows as <tr> elements
    CsvLine cell;            // one number's text, as the CSV spells it
};

struct HtmlPage {
    HtmlWriter out;
    std::vector<HtmlTable> tables;  // one per table begun
};

// The id of a table's element, from what its rows are: "retired", "champions".
const char* html_TableId(const TableDescription& table);
