// statistics.cpp - tallies of values, exact while they stay few, and the
// histogram of the bulk of a tally, read from it once all values are in.
#include "export/statistics.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// The bulk of a distribution is kBulkLow to kBulkHigh (statistics.h).
// The smallest or largest value belongs to the bulk unless it lies further
// out than this share of the bulk's span...
constexpr double kOutlierReach = 0.5;
// ...which is widened by this share of its span on each side, in bins about this many.
constexpr double kBulkMargin = 0.05;
constexpr double kTargetBins = 20;

// Distinct buckets a tally keeps: past them its step grows. Only a damaged
// file holds as many distinct heights, weights, ages or ratios.
constexpr std::size_t kMaxBuckets = std::size_t{1} << 14;

// The smallest and largest value of the bucket `key`.
std::int64_t lowestOf(const Tally& tally, std::int64_t key) {
    return key * tally.step;
}
std::int64_t highestOf(const Tally& tally, std::int64_t key) {
    return key * tally.step + (tally.step - 1);
}

// Ten buckets into one, until the tally keeps no more than kMaxBuckets.
void coarsen(Tally& tally) {
    while (tally.buckets.size() > kMaxBuckets && tally.step <= std::numeric_limits<std::int64_t>::max() / 10) {
        std::map<std::int64_t, std::uint64_t> merged;
        for (const auto& [key, count] : tally.buckets) merged[export_FloorDiv(key, 10)] += count;
        tally.buckets = std::move(merged);
        tally.step *= 10;
    }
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
    for (std::int64_t power = 1;; power *= 10) {
        for (std::int64_t factor : {1, 2, 5})
            if (static_cast<double>(power * factor) >= raw) return power * factor;
    }
}

}  // namespace

void export_TallyAdd(Tally& tally, std::int64_t value) {
    ++tally.buckets[export_FloorDiv(value, tally.step)];
    ++tally.count;
    if (tally.buckets.size() > kMaxBuckets) coarsen(tally);
}

std::int64_t export_FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The bulk: the 1st to 99th percentile (to the smallest or largest value
// when they are near) widened a little (never past the smallest or largest
// value), in about kTargetBins bins of a round width, so one absurd value
// leaves the rest readable and is counted outside. A bin is a whole number
// of the tally's buckets, as both start at multiples of the step: each
// bucket is counted in the one bin that holds all its values.
Bins export_BinsOf(const Tally& tally) {
    Bins bins{tally.count, 0, 1, {}, 0, 0};
    if (tally.count == 0) return bins;
    const std::int64_t smallest = lowestOf(tally, tally.buckets.begin()->first);
    const std::int64_t largest = highestOf(tally, tally.buckets.rbegin()->first);
    // The 1st and 99th percentiles by position: short of the smallest and
    // largest value of any table of more than one row.
    // Of two values the 1st percentile's position lies past the 99th's:
    // the two positions are then taken in order, and the bulk is both.
    const auto last = static_cast<double>(tally.count - 1);
    const auto lowAt = static_cast<std::uint64_t>(std::ceil(kBulkLow * last));
    const auto highAt = static_cast<std::uint64_t>(std::floor(kBulkHigh * last));
    std::int64_t low = lowestOf(tally, bucketAt(tally, std::min(lowAt, highAt)));
    std::int64_t high = highestOf(tally, bucketAt(tally, std::max(lowAt, highAt)));
    // An end value no further out than half the bulk's span is no outlier:
    // the chart keeps it.
    const double reach = std::max<double>(1, static_cast<double>(high - low)) * kOutlierReach;
    if (static_cast<double>(low - smallest) <= reach) low = smallest;
    if (static_cast<double>(largest - high) <= reach) high = largest;
    const auto margin = static_cast<std::int64_t>(std::ceil(static_cast<double>(high - low) * kBulkMargin));
    low = std::max(low - margin, smallest);
    high = std::min(high + margin, largest);
    // The step is 1, 10, 100 ...: a round width no narrower is a multiple of it.
    const std::int64_t width = std::max(niceWidth(static_cast<double>(high - low + 1) / kTargetBins), tally.step);
    const std::int64_t first = export_FloorDiv(low, width) * width;
    const std::int64_t end = (export_FloorDiv(high, width) + 1) * width;
    bins.counts.assign(static_cast<std::size_t>((end - first) / width), 0);
    for (const auto& [key, count] : tally.buckets) {
        const std::int64_t value = lowestOf(tally, key);
        if (value < first) bins.below += count;
        else if (value >= end) bins.above += count;
        else bins.counts[static_cast<std::size_t>((value - first) / width)] += count;
    }
    bins.first = first;
    bins.width = width;
    return bins;
}
