// csv.h - the CSV files' bytes: rows built in memory, then written in whole
// rows, remembering the first failure. Lines end in "\r\n"
// and numbers ignore the locale, so the bytes are the same on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "export/export.h"

// Widest row: 52 values of at most 18 characters each, their commas and "\r\n".
constexpr std::size_t kCsvLineCapacity = 1024;

struct CsvLine {
    char text[kCsvLineCapacity];
    std::size_t length;
};

// Rows collect in `buffer` and reach the file only as whole rows, one write
// per full buffer; when a write fails the file is cut back to its last whole
// row. So the file never ends inside a row, even after a kill or a full disk
// (the rows still in the buffer at such an end are lost, as with any buffer).
struct CsvFile {
    std::FILE* file;
    bool ownsFile;                // false for standard output, which stays open
    bool failed;
    int error;                    // errno of the first failure
    std::uint64_t bytesWritten;   // whole rows only
    std::uint64_t rowsWritten;    // rows after the header
    std::uint64_t rowsPending;    // rows in the buffer
    std::size_t pending;          // bytes in the buffer
    char buffer[16384];           // 512 bytes would cost a write per two rows
};

// Empties a line before its first value.
void export_LineClear(CsvLine& line);
// Appends an integer as plain decimal, after a comma unless it is the first value.
void export_LineAddInt(CsvLine& line, std::int32_t value);
// Appends a ratio with six decimals ("+INF", "-INF", "+NAN", "-NAN" when not finite).
void export_LineAddRatio(CsvLine& line, double value);
// Appends a short label as it is.
void export_LineAddText(CsvLine& line, const char* text);
// Ends the line with "\r\n".
void export_LineEnd(CsvLine& line);

// Creates or empties paths.output in binary mode, or takes standard output
// for paths.standardOutput; false (and csv.error) when it cannot be created.
bool export_CsvOpen(CsvFile& csv, const ExportPaths& paths);
// Writes the header line, "\r\n" included; it is not counted as a row.
void export_CsvWriteHeader(CsvFile& csv, const char* text, std::size_t length);
// Writes a finished line; a failure is remembered, not reported.
void export_CsvWriteLine(CsvFile& csv, const CsvLine& line);
// Writes out the buffer and closes the CSV (standard output is only
// flushed), even after a quit so the rows so far reach the disk, and answers the export's outcome: quit, a failed write, or `end` with the rows
// written.
ExportOutcome export_CsvFinish(CsvFile& csv, bool quit, ExportOutcome end);
