// format_test.cpp - the bytes of CSV values: integers, the win ratio with
// its rounding, signs and non-finite spellings, separators and line ends.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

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
        CsvLine line;
        export_LineClear(line);
        export_LineAddCell(line, ratio(export_WinRatio(c.winCount, c.lossCount)));
        EXPECT_EQ(line.text, c.expected);
    }
}

TEST(CsvFormat, PositiveNanIsSpelledWithPlus) {
    CsvLine line;
    export_LineClear(line);
    export_LineAddCell(line, ratio(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(line.text, "+NAN");
}

TEST(CsvFormat, ValuesAreCommaSeparatedAndLinesEndInCrLf) {
    CsvLine line;
    export_LineClear(line);
    for (const CellValue& cell : {integer(INT_MIN), integer(0), text("morozasi"), ratio(0.5), integer(INT_MAX),
                                  integer(-1)})
        export_LineAddCell(line, cell);
    export_LineEnd(line);
    EXPECT_EQ(line.text, "-2147483648,0,morozasi,0.500000,2147483647,-1\r\n");

    export_LineClear(line);
    export_LineAddCell(line, integer(7));
    export_LineEnd(line);
    EXPECT_EQ(line.text, "7\r\n");
}

}  // namespace
