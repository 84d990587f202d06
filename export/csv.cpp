// csv.cpp - CSV rows and the file they go to.
#include "export/csv.h"

#include "export/files.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace {

// The longest value is a ratio such as "-2147483648.000000" (18 characters).
constexpr std::size_t kLongestValue = 18;
static_assert(52 * (kLongestValue + 1) + 2 <= kCsvLineCapacity, "a full row must fit in a line");

void addSeparator(CsvLine& line) {
    if (line.length > 0) line.text[line.length++] = ',';
}

void addBytes(CsvLine& line, const char* bytes, std::size_t count) {
    if (count > kCsvLineCapacity - line.length) count = kCsvLineCapacity - line.length;
    std::memcpy(line.text + line.length, bytes, count);
    line.length += count;
}

}  // namespace

void export_LineClear(CsvLine& line) {
    line.length = 0;
}

void export_LineAddInt(CsvLine& line, std::int32_t value) {
    addSeparator(line);
    char digits[16];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
    addBytes(line, digits, static_cast<std::size_t>(r.ptr - digits));
}

void export_LineAddRatio(CsvLine& line, double value) {
    addSeparator(line);
    if (std::isnan(value)) {
        addBytes(line, std::signbit(value) ? "-NAN" : "+NAN", 4);
        return;
    }
    if (std::isinf(value)) {
        addBytes(line, value < 0 ? "-INF" : "+INF", 4);
        return;
    }
    // to_chars rounds the exact binary value to nearest, ties to even, and
    // keeps the sign of a negative zero: what "%f" does, minus the locale.
    char digits[400];  // room for DBL_MAX in fixed notation
    const std::to_chars_result r =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    if (r.ec == std::errc{}) addBytes(line, digits, static_cast<std::size_t>(r.ptr - digits));
}

void export_LineAddText(CsvLine& line, const char* text) {
    addSeparator(line);
    addBytes(line, text, std::strlen(text));
}

void export_LineEnd(CsvLine& line) {
    addBytes(line, "\r\n", 2);
}

namespace {

void fail(CsvFile& csv) {
    if (!csv.failed) csv.error = errno;
    csv.failed = true;
}

// Writes the buffer, which holds whole rows only, with one call. A write
// cut short leaves part of a row behind it, so the file goes back to its
// last whole row.
void writeOut(CsvFile& csv) {
    if (csv.failed || csv.pending == 0) return;
    if (std::fwrite(csv.buffer, 1, csv.pending, csv.file) != csv.pending) {
        fail(csv);
        if (csv.ownsFile) export_TruncateFile(csv.file, csv.bytesWritten);
        return;
    }
    csv.bytesWritten += csv.pending;
    csv.rowsWritten += csv.rowsPending;
    csv.pending = 0;
    csv.rowsPending = 0;
}

void writeRow(CsvFile& csv, const char* bytes, std::size_t count) {
    if (csv.failed) return;
    if (count > sizeof csv.buffer - csv.pending) writeOut(csv);
    if (csv.failed) return;
    std::memcpy(csv.buffer + csv.pending, bytes, count);
    csv.pending += count;
}

void start(CsvFile& csv, std::FILE* file, bool ownsFile) {
    csv.file = file;
    csv.ownsFile = ownsFile;
    csv.failed = false;
    csv.error = 0;
    csv.bytesWritten = csv.rowsWritten = csv.rowsPending = 0;
    csv.pending = 0;
    // The rows are buffered here already; a second buffer would split them.
    if (std::setvbuf(file, nullptr, _IONBF, 0) != 0) fail(csv);
}

bool close(CsvFile& csv) {
    writeOut(csv);
    if (csv.ownsFile) {
        if (std::fclose(csv.file) != 0) fail(csv);
    } else if (std::fflush(csv.file) != 0 || std::ferror(csv.file) != 0) {
        fail(csv);
    }
    csv.file = nullptr;
    return !csv.failed;
}

}  // namespace

bool export_CsvOpen(CsvFile& csv, const ExportPaths& paths) {
    if (paths.standardOutput) {
        start(csv, stdout, false);
        return true;
    }
    std::FILE* file = std::fopen(paths.output.c_str(), "wb");
    if (file == nullptr) {
        csv.error = errno;
        return false;
    }
    start(csv, file, true);
    return true;
}

void export_CsvWriteHeader(CsvFile& csv, const char* text, std::size_t length) {
    writeRow(csv, text, length);
}

void export_CsvWriteLine(CsvFile& csv, const CsvLine& line) {
    writeRow(csv, line.text, line.length);
    if (!csv.failed) ++csv.rowsPending;
}

ExportOutcome export_CsvFinish(CsvFile& csv, bool quit, ExportOutcome end) {
    const bool written = close(csv);
    const std::uint64_t rows = csv.rowsWritten;
    if (quit) return ExportOutcome{.status = kExportQuit, .rows = rows};
    if (!written) return ExportOutcome{.status = kExportWriteFailed, .rows = rows, .error = csv.error};
    end.rows = rows;
    return end;
}
