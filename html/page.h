// page.h - the page being written, shared by its parts: the writer, what it
// says about itself, and per table what its sink keeps.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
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
    std::string firstRows;   // the first kRowsPerPage rows as <tr> elements
    CsvLine cell;            // one number's text, as the CSV spells it
};

// Distinct points of the body chart kept at most; the rows past them are counted.
constexpr std::size_t kMaxBodyPoints = 1 << 16;

// Every distinct (身長, 体重) among the rows and how many rows share it: the
// body chart's points, the rows themselves as the workbook's chart takes
// its cells, binned once the records book has chosen the axes.
struct HtmlBodies {
    int height = -1, weight = -1;  // their columns in the table being written; -1: none
    std::map<std::pair<std::int32_t, std::int32_t>, std::uint64_t> points;
    std::uint64_t leftOut = 0;
};

struct HtmlPage {
    HtmlWriter out;
    std::vector<HtmlTable> tables;  // one per table begun
    HtmlBodies bodies;
};

// The id of a table's element, from what its rows are: "retired", "champions".
const char* html_TableId(const TableDescription& table);
