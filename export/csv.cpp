// csv.cpp - CSV rows and the file they go to.
#include "export/csv.h"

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

// Empties a line before its first value.
void export_LineClear(CsvLine& line) {
    line.length = 0;
}

// Appends an integer as plain decimal, after a comma unless it is the first value.
void export_LineAddInt(CsvLine& line, std::int32_t value) {
    addSeparator(line);
    char digits[16];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
    addBytes(line, digits, static_cast<std::size_t>(r.ptr - digits));
}

// Appends a ratio with six decimals ("+INF", "-INF", "+NAN", "-NAN" when not finite).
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

// Appends a short label as it is.
void export_LineAddText(CsvLine& line, const char* text) {
    addSeparator(line);
    addBytes(line, text, std::strlen(text));
}

// Ends the line with "\r\n".
void export_LineEnd(CsvLine& line) {
    addBytes(line, "\r\n", 2);
}

// Creates or empties a CSV file in binary mode; false when it cannot be created.
bool export_CsvCreate(CsvFile& csv, const char* name) {
    csv.failed = false;
    csv.file = std::fopen(name, "wb");
    if (csv.file == nullptr) return false;
    if (std::setvbuf(csv.file, csv.buffer, _IOFBF, sizeof csv.buffer) != 0) csv.failed = true;
    return true;
}

// Writes bytes, remembering a failure instead of reporting it.
void export_CsvWrite(CsvFile& csv, const char* bytes, std::size_t count) {
    if (csv.failed) return;
    if (std::fwrite(bytes, 1, count, csv.file) != count) csv.failed = true;
}

// Writes a finished line.
void export_CsvWriteLine(CsvFile& csv, const CsvLine& line) {
    export_CsvWrite(csv, line.text, line.length);
}

// Flushes and closes; true when every write, the flush and the close succeeded.
bool export_CsvClose(CsvFile& csv) {
    if (std::fflush(csv.file) != 0) csv.failed = true;
    if (std::ferror(csv.file) != 0) csv.failed = true;
    if (std::fclose(csv.file) != 0) csv.failed = true;
    csv.file = nullptr;
    return !csv.failed;
}
