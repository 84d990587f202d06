// workbook.h - what the table sheets leave for the dictionary and chart
// sheets: each sheet's table, its rows and what its columns hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <xlsxwriter.h>

#include "export/tables.h"

// A text value and how many rows of its column hold it.
struct XlsxTally {
    std::string text;
    std::uint32_t count;
};

// What the rows of one column held.
struct XlsxColumnStats {
    double width;                  // widest cell, in character widths
    double min, max;               // integer columns: smallest and largest value
    double last;                   // integer columns: the value of the last row
    std::uint32_t runs;            // integer columns: runs of equal values, row after row
    std::vector<XlsxTally> tally;  // text columns: each distinct value (the first kMaxTally)
};

struct XlsxSheet {
    const TableDescription* table;
    lxw_worksheet* sheet;
    std::uint32_t rows;  // data rows, after the header
    std::vector<XlsxColumnStats> columns;
};

struct XlsxWorkbook {
    lxw_workbook* book;
    lxw_format* header;
    lxw_format* ratio;
    lxw_format* wrap;
    std::vector<XlsxSheet> sheets;  // one per table begun, in order
    int error;                      // errno of a failure while writing rows
};

// Display width of UTF-8 text, counting a wide (Japanese) character as two.
double xlsx_TextWidth(const char* text);
// The sheet written for `table`, or null when it was not asked for or failed.
const XlsxSheet* xlsx_FindSheet(const XlsxWorkbook& workbook, const TableDescription& table);
// The position of the column named `name` in `table`.
lxw_col_t xlsx_ColumnOf(const TableDescription& table, const char* name);
// Adds "列の説明": every column of every table.
void xlsx_AddDictionarySheet(XlsxWorkbook& workbook);
// Adds "グラフ": the charts of the tables written, with the counts they need.
void xlsx_AddChartSheet(XlsxWorkbook& workbook);
