// xlsx.h - the tables as one Excel workbook: a sheet about the workbook
// itself first, a sheet per table with Japanese titles, typed cells, a
// frozen header and a filter; the records book's sheets; a sheet that
// explains every column; a sheet of charts. Written with libxlsxwriter in its
// constant-memory mode, so a large save costs no more memory than a small one.
#pragma once

#include <string>

#include "export/records_book.h"
#include "export/tables.h"

struct XlsxWorkbook;

// Starts a workbook that xlsx_Close writes to `path` (UTF-8), with the
// temporary files it needs on the way in `temporaryFolder` (for the
// command, the folder of the run's own that holds `path`); null when
// libxlsxwriter cannot start one (`message` says why).
XlsxWorkbook* xlsx_Open(const std::string& path, const std::string& temporaryFolder, std::string& message);
// The sink that writes a table into the workbook: each begin adds the
// table's sheet, and its finish sets the sheet's filter and column widths.
RowSink xlsx_TableSink(XlsxWorkbook& workbook);
// True once a table had more rows than a sheet holds; its sink failed then.
bool xlsx_TooManyRows(const XlsxWorkbook& workbook);
// Frees the workbook and its temporary files without writing it.
void xlsx_Discard(XlsxWorkbook* workbook);
// Fills the about sheet and the file's properties from `book`, adds its
// sheets, the column dictionary and the charts, writes the file and frees
// the workbook, even after a failure; then reads the file back
// (read_back.h). False when the file could not be written or is not whole,
// with why in `message`, in our words.
bool xlsx_Close(XlsxWorkbook* workbook, const RecordsBook& book, std::string& message);
