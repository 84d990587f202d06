// csv.cpp - CSV rows and the file they go to.
#include "export/csv.h"

#include "export/files.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <span>
#include <system_error>
#include <vector>

namespace {

// Writes a cell's characters from `at`, short of `end`: an integer as plain
// decimal, a ratio with six decimals or its non-finite spelling, a text as
// it is. Answers where they end, or null when they do not fit.
char* formatCell(char* at, char* end, const CellValue& cell) {
    if (cell.kind == kValueInteger) {
        const std::to_chars_result r = std::to_chars(at, end, cell.integer);
        return r.ec == std::errc{} ? r.ptr : nullptr;
    }
    const char* text = cell.kind == kValueText ? cell.text : export_NonFiniteRatioText(cell.ratio);
    if (text == nullptr) {
        // to_chars rounds the exact binary value to nearest, ties to even, and
        // keeps the sign of a negative zero: what "%f" does, minus the locale.
        const std::to_chars_result r = std::to_chars(at, end, cell.ratio, std::chars_format::fixed, 6);
        return r.ec == std::errc{} ? r.ptr : nullptr;
    }
    const std::size_t length = std::strlen(text);
    if (static_cast<std::size_t>(end - at) < length) return nullptr;
    std::memcpy(at, text, length);
    return at + length;
}

// The one CSV row formatter: a whole row's bytes, of the columns the CSV
// shows, "\r\n" included, from `at` short of `end`; null when they do not
// fit. Rows go straight into the file's buffer with it, and the header and
// a row wider than the buffer into a line of their own.
char* formatRow(char* at, char* end, std::span<const CellValue> cells, std::span<const ColumnDescription> columns) {
    bool first = true;
    for (std::size_t i = 0; i < cells.size() && at != nullptr; ++i) {
        if (i < columns.size() && !columns[i].inCsv) continue;
        if (!first) {
            if (at == end) return nullptr;
            *at++ = ',';
        }
        first = false;
        at = formatCell(at, end, cells[i]);
    }
    if (at == nullptr || end - at < 2) return nullptr;
    *at++ = '\r';
    *at++ = '\n';
    return at;
}

// Appends to `text` what `format` writes (as formatRow does: null when it
// does not fit), with room made until it fits, however long that is.
template <typename Format>
void appendFormatted(std::string& text, std::size_t room, Format format) {
    const std::size_t start = text.size();
    for (;; room *= 2) {
        text.resize(start + room);
        if (const char* end = format(text.data() + start, text.data() + text.size())) {
            text.resize(static_cast<std::size_t>(end - text.data()));
            return;
        }
    }
}

}  // namespace

const char* export_NonFiniteRatioText(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-NAN" : "+NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "+INF";
    return nullptr;
}

void export_LineClear(CsvLine& line) {
    line.text.clear();
}

void export_LineAddCell(CsvLine& line, const CellValue& cell) {
    if (!line.text.empty()) line.text += ',';
    appendFormatted(line.text, 32, [&cell](char* at, char* end) { return formatCell(at, end, cell); });
}

namespace {

void fail(CsvFile& csv) {
    if (!csv.failed) csv.error = errno;
    csv.failed = true;
}

std::uint64_t lineEndsIn(const char* bytes, std::size_t count) {
    std::uint64_t ends = 0;
    for (std::size_t i = 0; i < count; ++i) ends += bytes[i] == '\n';
    return ends;
}

// Writes `count` bytes of whole lines, `rows` of them rows and the others
// the header before them, with one call. A write cut short leaves part of a
// row behind it, so the file goes back to its last whole row. A stream
// cannot go back: the rows that reached it whole are counted instead.
bool writeWhole(CsvFile& csv, const char* bytes, std::size_t count, std::uint64_t rows) {
    const std::size_t written = std::fwrite(bytes, 1, count, csv.file);
    if (written == count) {
        csv.bytesWritten += count;
        csv.rowsWritten += rows;
        return true;
    }
    fail(csv);
    if (csv.ownsFile) {
        files_TruncateFile(csv.file, csv.bytesWritten);
    } else {
        const std::uint64_t header = lineEndsIn(bytes, count) - rows;
        const std::uint64_t ends = lineEndsIn(bytes, written);
        csv.rowsWritten += ends > header ? ends - header : 0;
    }
    return false;
}

// Writes out the buffer, which holds whole rows only.
void writeOut(CsvFile& csv) {
    if (csv.failed || csv.pending == 0) return;
    if (!writeWhole(csv, csv.buffer, csv.pending, csv.rowsPending)) return;
    csv.pending = 0;
    csv.rowsPending = 0;
}

// Adds whole lines to the buffer, counted as rows unless they are the
// header; lines wider than the buffer go to the file on their own, still in
// one write.
void writeLines(CsvFile& csv, const std::string& lines, bool isRow) {
    if (csv.failed) return;
    if (lines.size() > sizeof csv.buffer - csv.pending) writeOut(csv);
    if (csv.failed) return;
    if (lines.size() > sizeof csv.buffer) {
        writeWhole(csv, lines.data(), lines.size(), isRow ? 1 : 0);
        return;
    }
    std::memcpy(csv.buffer + csv.pending, lines.data(), lines.size());
    csv.pending += lines.size();
    if (isRow) ++csv.rowsPending;
}

// Formats `cells` as a line of its own, however wide, and adds it.
void writeFormatted(CsvFile& csv, std::span<const CellValue> cells, bool isRow) {
    export_LineClear(csv.line);
    appendFormatted(csv.line.text, sizeof csv.buffer, [&](char* at, char* end) { return formatRow(at, end, cells, csv.columns); });
    writeLines(csv, csv.line.text, isRow);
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

bool csvBegin(void* context, const TableDescription& table, int& error) {
    CsvFile& csv = *static_cast<CsvFile*>(context);
    if (csv.paths->stream != nullptr) {
        start(csv, csv.paths->stream, false);
    } else {
        std::FILE* file = std::fopen(csv.paths->output.c_str(), "wb");
        if (file == nullptr) {
            error = errno;
            return false;
        }
        start(csv, file, true);
    }
    csv.columns = table.columns;
    std::vector<CellValue> names;
    for (const ColumnDescription& column : table.columns)
        names.push_back(CellValue{.kind = kValueText, .integer = 0, .ratio = 0, .text = column.name});
    writeFormatted(csv, names, false);
    return true;
}

bool csvRow(void* context, std::span<const CellValue> cells) {
    CsvFile& csv = *static_cast<CsvFile*>(context);
    if (csv.failed) return false;
    // Straight into the buffer, written out first when the row does not fit
    // after what it holds; only a row wider than the whole buffer is built
    // on its own.
    char* const end = csv.buffer + sizeof csv.buffer;
    char* rowEnd = formatRow(csv.buffer + csv.pending, end, cells, csv.columns);
    if (rowEnd == nullptr && csv.pending > 0) {
        writeOut(csv);
        if (csv.failed) return false;
        rowEnd = formatRow(csv.buffer, end, cells, csv.columns);
    }
    if (rowEnd != nullptr) {
        csv.pending = static_cast<std::size_t>(rowEnd - csv.buffer);
        ++csv.rowsPending;
        return true;
    }
    writeFormatted(csv, cells, true);
    return !csv.failed;
}

// Writes out the buffer and closes the CSV (standard output is only
// flushed), even after a quit so the rows so far reach the disk.
bool csvFinish(void* context, std::uint64_t& rows, int& error) {
    CsvFile& csv = *static_cast<CsvFile*>(context);
    writeOut(csv);
    if (csv.ownsFile) {
        if (std::fclose(csv.file) != 0) fail(csv);
    } else if (std::fflush(csv.file) != 0 || std::ferror(csv.file) != 0) {
        fail(csv);
    }
    csv.file = nullptr;
    rows = csv.rowsWritten;
    error = csv.error;
    return !csv.failed;
}

}  // namespace

RowSink export_CsvSink(CsvFile& csv, const ExportPaths& paths) {
    csv.paths = &paths;
    return RowSink{.context = &csv, .begin = csvBegin, .row = csvRow, .finish = csvFinish};
}

ExportOutcome export_WriteCsv(const TableDescription& table, SaveSlot slot, const ExportPaths& paths,
                              const ExportProgress& progress) {
    CsvFile csv;
    return export_WriteTable(table, slot, paths.game, export_CsvSink(csv, paths), progress);
}
