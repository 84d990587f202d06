// records_book.cpp - the records book, filled row by row as the tables are
// written: running sums per stable, 型, score and decade, the heads of the
// rankings, and tallies of the values, from which the bulk of each
// distribution is read at the end.
#include "export/records_book.h"

#include "export/book_words.h"
#include "export/derive.h"
#include "export/statistics.h"
#include "export/tee_sink.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <utility>

namespace {

// Distinct scores or decades kept, and perfect records listed; only a
// damaged file of absurd values comes near them.
constexpr std::size_t kMaxDistinct = 4096;
// Perfect records are kept row by row rather than as a count. Past this limit a row adds to
// perfectLeftOut, while its decade's count of perfect records still goes up.
constexpr std::size_t kMaxPerfect = 10000;
// Distinct (身長, 体重) pairs kept for the body grid.
constexpr std::size_t kMaxBodies = std::size_t{1} << 16;
// Ratios are tallied in thousandths.
constexpr double kRatioScale = 1000;

// ------------------------------------------------------------ distributions

// A histogram of a tally, titled; `scale` turns tally units into values.
BookHistogram histogramOf(const Tally& tally, const char* title, ValueKind kind, double scale) {
    // The bins are chosen in tally units, so the start and the width are divided by the scale
    // while the counts are not. With a scale of 1000, a first bin at 450 of width 50 becomes 0.45
    // and 0.05.
    const Bins bins = export_BinsOf(tally);
    return BookHistogram{title, kind, bins.values, static_cast<double>(bins.first) / scale,
                         static_cast<double>(bins.width) / scale, bins.counts, bins.below, bins.above};
}

// ------------------------------------------------------------ rankings

// Where a ranking finds its values in a row, how it shows them, whom it
// takes and which way it runs; `group`: -1 for 歴代ランキング's own, else
// its group in kRankingGroups.
struct RankingPlan {
    const char* title;
    // Filled from index 0 without gaps: the entries left out are null, and valueCountOf stops at
    // the first null.
    const char* valueTitles[kBookMaxValues];
    ValueKind valueKinds[kBookMaxValues];
    // Runs parallel to the titles, and rankWrestler relies on the positions: a ratio has its wins
    // at 1 and its losses at 2, a sum has nothing of its own at 0 and its three parts at 1 to 3.
    ColumnRole roles[kBookMaxValues];  // the columns shown; a sum ranks by the sum of the rest
    BookRankedValue ranked;
    BookRankedWrestlers wrestlers;
    // Reverses the order by negating the key, so the shown value keeps its sign.
    bool lowestFirst;
    int group;
};

struct RankingGroupPlan {
    const char* title;
    const char* note;
};

// The plans refer to these by position: 0 for the uncrowned, 1 for the champions' bodies, 2 for
// their ages. Inserting or reordering a group means changing the group numbers in kRankings.
constexpr RankingGroupPlan kRankingGroups[] = {
    {kBookUncrownedTitle, kBookUncrownedNote},
    {kBookChampionBodiesTitle, kBookChampionsNote},
    {kBookChampionAgesTitle, kBookChampionsNote},
};

// A plan's index here is also its index in BookState::rankings and RetiredColumns::ranking, and
// the plans of a group appear in the book in this order.
constexpr RankingPlan kRankings[] = {
    {kBookChampionshipsTitle, {kBookChampionshipsTitle}, {kValueInteger}, {kRoleChampionships}, kBookRankCount,
     kBookRankEveryone, false, -1},
    {kBookCareerWinsTitle, {kBookCareerWinsTitle}, {kValueInteger}, {kRoleWins}, kBookRankCount, kBookRankEveryone,
     false, -1},
    {kBookRatioTitle, {kBookRatioTitle, kBookWinsTitle, kBookLossesTitle}, {kValueRatio, kValueInteger, kValueInteger},
     {kRoleWinRatio, kRoleWins, kRoleLosses}, kBookRankRatio, kBookRankEveryone, false, -1},
    {kBookGoldStarsTitle, {kBookGoldStarsTitle}, {kValueInteger}, {kRoleGoldStars}, kBookRankCount,
     kBookRankEveryone, false, -1},
    {kBookPrizesTitle, {kBookPrizesTitle, kBookOutstandingTitle, kBookFightingSpiritTitle, kBookTechniqueTitle},
     {kValueInteger, kValueInteger, kValueInteger, kValueInteger},
     {kRoleNone, kRoleOutstandingPrize, kRoleFightingSpiritPrize, kRoleTechniquePrize}, kBookRankSum,
     kBookRankEveryone, false, -1},
    {kBookTenure3Title, {kBookTenure3Title}, {kValueInteger}, {kRoleTenure3}, kBookRankCount, kBookRankEveryone,
     false, -1},
    {kBookTenure4Title, {kBookTenure4Title}, {kValueInteger}, {kRoleTenure4}, kBookRankCount, kBookRankEveryone,
     false, -1},
    {kBookTenure5Title, {kBookTenure5Title}, {kValueInteger}, {kRoleTenure5}, kBookRankCount, kBookRankEveryone,
     false, -1},
    // 無冠の記録
    {kBookUncrownedPrizesTitle,
     {kBookPrizesTitle, kBookOutstandingTitle, kBookFightingSpiritTitle, kBookTechniqueTitle},
     {kValueInteger, kValueInteger, kValueInteger, kValueInteger},
     {kRoleNone, kRoleOutstandingPrize, kRoleFightingSpiritPrize, kRoleTechniquePrize}, kBookRankSum,
     kBookRankUncrowned, false, 0},
    {kBookUncrownedGoldStarsTitle, {kBookGoldStarsTitle}, {kValueInteger}, {kRoleGoldStars}, kBookRankCount,
     kBookRankUncrowned, false, 0},
    {kBookUncrownedWinsTitle, {kBookCareerWinsTitle}, {kValueInteger}, {kRoleWins}, kBookRankCount,
     kBookRankUncrowned, false, 0},
    // 優勝力士の体格
    {kBookTallestTitle, {kBookHeightTitle}, {kValueInteger}, {kRoleHeight}, kBookRankMeasure, kBookRankChampions,
     false, 1},
    {kBookShortestTitle, {kBookHeightTitle}, {kValueInteger}, {kRoleHeight}, kBookRankMeasure, kBookRankChampions,
     true, 1},
    {kBookHeaviestTitle, {kBookWeightTitle}, {kValueInteger}, {kRoleWeight}, kBookRankMeasure, kBookRankChampions,
     false, 1},
    {kBookLightestTitle, {kBookWeightTitle}, {kValueInteger}, {kRoleWeight}, kBookRankMeasure, kBookRankChampions,
     true, 1},
    // 優勝力士の引退年齢
    {kBookYoungestTitle, {kBookRetireAgeTitle}, {kValueInteger}, {kRoleRetireAge}, kBookRankMeasure,
     kBookRankChampions, true, 2},
    {kBookOldestTitle, {kBookRetireAgeTitle}, {kValueInteger}, {kRoleRetireAge}, kBookRankMeasure,
     kBookRankChampions, false, 2},
};
constexpr std::size_t kRankingCount = std::size(kRankings);

std::size_t valueCountOf(const RankingPlan& plan) {
    // The prize plans name four values and give 4, the ratio plan gives 3. The bound is tested
    // first because a plan that uses every slot has no null to stop at.
    std::size_t count = 0;
    while (count < kBookMaxValues && plan.valueTitles[count] != nullptr) ++count;
    return count;
}

// How a ranking orders its entries: by their first value, the lowest first
// as the highest of its negation, a tie by 力士ID.
auto rankKeyOf(const RankingPlan& plan) {
    // Captures the flag by value, so the function doesn't depend on the plan staying alive. With
    // the lowest first, heights 170 and 180 become -170 and -180, and 170 ranks ahead.
    return [lowestFirst = plan.lowestFirst](const BookRankingEntry& entry) {
        return RankKey{lowestFirst ? -entry.values[0] : entry.values[0], entry.rikisiID};
    };
}

constexpr RankingLimits kRankingLimits{kBookRankingPlaces, kBookRankingRows};

// ------------------------------------------------------------ the pass

struct StableSums {
    // ratioCount is kept apart from wrestlers because a ratio that isn't finite is left out of the
    // sum. Three wrestlers with 0.6, 0.4 and no ratio average 1.0 / 2 = 0.5, not a third of 1.0.
    std::uint64_t wrestlers = 0, champions = 0, ratioCount = 0;
    // Sums of 32-bit cells, kept in 64 bits: two absurd values of 2,000,000,000 would already
    // overflow a 32-bit sum.
    std::int64_t championships = 0, goldStars = 0, prizes = 0, ageSum = 0;
    double ratioSum = 0;
    // Set by the first wrestler with a championship. Until then the two best values below mean
    // nothing.
    bool hasBest = false;
    std::int32_t bestChampionships = 0, bestRikisiID = 0;
    // Indexed like BookState::types; addRetired sizes it when a row arrives.
    std::vector<std::uint64_t> perType;
};

// One for each 型, at the same index as its word in BookState::types. As with the stables,
// ratioCount is the divisor for the ratios and wrestlers the one for the championships.
struct TypeSums {
    std::uint64_t wrestlers = 0, ratioCount = 0;
    double ratioSum = 0;
    std::int64_t championships = 0;
};

struct DecadeSums {
    std::uint64_t tournaments = 0, perfect = 0;
    std::int64_t wins = 0;
    // Holds the ranks that occurred in this decade and no others; championsOf fills in the zeros.
    std::map<std::int32_t, std::uint64_t> perRank;
};

// Where the retired wrestlers' and the champions' values stand in a row; -1: not there.
struct RetiredColumns {
    // planRetired fills these by position, and all are plain ints, so the compiler won't notice
    // two swapped names. Change the order in both places together.
    int rikisiID, heyaID, rank, retireage, winritu, type, yuushousuu, kinbosisuu, shukunshousuu, kantoushousuu,
        ginoushousuu, sinchou, taijuu, katisuu, makesuu;
    int ranking[kRankingCount][kBookMaxValues];
};
// Filled by position in beginTable, so the order has to match there too.
struct ChampionColumns {
    int year, month, win, lost, rank;
};

}  // namespace

// Tells takeRow what the current rows are; under kBookOther they are ignored.
enum BookTableKind { kBookOther, kBookRetired, kBookChampions };

// Lives from export_BookStart until either export_BookFinish or export_BookDiscard deletes it. In
// between, the sink from export_BookSink feeds it rows, and it must stay at the same address
// because the watcher holds a pointer to it.
struct BookState {
    TeeSink tee{};  // the format's sink, and the book watching what it takes
    BookTableKind current = kBookOther;
    RetiredColumns retired{};
    ChampionColumns champion{};
    std::vector<BookTable> tables;
    std::vector<const char*> types;
    // Set when a table begins, so a table without a single row still counts as read.
    bool retiredRead = false, championsRead = false;
    // 引退力士
    RankingHead<BookRankingEntry> rankings[kRankingCount];
    // Keyed by 部屋ID; the map's ascending order is what settles the last tie in stablesOf.
    std::map<std::int32_t, StableSums> stables;
    std::vector<TypeSums> typeSums;
    Tally retireAge, ratio, height, weight;
    std::map<std::pair<std::int32_t, std::int32_t>, std::uint64_t> bodies;  // by (身長, 体重)
    std::uint64_t bodiesLeftOut = 0;
    // 優勝力士
    std::uint64_t tournaments = 0;
    std::map<std::pair<std::int32_t, std::int32_t>, std::uint64_t> scores;  // by (wins, losses)
    std::map<std::int32_t, std::uint64_t> ranks;
    // Keyed by the decade's first year. The key is 64-bit because the decade of the lowest 32-bit
    // year starts at -2,147,483,650, just outside 32 bits.
    std::map<std::int64_t, DecadeSums> decades;
    std::vector<BookPerfect> perfect;
    std::uint64_t scoresLeftOut = 0, decadesLeftOut = 0, perfectLeftOut = 0;
    // Also supplies the axis for the mean wins per decade.
    Tally wins;
};

namespace {

BookState& bookOf(void* context) {
    return *static_cast<BookState*>(context);
}

// A missing column reads as 0, which suits sums. Where a 0 would pass for a real value, as in the
// height and weight tallies, the caller tests the column first.
std::int32_t integerAt(std::span<const CellValue> cells, int column) {
    return column >= 0 ? cells[static_cast<std::size_t>(column)].integer : 0;
}

// Compares the text, not the pointers. A null or unknown word gives types.size(), which callers
// must treat as no 型 before using it as an index.
std::size_t typeIndex(const BookState& book, const char* text) {
    for (std::size_t i = 0; i < book.types.size(); ++i)
        if (text != nullptr && std::strcmp(book.types[i], text) == 0) return i;
    return book.types.size();
}

// Looks the columns up by role once per table, so the rows need no search and the table's columns
// may be reordered freely.
void planRetired(BookState& book, const TableDescription& table) {
    auto at = [&table](ColumnRole role) { return export_RoleColumn(table.columns, role); };
    RetiredColumns& c = book.retired;
    c = RetiredColumns{at(kRoleWrestler), at(kRoleStable), at(kRoleRank), at(kRoleRetireAge), at(kRoleWinRatio),
                       at(kRoleStance), at(kRoleChampionships), at(kRoleGoldStars), at(kRoleOutstandingPrize),
                       at(kRoleFightingSpiritPrize), at(kRoleTechniquePrize), at(kRoleHeight), at(kRoleWeight),
                       at(kRoleWins), at(kRoleLosses), {}};
    for (std::size_t r = 0; r < kRankingCount; ++r)
        for (std::size_t v = 0; v < kBookMaxValues; ++v) c.ranking[r][v] = at(kRankings[r].roles[v]);
}

// The book watches a table by what its rows stand for, whichever it is.
void beginTable(void* context, const TableDescription& table) {
    BookState& book = bookOf(context);
    // Reset first, so a table of a subject the book doesn't follow can't be counted under the kind
    // of the one before.
    book.current = kBookOther;
    switch (table.subject) {
    case kRowsRetiredWrestlers:
        book.current = kBookRetired;
        book.retiredRead = true;
        planRetired(book, table);
        break;
    case kRowsTournaments: {
        book.current = kBookChampions;
        book.championsRead = true;
        auto at = [&table](ColumnRole role) { return export_RoleColumn(table.columns, role); };
        book.champion = ChampionColumns{at(kRoleYear), at(kRoleMonth), at(kRoleWins), at(kRoleLosses), at(kRoleRank)};
        break;
    }
    case kRowsOther:
        break;
    }
}

// Whether a ranking takes a wrestler of `championships` 優勝.
bool takes(const RankingPlan& plan, std::int32_t championships) {
    switch (plan.wrestlers) {
        case kBookRankEveryone: return true;
        // This test and the one for champions use the same minimum, so a wrestler falls under
        // exactly one of the two.
        case kBookRankUncrowned: return championships < kBookChampionMinimum;
        case kBookRankChampions: return championships >= kBookChampionMinimum;
    }
    return false;
}

// One wrestler into a ranking, when he is one it takes and his value ranks at all.
void rankWrestler(BookState& book, std::size_t r, std::span<const CellValue> cells) {
    const RankingPlan& plan = kRankings[r];
    const int* columns = book.retired.ranking[r];
    // The column is tested before its value: without it integerAt would answer 0, and the whole
    // table could pass for uncrowned.
    if (plan.wrestlers != kBookRankEveryone &&
        (book.retired.yuushousuu < 0 || !takes(plan, integerAt(cells, book.retired.yuushousuu))))
        return;
    // The place starts as 0 and is set by rankingsOf at the end, since a later row can still push
    // this entry down.
    BookRankingEntry entry{0, integerAt(cells, book.retired.rikisiID), integerAt(cells, book.retired.heyaID),
                           integerAt(cells, book.retired.rank), "", {}};
    if (book.retired.type >= 0) entry.type = cells[static_cast<std::size_t>(book.retired.type)].text;
    const std::size_t count = valueCountOf(plan);
    const bool sum = plan.ranked == kBookRankSum;
    // A sum starts at 1 because its value 0 has no column; looking for one there would end in the
    // return below.
    for (std::size_t v = sum ? 1 : 0; v < count; ++v) {
        if (columns[v] < 0) return;  // a table without the column ranks nothing
        entry.values[v] = static_cast<double>(cells[static_cast<std::size_t>(columns[v])].integer);
    }
    // Prizes of 3, 2 and 4 are stored as 9, 3, 2, 4, and the 9 decides the rank. The addends are
    // fixed, so a sum plan needs exactly three parts.
    if (sum) entry.values[0] = entry.values[1] + entry.values[2] + entry.values[3];
    if (plan.ranked == kBookRankRatio) {
        // Bouts as the ratio divides by them: the 32-bit sum, wrapping.
        const std::int32_t bouts = export_WrappingAdd(integerAt(cells, columns[1]), integerAt(cells, columns[2]));
        // Two counts of 2,000,000,000 wrap to -294,967,296 here, so a damaged record is judged by
        // the same number of bouts its ratio was divided by.
        if (bouts < kBookRatioMinimumBouts) return;
        // Replaces what the loop stored: a ratio cell carries its value in .ratio, and its
        // .integer is 0.
        entry.values[0] = cells[static_cast<std::size_t>(columns[0])].ratio;
        // A NaN compares false with everything and would leave the ranking without a usable order.
        if (!std::isfinite(entry.values[0])) return;
    } else if (plan.ranked != kBookRankMeasure && !(entry.values[0] > 0)) {
        // Measures skip this test, so a height or an age of 0 still ranks.
        return;  // counts list only values above 0
    }
    // The key function must be built from the same plan here and in rankingsOf, or the places
    // would not match the order the entries were kept in.
    export_RankingAdd(book.rankings[r], entry, kRankingLimits, rankKeyOf(plan));
}

// Feeds one row to the rankings, then to the sums of its stable and its 型, and last to the tallies
// behind the histograms.
void addRetired(BookState& book, std::span<const CellValue> cells) {
    const RetiredColumns& c = book.retired;
    for (std::size_t r = 0; r < kRankingCount; ++r) rankWrestler(book, r, cells);

    const std::int32_t championships = integerAt(cells, c.yuushousuu);
    const std::int32_t age = integerAt(cells, c.retireage);
    // NaN stands for a missing column, so the isfinite tests below handle it like a ratio that
    // can't be computed.
    const double ratio = c.winritu >= 0 ? cells[static_cast<std::size_t>(c.winritu)].ratio : std::numeric_limits<double>::quiet_NaN();
    const std::size_t type = typeIndex(book, c.type >= 0 ? cells[static_cast<std::size_t>(c.type)].text : nullptr);

    // Creates the stable on its first wrestler. The reference stays valid while other stables are
    // added, as a map doesn't move its elements.
    StableSums& stable = book.stables[integerAt(cells, c.heyaID)];
    stable.perType.resize(book.types.size());
    ++stable.wrestlers;
    stable.championships += championships;
    if (championships > 0) ++stable.champions;
    stable.goldStars += integerAt(cells, c.kinbosisuu);
    // Widening the first value makes both additions 64-bit; in 32 bits large values from a damaged
    // file could overflow.
    stable.prizes += std::int64_t{integerAt(cells, c.shukunshousuu)} + integerAt(cells, c.kantoushousuu) +
                     integerAt(cells, c.ginoushousuu);
    stable.ageSum += age;
    if (std::isfinite(ratio)) {
        stable.ratioSum += ratio;
        ++stable.ratioCount;
    }
    const std::int32_t id = integerAt(cells, c.rikisiID);
    // On equal championships the lower 力士ID wins, so the result doesn't depend on the order of the
    // rows: 5 by ID 30 followed by 5 by ID 12 leaves 12.
    if (championships > 0 && (!stable.hasBest || championships > stable.bestChampionships ||
                              (championships == stable.bestChampionships && id < stable.bestRikisiID))) {
        stable.hasBest = true;
        stable.bestChampionships = championships;
        stable.bestRikisiID = id;
    }
    // A wrestler with an unknown 型 is left out here but stays in his stable's totals, so the
    // counts per 型 may add up to less than the stable's wrestlers.
    if (type < book.types.size()) {
        ++stable.perType[type];
        TypeSums& sums = book.typeSums[type];
        ++sums.wrestlers;
        sums.championships += championships;
        if (std::isfinite(ratio)) {
            sums.ratioSum += ratio;
            ++sums.ratioCount;
        }
    }

    if (c.retireage >= 0) export_TallyAdd(book.retireAge, age);
    if (std::isfinite(ratio)) {
        // In thousandths, kept within what a double counts exactly.
        constexpr double kLimit = 9007199254740992.0;
        // A ratio of 0.625 is tallied as 625. The clamp comes before the cast because converting a
        // double outside the 64-bit range is undefined; the limit is 2 to the power of 53.
        export_TallyAdd(book.ratio, static_cast<std::int64_t>(std::clamp(std::round(ratio * kRatioScale), -kLimit, kLimit)));
    }
    if (c.sinchou >= 0) export_TallyAdd(book.height, integerAt(cells, c.sinchou));
    if (c.taijuu >= 0) export_TallyAdd(book.weight, integerAt(cells, c.taijuu));
    if (c.sinchou >= 0 && c.taijuu >= 0) {
        const std::pair body{integerAt(cells, c.sinchou), integerAt(cells, c.taijuu)};
        // A pair already known is counted even when the map is full; a new pair is then added to
        // bodiesLeftOut instead.
        if (const auto found = book.bodies.find(body); found != book.bodies.end()) ++found->second;
        else if (book.bodies.size() < kMaxBodies) book.bodies.emplace(body, 1);
        else ++book.bodiesLeftOut;
    }
}

void addChampion(BookState& book, std::span<const CellValue> cells) {
    const ChampionColumns& c = book.champion;
    // Built for every tournament as the decoded row, and stored in the list only when there were
    // no losses.
    const BookPerfect row{integerAt(cells, c.year), integerAt(cells, c.month), integerAt(cells, c.win),
                          integerAt(cells, c.rank)};
    const std::int32_t losses = integerAt(cells, c.lost);
    ++book.tournaments;
    export_TallyAdd(book.wins, row.wins);
    ++book.ranks[row.rank];

    const auto score = std::pair{row.wins, losses};
    // Once the map is full, a known score still counts and a new one goes to scoresLeftOut. The
    // tournament total, the wins and the ranks above are counted either way.
    if (book.scores.size() < kMaxDistinct || book.scores.contains(score)) ++book.scores[score];
    else ++book.scoresLeftOut;

    // Rounds down for negative years as well: 1987 gives 1980 and -5 gives -10. Dividing toward
    // zero would put -9 to 9 into one decade.
    const std::int64_t decade = export_FloorDiv(row.year, 10) * 10;
    if (book.decades.size() < kMaxDistinct || book.decades.contains(decade)) {
        DecadeSums& sums = book.decades[decade];
        ++sums.tournaments;
        sums.wins += row.wins;
        if (losses == 0) ++sums.perfect;
        ++sums.perRank[row.rank];
    } else {
        ++book.decadesLeftOut;
    }

    if (losses != 0) return;
    if (book.perfect.size() < kMaxPerfect) book.perfect.push_back(row);
    else ++book.perfectLeftOut;
}

void takeRow(void* context, std::span<const CellValue> cells) {
    BookState& book = bookOf(context);
    if (book.current == kBookRetired) addRetired(book, cells);
    else if (book.current == kBookChampions) addChampion(book, cells);
}

void finishTable(void* context) {
    // Rows are ignored again until the next table begins.
    bookOf(context).current = kBookOther;
}

double meanOf(double sum, std::uint64_t count) {
    // NaN marks a mean of nothing, which keeps it apart from a true mean of 0.
    return count > 0 ? sum / static_cast<double>(count) : std::numeric_limits<double>::quiet_NaN();
}

// Each ranking, into 歴代ランキング's own or its group's.
void rankingsOf(const BookState& book, RecordsBook& results) {
    // The groups go in first, empty, because the loop below reaches them by index.
    for (const RankingGroupPlan& group : kRankingGroups) results.rankingGroups.push_back({group.title, group.note, {}});
    for (std::size_t r = 0; r < kRankingCount; ++r) {
        const RankingPlan& plan = kRankings[r];
        BookRanking ranking{plan.title, plan.ranked == kBookRankRatio ? export_RatioRuleNote() : "",
                            valueCountOf(plan), {}, {}, book.rankings[r].entries, book.rankings[r].moreTied};
        std::copy(std::begin(plan.valueTitles), std::end(plan.valueTitles), ranking.valueTitles);
        std::copy(std::begin(plan.valueKinds), std::end(plan.valueKinds), ranking.valueKinds);
        std::copy(std::begin(plan.roles), std::end(plan.roles), ranking.valueRoles);
        ranking.emptyLine = plan.wrestlers == kBookRankChampions ? kBookNoChampionsRanked : kBookNoneRanked;
        ranking.ranked = plan.ranked;
        ranking.wrestlers = plan.wrestlers;
        ranking.lowestFirst = plan.lowestFirst;
        // Gives one place per kept entry, in the same order, so the loop below can pair them by
        // index.
        const std::vector<std::uint32_t> places = export_RankingPlaces(book.rankings[r], rankKeyOf(plan));
        for (std::size_t i = 0; i < ranking.entries.size(); ++i) ranking.entries[i].place = places[i];
        if (plan.group < 0) results.rankings.push_back(std::move(ranking));
        else results.rankingGroups[static_cast<std::size_t>(plan.group)].rankings.push_back(std::move(ranking));
    }
}

std::vector<BookStable> stablesOf(const BookState& book) {
    std::vector<BookStable> stables;
    for (const auto& [heyaID, sums] : book.stables) {
        stables.push_back(BookStable{heyaID, sums.wrestlers, sums.championships, sums.champions, sums.goldStars,
                                     sums.prizes, meanOf(sums.ratioSum, sums.ratioCount),
                                     meanOf(static_cast<double>(sums.ageSum), sums.wrestlers), sums.hasBest,
                                     sums.bestRikisiID, sums.perType});
        // Makes sure each stable leaves with one count per 型, zeros included, so that index t
        // means the same 型 in each of them.
        stables.back().perType.resize(book.types.size());
    }
    // Most championships first, then most wrestlers. The sort has to be stable, or stables equal
    // in both would lose the ID order they came in.
    std::stable_sort(stables.begin(), stables.end(), [](const BookStable& a, const BookStable& b) {
        if (a.championships != b.championships) return a.championships > b.championships;
        return a.wrestlers > b.wrestlers;  // then by 部屋ID, the map's order
    });
    return stables;
}

BookChampions championsOf(const BookState& book) {
    BookChampions champions{book.championsRead, book.tournaments, {}, {}, {}, book.perfect, book.scoresLeftOut,
                            book.decadesLeftOut, book.perfectLeftOut, {0, 0, 0}};
    for (const auto& [score, count] : book.scores) champions.scores.push_back({score.first, score.second, count});
    // Puts 15-0 before 14-0 and 14-0 before 14-1: more wins first, then fewer losses.
    std::stable_sort(champions.scores.begin(), champions.scores.end(), [](const BookScore& a, const BookScore& b) {
        return a.wins != b.wins ? a.wins > b.wins : a.losses < b.losses;
    });
    for (const auto& [rank, count] : book.ranks) champions.ranks.push_back({rank, count});
    for (const auto& [year, sums] : book.decades) {
        BookDecade decade{year, sums.tournaments, sums.perfect,
                          meanOf(static_cast<double>(sums.wins), sums.tournaments), {}};
        // Walks the full list of ranks, so each decade's counts line up with champions.ranks by
        // index. That list must be complete before this loop starts.
        for (const BookRankCount& rank : champions.ranks) {
            const auto found = sums.perRank.find(rank.rank);
            decade.perRank.push_back(found != sums.perRank.end() ? found->second : 0);
        }
        champions.decades.push_back(std::move(decade));
    }
    // The axis of the mean wins per decade: the bulk of the wins themselves.
    const BookHistogram wins = histogramOf(book.wins, kBookWinsTitle, kValueInteger, 1);
    // Without any wins there are no bins, and the axis stays at 0 to 0.
    if (!wins.counts.empty()) {
        BookAxis& axis = champions.meanWinsAxis;
        axis.min = wins.first;
        // Eight bins of width 1 starting at 8 give an axis from 8 to 16. Decades whose mean lies
        // beyond either end are counted as outside.
        axis.max = wins.first + wins.width * static_cast<double>(wins.counts.size());
        for (const BookDecade& decade : champions.decades)
            if (decade.meanWins < axis.min || decade.meanWins > axis.max) ++axis.outside;
    }
    return champions;
}

// The body pairs in the bins the 身長 and 体重 histograms chose.
BookBodyGrid bodyGridOf(const BookState& book, const BookHistogram& height, const BookHistogram& weight) {
    // One flat array, a height bin's weight bins side by side. With 10 weight bins, height bin 2
    // and weight bin 4 fall at 2 * 10 + 4 = 24. The pairs that found no room in the map start off
    // the outside count.
    BookBodyGrid grid{std::vector<std::uint64_t>(height.counts.size() * weight.counts.size(), 0),
                      book.bodiesLeftOut};
    for (const auto& [body, count] : book.bodies) {
        const double h = std::floor((body.first - height.first) / height.width);
        const double w = std::floor((body.second - weight.first) / weight.width);
        // Tested while still doubles, because converting a negative one to size_t is undefined.
        if (h < 0 || w < 0 || h >= static_cast<double>(height.counts.size()) ||
            w >= static_cast<double>(weight.counts.size())) {
            grid.outside += count;
            continue;
        }
        grid.counts[static_cast<std::size_t>(h) * weight.counts.size() + static_cast<std::size_t>(w)] += count;
    }
    return grid;
}

}  // namespace

BookState* export_BookStart() {
    BookState* book = new BookState;
    // Lists each table up front, so one that never runs still has its entry in the book.
    for (const TableDescription* table : export_Tables())
        book->tables.push_back(BookTable{.table = table});
    // The 型 words in the order of the techniques they group.
    for (const StanceGroup& stance : export_StanceGroups()) book->types.push_back(stance.name);
    // Gives each word its sums at the same index, also when no wrestler of that 型 turns up.
    book->typeSums.resize(book->types.size());
    return book;
}

RowSink export_BookSink(BookState& book, const RowSink& format) {
    // The tee is kept in the book, and each call overwrites it, so finish with one sink before
    // asking for the next. The watcher's context is the book itself, which bookOf casts back.
    book.tee = TeeSink{format, RowWatcher{.context = &book, .begin = beginTable, .row = takeRow, .finish = finishTable}};
    return export_TeeSink(book.tee);
}

void export_BookTableEnded(BookState& book, const TableDescription& table, const ExportOutcome& outcome) {
    for (BookTable& about : book.tables) {
        // Matched by address, so the caller must pass the very object export_Tables listed, not a
        // copy.
        if (about.table != &table) continue;
        about.ran = true;
        about.read = outcome.status != kExportInputFailed && outcome.status != kExportOutputFailed;
        // Set only for a table whose input and output both held: either it ended in another
        // unfinished way, or it finished and export_StoppedEarly says it broke off.
        about.stoppedEarly = about.read && (outcome.status != kExportFinished || export_StoppedEarly(table, outcome));
        about.outcome = outcome;
    }
}

// Takes over the state and deletes it before returning, so the pointer, and a sink made from it,
// must not be used afterwards. What the results need is copied out first.
RecordsBook export_BookFinish(BookState* state, const BookAbout& about) {
    const BookState& book = *state;
    RecordsBook results{about, book.retiredRead, book.types, {}, {}, stablesOf(book), championsOf(book),
                        histogramOf(book.retireAge, kBookRetireAgeTitle, kValueInteger, 1),
                        histogramOf(book.ratio, kBookRatioTitle, kValueRatio, kRatioScale),
                        histogramOf(book.height, kBookHeightTitle, kValueInteger, 1),
                        histogramOf(book.weight, kBookWeightTitle, kValueInteger, 1), {}, {}};
    // Replaces any table list the caller's about carried with the one recorded during the run.
    results.about.tables = book.tables;
    rankingsOf(book, results);
    // Has to follow the height and weight histograms, whose bins it shares.
    results.body = bodyGridOf(book, results.height, results.weight);
    results.about.warning = export_BookWarning(book.tables);
    for (std::size_t t = 0; t < book.types.size(); ++t) {
        // A 型 without wrestlers still gets its entry, with a count of 0 and NaN for both means.
        const TypeSums& sums = book.typeSums[t];
        results.typeMeans.push_back(BookTypeMean{book.types[t], sums.wrestlers, meanOf(sums.ratioSum, sums.ratioCount),
                                                 meanOf(static_cast<double>(sums.championships), sums.wrestlers)});
    }
    delete state;
    return results;
}

// For a book whose results aren't wanted. Call it instead of export_BookFinish, never after it,
// since both delete the state.
void export_BookDiscard(BookState* book) {
    delete book;
}
