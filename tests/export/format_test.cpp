// format_test.cpp - the bytes of CSV values: integers, the win ratio with
// its rounding, signs and non-finite spellings, separators and line ends.
// Each row goes through the CSV sink as the exporters' rows do: straight
// into its buffer (every ordinary row), and, wider than that buffer, built
// on its own (a row the buffer cannot hold); both must give the same bytes.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "export/csv.h"
#include "export/derive.h"

namespace {

CellValue integer(std::int32_t value) {
    return CellValue{.kind = kValueInteger, .integer = value, .ratio = 0, .text = nullptr};
}

CellValue ratio(double value) {
    return CellValue{.kind = kValueRatio, .integer = 0, .ratio = value, .text = nullptr};
}

CellValue text(const char* value) {
    return CellValue{.kind = kValueText, .integer = 0, .ratio = 0, .text = value};
}

// A table with no column, whatever else a table describes: its header is a
// bare line end.
TableDescription noColumns() {
    TableDescription table{};
    table.name = "Format";
    return table;
}
const std::string kBareHeader = "\r\n";

// The bytes the CSV sink writes for `rows`, after its header, into a
// temporary file; the sink must take every row and count it.
std::string sinkBytes(const std::vector<std::vector<CellValue>>& rows) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
        ADD_FAILURE() << "no temporary file";
        return "";
    }
    const ExportPaths paths = {.game = "", .output = "", .stream = file};
    auto csv = std::make_unique<CsvFile>();
    const RowSink sink = export_CsvSink(*csv, paths);
    int error = 0;
    EXPECT_TRUE(sink.begin(sink.context, noColumns(), error));
    for (const std::vector<CellValue>& row : rows) EXPECT_TRUE(sink.row(sink.context, row));
    std::uint64_t written = 0;
    EXPECT_TRUE(sink.finish(sink.context, written, error));
    EXPECT_EQ(written, rows.size());
    std::string bytes;
    std::rewind(file);
    char chunk[4096];
    for (std::size_t read; (read = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, read);
    std::fclose(file);
    EXPECT_TRUE(bytes.starts_with(kBareHeader));
    return bytes.substr(kBareHeader.size());
}

// A text cell wider than the sink's buffer, so that the row it starts is
// built on its own.
const std::string kWide(sizeof CsvFile::buffer, 'w');

// `cells` as one CSV row, "\r\n" included, on each of the sink's two paths.
void expectRow(const std::vector<CellValue>& cells, const std::string& expected) {
    EXPECT_EQ(sinkBytes({cells}), expected) << "a row in the buffer";
    std::vector<CellValue> wide = {text(kWide.c_str())};
    wide.insert(wide.end(), cells.begin(), cells.end());
    EXPECT_EQ(sinkBytes({wide}), kWide + "," + expected) << "a row wider than the buffer";
}

struct RatioCase {
    std::int32_t winCount, lossCount;
    const char* expected;
};

const RatioCase kRatioCases[] = {
    {30, 10, "0.750000"},
    {2, 1, "0.666667"},
    {1, 127, "0.007812"},  // exactly 0.0078125: the tie goes to the even digit
    {3, 125, "0.023438"},  // exactly 0.0234375: the tie goes to the even digit
    {1, 1999999, "0.000000"},  // 5e-7 is a hair below the half in binary
    {3, 1999997, "0.000002"},  // 1.5e-6 is a hair above it
    {1, 0, "1.000000"},
    {0, 5, "0.000000"},
    {0, -5, "-0.000000"},  // a negative zero keeps its sign
    {-1, 2000001, "-0.000000"},
    {1, -3, "-0.500000"},
    {INT_MAX, 1, "-1.000000"},  // the sum wraps to INT_MIN
    {INT_MAX, -2147483646, "2147483647.000000"},
    {0, 0, "-NAN"},
    {5, -5, "+INF"},
    {-5, 5, "-INF"},
    {INT_MIN, INT_MIN, "-INF"},  // the sum wraps to zero
};

TEST(CsvFormat, WinRatioHasSixDecimalsAndSpellsNonFiniteValues) {
    for (const RatioCase& c : kRatioCases) {
        SCOPED_TRACE(std::to_string(c.winCount) + " wins, " + std::to_string(c.lossCount) + " losses");
        expectRow({ratio(export_WinRatio(c.winCount, c.lossCount))}, std::string(c.expected) + "\r\n");
    }
}

TEST(CsvFormat, PositiveNanIsSpelledWithPlus) {
    expectRow({ratio(std::numeric_limits<double>::quiet_NaN())}, "+NAN\r\n");
}

// The widest ratio a double holds, in full: no value is ever cut.
TEST(CsvFormat, TheLargestRatioIsWrittenWhole) {
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.6f", -DBL_MAX);
    expectRow({integer(1), ratio(-DBL_MAX), integer(2)}, std::string("1,") + digits + ",2\r\n");
}

TEST(CsvFormat, ValuesAreCommaSeparatedAndLinesEndInCrLf) {
    expectRow({integer(INT_MIN), integer(0), text("morozasi"), ratio(0.5), integer(INT_MAX), integer(-1)},
              "-2147483648,0,morozasi,0.500000,2147483647,-1\r\n");
    expectRow({integer(7)}, "7\r\n");
    expectRow({text("")}, "\r\n");
}

// Rows fill the buffer until one does not fit after what it holds: the
// buffer goes out and the row starts it anew. Wherever the end of the
// buffer falls in a row (a digit, a decimal, a spelling, a text, a comma,
// the line end), every row reaches the file once and whole.
TEST(CsvFormat, ARowMeetingTheEndOfTheBufferAtAnyByteIsWrittenWhole) {
    const std::vector<CellValue> row = {integer(INT_MIN), ratio(0.5), ratio(-std::numeric_limits<double>::infinity()),
                                        text("morozasi"), integer(7)};
    const std::string rowBytes = "-2147483648,0.500000,-INF,morozasi,7\r\n";
    const std::size_t rowsPerBuffer = sizeof CsvFile::buffer / rowBytes.size();
    for (std::size_t shift = 0; shift < rowBytes.size(); ++shift) {
        SCOPED_TRACE("a first row of " + std::to_string(shift) + " bytes and its line end");
        // The first row moves where the end falls in the rows after it.
        const std::string first(shift, 'f');
        std::vector<std::vector<CellValue>> rows = {{text(first.c_str())}};
        std::string expected = first + "\r\n";
        for (std::size_t n = 0; n < 2 * rowsPerBuffer + 2; ++n) {
            rows.push_back(row);
            expected += rowBytes;
        }
        EXPECT_EQ(sinkBytes(rows), expected);
    }
}

}  // namespace
