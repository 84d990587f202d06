// column_stats_test.cpp - the figures a format sizes and charts its columns
// by, taken row by row.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "export/column_stats.h"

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

// Takes each row in turn into fresh columns, one per cell.
std::vector<ColumnStats> statsOf(const std::vector<std::vector<CellValue>>& rows) {
    std::vector<ColumnStats> columns(rows.front().size());
    for (const std::vector<CellValue>& row : rows) export_AddRowStats(columns, row);
    return columns;
}

TEST(ColumnStats, IntegersKeepTheirRangeLastValueAndRuns) {
    const ColumnStats years = statsOf({{integer(1958)}, {integer(1958)}, {integer(1959)}, {integer(1958)}})[0];
    EXPECT_EQ(years.min, 1958);
    EXPECT_EQ(years.max, 1959);
    EXPECT_EQ(years.last, 1958);
    EXPECT_EQ(years.runs, 3u);  // 1958 1958 | 1959 | 1958
    EXPECT_EQ(years.width, 4);
    // The widest integer, its minus sign counted; a first row of 0 is a run of its own.
    const ColumnStats wide = statsOf({{integer(0)}, {integer(INT_MIN)}, {integer(INT_MAX)}})[0];
    EXPECT_EQ(wide.runs, 3u);
    EXPECT_EQ(wide.min, INT_MIN);
    EXPECT_EQ(wide.width, 11);
}

TEST(ColumnStats, RatiosAreAsWideAsTheyAreShown) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(statsOf({{ratio(0.75)}})[0].width, 6);                 // "0.750"
    EXPECT_EQ(statsOf({{ratio(0.75)}, {ratio(-12.5)}})[0].width, 12);
    EXPECT_EQ(statsOf({{ratio(0.75)}, {ratio(-nan)}})[0].width, 6);  // "-NAN" is narrower
    EXPECT_EQ(statsOf({{ratio(-nan)}})[0].width, 5);
}

TEST(ColumnStats, TextsAreTalliedByValueAndMeasuredAsShown) {
    const ColumnStats types =
        statsOf({{text("tukiosi", "突き押し")}, {text("hidariyotu", "左四つ")}, {text("tukiosi", "突き押し")}})[0];
    ASSERT_EQ(types.tally.size(), 2u);
    EXPECT_EQ(types.tally[0].text, "tukiosi");
    EXPECT_EQ(types.tally[0].count, 2u);
    EXPECT_EQ(types.tally[1].text, "hidariyotu");
    EXPECT_EQ(types.tally[1].count, 1u);
    EXPECT_EQ(types.width, 9);  // 突き押し: four wide characters and a margin, not "hidariyotu"'s 10 + 1
    EXPECT_EQ(statsOf({{text("hidariyotu")}})[0].width, 11);
}

TEST(ColumnStats, TheTallyStopsAtItsLimitButKeepsCounting) {
    std::vector<std::string> names;
    // Appended, not "t" + ...: g++ 12 at -O2 takes that insert for an overlapping copy (-Wrestrict).
    for (std::size_t i = 0; i <= kMaxTally; ++i) names.push_back(std::string("t").append(std::to_string(i)));
    std::vector<std::vector<CellValue>> rows;
    for (const std::string& name : names) rows.push_back({text(name.c_str())});
    rows.push_back({text(names.front().c_str())});
    const ColumnStats free = statsOf(rows)[0];
    ASSERT_EQ(free.tally.size(), kMaxTally);
    EXPECT_EQ(free.tally.front().count, 2u);
    EXPECT_EQ(free.tally.back().text, names[kMaxTally - 1]);
}

}  // namespace
