// statistics.h - figures gathered from values that come one at a time, in
// memory that grows with the distinct values kept, never with how many
// values came: tallies, the histograms read from them at the end, and the
// head of a ranking with its ties. Nothing here knows what the values are;
// the records book says that.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

// ------------------------------------------------------------ tallies

// Values counted by bucket: a bucket holds the values from key * step to
// key * step + step - 1. The step is 1, every value counted as itself,
// until more distinct values come than a tally keeps; it then grows tenfold
// at a time, merging buckets, so any values fit in a bounded number of
// buckets and a bucket never straddles a bin whose width it divides.
struct Tally {
    std::map<std::int64_t, std::uint64_t> buckets;  // by key, in the order of the values
    std::int64_t step = 1;                          // a power of ten
    std::uint64_t count = 0;                        // values counted
};

// Counts one value, within +-2^53 (the integers a double holds exactly).
void export_TallyAdd(Tally& tally, std::int64_t value);

// Counts of a tally's values in bins of equal width over the bulk of them:
// bin i holds values from first + i * width up to (not including)
// first + (i + 1) * width; `below` and `above` count the values outside.
struct Bins {
    std::uint64_t values;               // all the tally counted
    std::int64_t first, width;
    std::vector<std::uint64_t> counts;  // empty when there are no values
    std::uint64_t below, above;
};

// The bulk of a distribution, which its bins and a chart's axis span:
// from the kBulkLow to the kBulkHigh share of the values in order (the 1st
// to the 99th percentile).
constexpr double kBulkLow = 0.01, kBulkHigh = 0.99;

// The bins of the bulk of a tally's values (kBulkLow to kBulkHigh, with
// the ends that lie near), in about 20 of a round width, never narrower
// than the tally's step: every count is exact.
Bins export_BinsOf(const Tally& tally);

// a / b rounded toward negative infinity; b > 0.
std::int64_t export_FloorDiv(std::int64_t a, std::int64_t b);

// ------------------------------------------------------------ rankings

// What orders a ranking's entries: the higher value first, a tie by the
// lower id.
struct RankKey {
    double value;
    std::int32_t id;
};

// How far a ranking goes: every entry placed `places` or better (a tie
// shares the place of the first of it), but no more than `rows` entries.
struct RankingLimits {
    std::size_t places, rows;
};

// The head of a ranking, as entries come in: the entries that can still be
// listed, in rank order, and how many not kept tie with the last of them.
template <typename Entry>
struct RankingHead {
    std::vector<Entry> entries;
    std::uint64_t moreTied = 0;
};

// Takes one entry into `head`; `keyOf` gives an entry's RankKey. Keeps only
// what can still be listed: an entry with `places` entries ahead of it by
// value can never be placed high enough again, as entries only come in.
template <typename Entry, typename KeyOf>
void export_RankingAdd(RankingHead<Entry>& head, const Entry& entry, RankingLimits limits, KeyOf keyOf) {
    std::vector<Entry>& entries = head.entries;
    auto valueOf = [&keyOf](const Entry& e) { return keyOf(e).value; };
    auto before = [&keyOf](const Entry& a, const Entry& b) {
        const RankKey x = keyOf(a), y = keyOf(b);
        return x.value != y.value ? x.value > y.value : x.id < y.id;
    };
    if (entries.size() >= limits.places && valueOf(entry) < valueOf(entries[limits.places - 1])) return;
    entries.insert(std::upper_bound(entries.begin(), entries.end(), entry, before), entry);
    if (entries.size() > limits.rows) {
        const Entry dropped = entries.back();
        entries.pop_back();
        head.moreTied = valueOf(dropped) == valueOf(entries.back()) ? head.moreTied + 1 : 0;
    }
    if (entries.size() > limits.places) {
        const double cut = valueOf(entries[limits.places - 1]);
        const auto keep = std::find_if(entries.begin() + static_cast<std::ptrdiff_t>(limits.places), entries.end(),
                                       [&valueOf, cut](const Entry& e) { return valueOf(e) < cut; });
        if (keep != entries.end()) {
            entries.erase(keep, entries.end());
            head.moreTied = 0;
        }
    }
}

// The place of each of `head`'s entries by competition ranking (1, 2, 2, 4):
// a tie shares the place of the first of it.
template <typename Entry, typename KeyOf>
std::vector<std::uint32_t> export_RankingPlaces(const RankingHead<Entry>& head, KeyOf keyOf) {
    std::vector<std::uint32_t> places;
    for (std::size_t i = 0; i < head.entries.size(); ++i) {
        const bool tied = i > 0 && keyOf(head.entries[i]).value == keyOf(head.entries[i - 1]).value;
        places.push_back(tied ? places.back() : static_cast<std::uint32_t>(i + 1));
    }
    return places;
}
