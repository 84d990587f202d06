// column_widths_test.cpp - the widths a sheet sizes its columns by, taken
// row by row: each column as wide as its widest cell as the sheet shows it.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <vector>

#include "xlsx/column_widths.h"

namespace {

CellValue integer(std::int32_t value) {
    return CellValue{.kind = kValueInteger, .integer = value, .ratio = 0, .text = nullptr};
}

CellValue ratio(double value) {
    return CellValue{.kind = kValueRatio, .integer = 0, .ratio = value, .text = nullptr};
}

CellValue text(const char* value, const char* title = nullptr) {
    return CellValue{.kind = kValueText, .integer = 0, .ratio = 0, .text = value, .title = title};
}

// The width of a one-column sheet after each row in turn.
double widthOf(const std::vector<CellValue>& rows) {
    std::vector<double> widths(1, 0);
    for (const CellValue& cell : rows) xlsx_WidenColumns(widths, std::span<const CellValue>(&cell, 1));
    return widths[0];
}

TEST(ColumnWidths, IntegersAreAsWideAsTheirDigits) {
    EXPECT_EQ(widthOf({integer(1958), integer(1958), integer(1959), integer(1958)}), 4);
    // The widest integer, its minus sign counted.
    EXPECT_EQ(widthOf({integer(0), integer(INT_MIN), integer(INT_MAX)}), 11);
}

TEST(ColumnWidths, RatiosAreAsWideAsTheyAreShown) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(widthOf({ratio(0.75)}), 6);                 // "0.750"
    EXPECT_EQ(widthOf({ratio(0.75), ratio(-12.5)}), 12);
    EXPECT_EQ(widthOf({ratio(0.75), ratio(-nan)}), 6);    // "-NAN" is narrower
    EXPECT_EQ(widthOf({ratio(-nan)}), 5);
}

TEST(ColumnWidths, TextsAreMeasuredAsShown) {
    // 突き押し: four wide characters and a margin, not "hidariyotu"'s 10 + 1.
    EXPECT_EQ(widthOf({text("tukiosi", "突き押し"), text("hidariyotu", "左四つ"), text("tukiosi", "突き押し")}), 9);
    EXPECT_EQ(widthOf({text("hidariyotu")}), 11);
}

// A sheet's columns each keep their own width.
TEST(ColumnWidths, EachColumnKeepsItsOwnWidth) {
    std::vector<double> widths = {3, 0};
    const std::vector<CellValue> row = {integer(7), text("sotoyotu", "外四つ")};
    xlsx_WidenColumns(widths, row);
    EXPECT_EQ(widths, (std::vector<double>{3, 7}));
}

}  // namespace
