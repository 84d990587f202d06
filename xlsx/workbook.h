// workbook.h - what the table sheets leave for the dictionary and chart
// sheets: each sheet's table, its rows and what its columns hold, and the
// first failure of any call into libxlsxwriter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <xlsxwriter.h>

#include "export/column_stats.h"
#include "export/tables.h"

struct XlsxSheet {
    const TableDescription* table;
    lxw_worksheet* sheet;
    std::uint32_t rows;                // data rows, after the header
    std::vector<ColumnStats> columns;  // what each column's rows held, its header's width included
};

struct XlsxBookPlaces;
struct RecordsBook;

struct XlsxWorkbook {
    lxw_workbook* book;
    lxw_worksheet* about;           // "このブックについて", the first sheet, filled at the close
    lxw_format* header;
    lxw_format* ratio;
    lxw_format* wrap;
    std::vector<XlsxSheet> sheets;  // one per table begun, in order
    int error;                      // errno of a failure while writing rows; EFBIG: more rows than a sheet holds
    lxw_error failed;               // the first libxlsxwriter call that failed
    std::string fault;              // a fault of the workbook's own making, in words
    std::string path;               // where it is written
};

// Notes the first failing libxlsxwriter call; true when `result` is no failure.
inline bool xlsx_Check(XlsxWorkbook& workbook, lxw_error result) {
    if (result != LXW_NO_ERROR && workbook.failed == LXW_NO_ERROR) workbook.failed = result;
    return result == LXW_NO_ERROR;
}

// The same for a call that answers what it made, null when it could not.
inline bool xlsx_Made(XlsxWorkbook& workbook, const void* made) {
    return xlsx_Check(workbook, made != nullptr ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED);
}

// Adds "列の説明": every column of every table. False when it could not.
bool xlsx_AddDictionarySheet(XlsxWorkbook& workbook);
// Adds "グラフ": the charts of the tables written, drawn from `book` and
// the blocks of its sheets at `places`. False when it could not.
bool xlsx_AddChartSheet(XlsxWorkbook& workbook, const RecordsBook& book, const XlsxBookPlaces& places);
