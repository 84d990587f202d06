// csv.h - the CSV files' bytes: rows built in memory, then written in whole
// rows, remembering the first failure. Lines end in "\r\n"
// and numbers ignore the locale, so the bytes are the same on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "export/export.h"
#include "export/tables.h"

// One row's bytes; it grows to whatever the row needs, so no value is ever cut.
struct CsvLine {
    std::string text;
};

// Rows collect in `buffer` and reach the file only as whole rows, one write
// per full buffer; when a write fails the file is cut back to its last whole
// row. So the file never ends inside a row, even after a kill or a full disk
// (the rows still in the buffer at such an end are lost, as with any buffer).
struct CsvFile {
    const ExportPaths* paths;
    std::FILE* file;
    bool ownsFile;                // false for paths.stream, which stays open
    bool failed;
    int error;                    // errno of the first failure
    std::uint64_t bytesWritten;   // whole rows only
    std::uint64_t rowsWritten;    // rows after the header that reached the file whole
    std::uint64_t rowsPending;    // rows in the buffer
    std::size_t pending;          // bytes in the buffer
    CsvLine line;                 // the row being built
    std::span<const ColumnDescription> columns;  // the table's, some of which the CSV leaves out
    char buffer[16384];           // 512 bytes would cost a write per two rows
};

// Empties a line before its first value.
void export_LineClear(CsvLine& line);
// Appends one value after a comma unless it is the first, as a CSV row
// spells it: an integer as plain decimal, a ratio with six decimals
// ("+INF", "-INF", "+NAN", "-NAN" when not finite), a text as it is.
void export_LineAddCell(CsvLine& line, const CellValue& cell);
// The text of a ratio that is not a finite number, as every output spells
// it: "+INF", "-INF", "+NAN" or "-NAN" (the sign bit's). Null for a finite one.
const char* export_NonFiniteRatioText(double value);

// The sink that writes `csv`: created or emptied in binary mode at
// paths.output, or paths.stream when given.
RowSink export_CsvSink(CsvFile& csv, const ExportPaths& paths);
