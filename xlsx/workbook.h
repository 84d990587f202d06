// workbook.h - what the table sheets leave for the dictionary and chart
// sheets: each sheet's table, its rows and its columns' widths, and the
// first failure of any call into libxlsxwriter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <xlsxwriter.h>

#include "export/strongest.h"
#include "export/tables.h"
#include "export/tee_sink.h"

struct XlsxSheet {
    const TableDescription* table;
    lxw_worksheet* sheet;
    std::uint32_t rows;           // data rows, after the header
    std::vector<double> widths;   // each column's widest cell in character widths, its header's included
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
    int error;                      // errno of a failure while writing rows (EFBIG too for a row too many)
    lxw_error failed;               // the first libxlsxwriter call that failed
    std::string fault;              // a fault of the workbook's own making, in words
    std::string path;               // where it is written
    int failedErrno = 0;            // errno when `failed` was noted: a lack of descriptors is no lack of memory
    bool tooManyRows = false;       // a table had more rows than a sheet holds (a file too large is no such thing)
    std::string temporaryFolder;    // where the library's temporary files are
    StrongestTable strongest{};     // the retired wrestlers, for "歴代最強" at the close
    TeeSink tee{};                  // the table sheets' sink, its rows watched for `strongest`
};

// Notes the first failing libxlsxwriter call, with the errno it left;
// true when `result` is no failure.
bool xlsx_Check(XlsxWorkbook& workbook, lxw_error result);

// True when memory is left for the next few libxlsxwriter calls, else
// notes the failure as a failed call. The library does not survive some
// of its own failed allocations (it goes on with a null name or string, or
// frees a sheet it keeps in its list, and crashes): asking for a little
// more first, and stopping when that fails, turns running out of memory
// into a failure this program reports.
bool xlsx_Room(XlsxWorkbook& workbook);
// The same before adding a sheet, which in constant-memory mode takes a
// table of a row's cells and a buffered temporary file at once.
bool xlsx_SheetRoom(XlsxWorkbook& workbook);

// The same for a call that answers what it made, null when it could not.
inline bool xlsx_Made(XlsxWorkbook& workbook, const void* made) {
    return xlsx_Check(workbook, made != nullptr ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED);
}

// Adds "歴代最強" when the retired wrestlers have a sheet: the weights as
// cells and the score as formulas over that sheet. False when it could not.
bool xlsx_AddStrongestSheet(XlsxWorkbook& workbook);
// Adds "列の説明": every column of every table. False when it could not.
bool xlsx_AddDictionarySheet(XlsxWorkbook& workbook);
// Adds "グラフ": the charts of the tables written, drawn from `book` and
// the blocks of its sheets at `places`. False when it could not.
bool xlsx_AddChartSheet(XlsxWorkbook& workbook, const RecordsBook& book, const XlsxBookPlaces& places);
