// column_stats.h - what the rows of a table held, column by column, taken
// row by row as a format writes them: how wide each column's cells are, the
// range and runs of its numbers, the texts it holds and how often. A format
// sizes its columns and draws its charts from these without keeping a row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "export/tables.h"

// A text value and how many rows of its column hold it.
struct TextTally {
    std::string text;  // the cell's text, as the CSV writes it
    std::uint32_t count;
};

// Distinct texts tallied per column; a column of free text stops there.
constexpr std::size_t kMaxTally = 64;

// What the rows of one column held, after a header as wide as `width` starts it.
struct ColumnStats {
    double width = 0;  // widest cell as a reader sees it, in character widths (a wide character is two)
    double min = std::numeric_limits<double>::infinity();    // integer columns: smallest value
    double max = -std::numeric_limits<double>::infinity();   // integer columns: largest value
    double last = 0;                // integer columns: the value of the last row
    std::uint32_t runs = 0;         // integer columns: runs of equal values, row after row
    std::vector<TextTally> tally = {};  // text columns: each distinct value (the first kMaxTally)
};

// Display width of UTF-8 text, counting a wide (Japanese) character as two.
double export_TextWidth(const char* text);
// Takes one row, a cell per column, into `columns`.
void export_AddRowStats(std::span<ColumnStats> columns, std::span<const CellValue> cells);
