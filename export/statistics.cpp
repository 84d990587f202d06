// statistics.cpp - tallies in buckets coarse enough to stay small, and the
// histogram of the bulk of a tally, read from it once all values are in.
#include "export/statistics.h"

#include <bit>
#include <cmath>
#include <utility>

namespace {

// The bulk of a distribution: the 1st to the 99th percentile...
constexpr double kBulkLow = 0.01, kBulkHigh = 0.99;
// The smallest or largest value belongs to the bulk unless it lies further
// out than this share of the bulk's span...
constexpr double kOutlierReach = 0.5;
// ...which is widened by this share of its span on each side, in bins about this many.
constexpr double kBulkMargin = 0.05;
constexpr double kTargetBins = 20;

// Values tallied exactly below kExact in size; above, in buckets of
// 1/kExact of their size, so any values fit in a few thousand buckets.
constexpr std::uint64_t kExact = 1024;
constexpr int kExactBits = 10;

// The key of a value's bucket; keys rise with the values.
std::int64_t bucketKey(std::int64_t value) {
    const std::uint64_t size = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::uint64_t key = size;
    if (size >= kExact) {
        const int shift = static_cast<int>(std::bit_width(size)) - kExactBits;
        key = kExact + static_cast<std::uint64_t>(shift - 1) * (kExact / 2) + ((size >> shift) - kExact / 2);
    }
    return value < 0 ? -static_cast<std::int64_t>(key) : static_cast<std::int64_t>(key);
}

// The smallest and largest value a bucket holds.
std::pair<std::int64_t, std::int64_t> bucketValues(std::int64_t key) {
    const std::uint64_t size = key < 0 ? 0 - static_cast<std::uint64_t>(key) : static_cast<std::uint64_t>(key);
    std::uint64_t low = size, high = size;
    if (size >= kExact) {
        const std::uint64_t shift = (size - kExact) / (kExact / 2) + 1;
        const std::uint64_t top = (size - kExact) % (kExact / 2) + kExact / 2;
        low = top << shift;
        high = low + (std::uint64_t{1} << shift) - 1;
    }
    const auto low64 = static_cast<std::int64_t>(low), high64 = static_cast<std::int64_t>(high);
    return key < 0 ? std::pair{-high64, -low64} : std::pair{low64, high64};
}

// The bucket holding the value at `index` (from 0) in order.
std::int64_t bucketAt(const Tally& tally, std::uint64_t index) {
    std::uint64_t seen = 0;
    for (const auto& [key, count] : tally.buckets) {
        seen += count;
        if (seen > index) return key;
    }
    return tally.buckets.rbegin()->first;
}

// The smallest of 1, 2, 5, 10, 20, 50 ... that is at least `raw`.
std::int64_t niceWidth(double raw) {
    for (std::int64_t step = 1;; step *= 10) {
        for (std::int64_t factor : {1, 2, 5})
            if (static_cast<double>(step * factor) >= raw) return step * factor;
    }
}

}  // namespace

void export_TallyAdd(Tally& tally, std::int64_t value) {
    ++tally.buckets[bucketKey(value)];
    ++tally.count;
}

std::int64_t export_FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The bulk: the 1st to 99th percentile (to the smallest or largest value
// when they are near) widened a little (never past the smallest or largest
// value), in about kTargetBins bins of a round width, so one absurd value
// leaves the rest readable and is counted outside.
Bins export_BinsOf(const Tally& tally) {
    Bins bins{tally.count, 0, 1, {}, 0, 0};
    if (tally.count == 0) return bins;
    const std::int64_t smallest = bucketValues(tally.buckets.begin()->first).first;
    const std::int64_t largest = bucketValues(tally.buckets.rbegin()->first).second;
    // The 1st and 99th percentiles by position: short of the smallest and
    // largest value of any table of more than one row.
    // Of two values the 1st percentile's position lies past the 99th's:
    // the two positions are then taken in order, and the bulk is both.
    const auto last = static_cast<double>(tally.count - 1);
    const auto lowAt = static_cast<std::uint64_t>(std::ceil(kBulkLow * last));
    const auto highAt = static_cast<std::uint64_t>(std::floor(kBulkHigh * last));
    std::int64_t low = bucketValues(bucketAt(tally, std::min(lowAt, highAt))).first;
    std::int64_t high = bucketValues(bucketAt(tally, std::max(lowAt, highAt))).second;
    // An end value no further out than half the bulk's span is no outlier:
    // the chart keeps it.
    const double reach = std::max<double>(1, static_cast<double>(high - low)) * kOutlierReach;
    if (static_cast<double>(low - smallest) <= reach) low = smallest;
    if (static_cast<double>(largest - high) <= reach) high = largest;
    const auto margin = static_cast<std::int64_t>(std::ceil(static_cast<double>(high - low) * kBulkMargin));
    low = std::max(low - margin, smallest);
    high = std::min(high + margin, largest);
    const std::int64_t width = niceWidth(static_cast<double>(high - low + 1) / kTargetBins);
    const std::int64_t first = export_FloorDiv(low, width) * width;
    const std::int64_t end = (export_FloorDiv(high, width) + 1) * width;
    bins.counts.assign(static_cast<std::size_t>((end - first) / width), 0);
    for (const auto& [key, count] : tally.buckets) {
        const std::int64_t value = bucketValues(key).first;
        if (value < first) bins.below += count;
        else if (value >= end) bins.above += count;
        else bins.counts[static_cast<std::size_t>((value - first) / width)] += count;
    }
    bins.first = first;
    bins.width = width;
    return bins;
}
