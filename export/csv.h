// csv.h - the CSV files' bytes: rows built in memory, then written through a
// stdio buffer, remembering the first failure. Lines end in "\r\n"
// and numbers ignore the locale, so the bytes are the same on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Widest row: 52 values of at most 18 characters each, their commas and "\r\n".
constexpr std::size_t kCsvLineCapacity = 1024;

struct CsvLine {
    char text[kCsvLineCapacity];
    std::size_t length;
};

struct CsvFile {
    std::FILE* file;
    bool failed;
    char buffer[16384];  // must stay put while the file is open; 512 bytes cost a write per two rows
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

// Creates or empties a CSV file in binary mode; false when it cannot be created.
bool export_CsvCreate(CsvFile& csv, const char* name);
// Writes bytes, remembering a failure instead of reporting it.
void export_CsvWrite(CsvFile& csv, const char* bytes, std::size_t count);
// Writes a finished line.
void export_CsvWriteLine(CsvFile& csv, const CsvLine& line);
// Flushes and closes; true when every write, the flush and the close succeeded.
bool export_CsvClose(CsvFile& csv);
