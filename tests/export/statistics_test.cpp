// statistics_test.cpp - histograms counted against a count of the values
// made here, bin by bin, for values of any size: small, from 1,024 on,
// negative, near the 32-bit limits, and more distinct than a tally keeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "export/statistics.h"

namespace {

struct BinsCase {
    const char* name;
    std::size_t count;
    std::function<std::int64_t(std::int64_t)> value;  // the i-th value, from 0
};

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();

const BinsCase kCases[] = {
    {"heights of 1,100 + i % 100", 1000, [](std::int64_t i) { return 1100 + i % 100; }},
    {"small values", 700, [](std::int64_t i) { return 170 + (i * 7) % 31; }},
    {"from 1,000 past 1,024 to 6,000", 3000, [](std::int64_t i) { return 1000 + (i * 37) % 5000; }},
    {"a narrow range far up", 2000, [](std::int64_t i) { return 1000000 + (i * 13) % 97; }},
    {"negative", 3000, [](std::int64_t i) { return -5000 + (i * 13) % 3000; }},
    {"across zero", 3000, [](std::int64_t i) { return -1500 + (i * 11) % 3001; }},
    {"near the 32-bit top", 4000, [](std::int64_t i) { return kInt32Max - (i * 7919) % 100000; }},
    {"near the 32-bit bottom", 4000, [](std::int64_t i) { return kInt32Min + (i * 31) % 777; }},
    {"the whole 32-bit range", 5000, [](std::int64_t i) { return (i % 2 ? 1 : -1) * (i * 429467 + 13); }},
    {"one absurd value past the bulk", 501, [](std::int64_t i) { return i == 250 ? 2000000000 : 1100 + i % 100; }},
    {"more distinct values than a tally keeps", 100000,
     [](std::int64_t i) { return (i * 48271) % kInt32Max; }},
    // Outliers short of 1 % at each end, each its own value: the tally
    // keeps too many buckets for a step of 1 while the bulk is 100 wide.
    {"a narrow bulk among many distinct outliers", 1000000,
     [](std::int64_t i) {
         if (i % 111 == 1) return 10000000 + i * 997;
         if (i % 111 == 2) return -10000000 - i * 991;
         return 1100 + i % 100;
     }},
};

TEST(Statistics, BinsCountEveryValueInTheBinThatHoldsIt) {
    for (const BinsCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Tally tally;
        std::vector<std::int64_t> values;
        for (std::size_t i = 0; i < c.count; ++i) {
            values.push_back(c.value(static_cast<std::int64_t>(i)));
            export_TallyAdd(tally, values.back());
        }
        const Bins bins = export_BinsOf(tally);
        ASSERT_FALSE(bins.counts.empty());
        ASSERT_GT(bins.width, 0);
        EXPECT_EQ(bins.values, c.count);
        // The count made here, from the bins' edges alone.
        std::vector<std::uint64_t> counts(bins.counts.size(), 0);
        std::uint64_t below = 0, above = 0;
        const std::int64_t end = bins.first + bins.width * static_cast<std::int64_t>(bins.counts.size());
        for (std::int64_t v : values) {
            if (v < bins.first) ++below;
            else if (v >= end) ++above;
            else ++counts[static_cast<std::size_t>((v - bins.first) / bins.width)];
        }
        EXPECT_EQ(bins.counts, counts);
        EXPECT_EQ(bins.below, below);
        EXPECT_EQ(bins.above, above);
        EXPECT_LE(bins.counts.size(), 40u);
        // The bulk stays in the bins: none of its values is counted outside.
        EXPECT_LE(below + above, c.count / 50 + 1);
    }
}

// The reported case, worked out by hand: 5-wide bins from 1,100, 50 each.
TEST(Statistics, HeightsOfElevenHundredAndMoreFillTheirBinsEvenly) {
    Tally tally;
    for (std::int64_t i = 0; i < 1000; ++i) export_TallyAdd(tally, 1100 + i % 100);
    const Bins bins = export_BinsOf(tally);
    EXPECT_EQ(bins.first, 1100);
    EXPECT_EQ(bins.width, 5);
    EXPECT_EQ(bins.counts, std::vector<std::uint64_t>(20, 50));
}

}  // namespace
