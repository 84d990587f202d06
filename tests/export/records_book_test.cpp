// records_book_test.cpp - the records book, fed rows of the real tables,
// against answers worked out by hand: rankings cut at the 20th place and
// the 50th row with their ties, the 300-bout rule, the groups of rankings
// of the uncrowned and of the champions (lowest first too) against a sort
// of every wrestler, stables, champions' records, distributions that keep
// one absurd value out of the bulk, and the about block from a real export
// whose gate leaves pairs out and whose career file ends first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "export/book_words.h"
#include "export/csv.h"
#include "export/derive.h"
#include "export/records_book.h"
#include "export/tables.h"
#include "fixtures.h"

namespace {

// The defaults describe a wrestler who enters none of the rankings by wins, championships, gold
// stars or prizes, since those counts are 0, but who still counts in the histograms with his
// height of 180, weight of 140 and age of 30. A test therefore sets just the fields it is about. A
// test that checks a histogram must remember that untouched fields put values in it too.
struct Wrestler {
    std::int32_t id = 1, heya = 1, rank = 4, age = 30, wins = 0, losses = 0, tokui = 3, yuushou = 0, kinboshi = 0,
                 shukun = 0, kantou = 0, ginou = 0, z3 = 0, z4 = 0, z5 = 0, height = 180, weight = 140;
};

// One tournament's winner. Braced lists in the tests fill the fields by position, so their order
// here must stay year, month, wins, losses, rank.
struct Champion {
    std::int32_t year, month, win, lost, rank;
};

// Sets the members a whole-number cell does not use to 0 or null, so an expected value can never
// come from leftover data in them.
CellValue integer(std::int32_t value) {
    return CellValue{.kind = kValueInteger, .integer = value, .ratio = 0, .text = nullptr};
}

// A row of the real `table`: the columns of the roles given hold their
// values, every other column 0 (an empty text).
std::vector<CellValue> rowOf(const TableDescription& table, std::initializer_list<std::pair<ColumnRole, CellValue>> values) {
    // Cells stand in the table's own column order, while the caller names values by role. A new or
    // moved column in the real table thus needs no change in the tests.
    std::vector<CellValue> cells;
    for (const ColumnDescription& column : table.columns)
        cells.push_back(CellValue{.kind = column.kind, .integer = 0, .ratio = 0, .text = column.kind == kValueText ? "" : nullptr});
    // If a role were given twice the later value would win, as both write the same cell.
    for (const auto& [role, value] : values) {
        const int at = export_RoleColumn(table.columns, role);
        EXPECT_GE(at, 0) << export_RoleName(role);
        // EXPECT_GE does not stop the function, so this guard keeps a missing role's negative
        // index from being cast to a huge position in `cells`.
        if (at >= 0) cells[static_cast<std::size_t>(at)] = value;
    }
    return cells;
}

// The ratio and the stance are worked out with the exporter's own functions instead of being typed
// in, so a test row cannot contradict its wins, losses or `tokui`. With no bouts the ratio is
// whatever export_WinRatio gives for 0 and 0, which is how the "no bout" cases reach the book.
std::vector<CellValue> rowOf(const Wrestler& w) {
    const StanceGroup& stance = export_StanceOf(w.tokui);
    return rowOf(kRdataTable,
                 {{kRoleWrestler, integer(w.id)}, {kRoleStable, integer(w.heya)}, {kRoleRank, integer(w.rank)},
                  {kRoleRetireAge, integer(w.age)},
                  {kRoleWinRatio, CellValue{.kind = kValueRatio, .integer = 0, .ratio = export_WinRatio(w.wins, w.losses),
                                            .text = nullptr}},
                  {kRoleWins, integer(w.wins)}, {kRoleLosses, integer(w.losses)},
                  {kRoleStance, CellValue{.kind = kValueText, .integer = 0, .ratio = 0, .text = stance.name,
                                          .title = stance.title}},
                  {kRoleChampionships, integer(w.yuushou)}, {kRoleGoldStars, integer(w.kinboshi)},
                  {kRoleOutstandingPrize, integer(w.shukun)}, {kRoleFightingSpiritPrize, integer(w.kantou)},
                  {kRoleTechniquePrize, integer(w.ginou)}, {kRoleTenure3, integer(w.z3)},
                  {kRoleTenure4, integer(w.z4)}, {kRoleTenure5, integer(w.z5)}, {kRoleHeight, integer(w.height)},
                  {kRoleWeight, integer(w.weight)}});
}

// Columns of the champion table that are not named here stay 0 or empty, as rowOf leaves them.
std::vector<CellValue> rowOf(const Champion& c) {
    return rowOf(kYdataTable, {{kRoleYear, integer(c.year)}, {kRoleMonth, integer(c.month)},
                               {kRoleWins, integer(c.win)}, {kRoleLosses, integer(c.lost)}, {kRoleRank, integer(c.rank)}});
}

// A format that takes every row and counts them.
struct Counted {
    // Raised by the sink's row callback and reported by its finish callback, which is how feed
    // learns how many rows got through the book.
    std::uint64_t rows = 0;
};
// The callbacks capture nothing and reach the counter through `context`, so `counted` must outlive
// the sink. The comma expressions do their work first and then yield true, which means "go on";
// returning the count itself would mix up a number with success.
RowSink countingSink(Counted& counted) {
    return RowSink{
        .context = &counted,
        .begin = [](void*, const TableDescription&, int&) { return true; },
        .row = [](void* context, std::span<const CellValue>) { return ++static_cast<Counted*>(context)->rows, true; },
        .finish = [](void* context, std::uint64_t& rows, int&) { return rows = static_cast<Counted*>(context)->rows, true; },
    };
}

// Follows the sink's order of calls: begin once, then the rows, then finish. A failed ASSERT
// leaves this function but not the test that called it, so a test may go on with a half-fed book
// after the failure has been recorded.
void feed(BookState& book, const TableDescription& table, const std::vector<std::vector<CellValue>>& rows) {
    Counted counted;
    // The book's sink wraps the counting one. Rows go into the book and on to the counter, so a
    // book that swallowed or repeated a row would show up in the count below.
    const RowSink sink = export_BookSink(book, countingSink(counted));
    int error = 0;
    ASSERT_TRUE(sink.begin(sink.context, table, error));
    for (const std::vector<CellValue>& row : rows) ASSERT_TRUE(sink.row(sink.context, row));
    std::uint64_t written = 0;
    ASSERT_TRUE(sink.finish(sink.context, written, error));
    // The count comes from the inner sink and travels back out through the book's finish, which
    // checks both directions of the wrapping.
    EXPECT_EQ(written, rows.size());
}

// Runs both tables through one state, wrestlers first and champions second, and then closes it.
// Both tables are begun and finished even when a list is empty, which differs from a book that was
// fed nothing at all. The state is not used again after export_BookFinish.
RecordsBook bookOf(const std::vector<Wrestler>& wrestlers, const std::vector<Champion>& champions = {}) {
    BookState* book = export_BookStart();
    std::vector<std::vector<CellValue>> rows;
    for (const Wrestler& w : wrestlers) rows.push_back(rowOf(w));
    feed(*book, kRdataTable, rows);
    // The vector is reused, and without clearing it the wrestlers' rows would be fed a second time
    // under the champion table's columns.
    rows.clear();
    for (const Champion& c : champions) rows.push_back(rowOf(c));
    feed(*book, kYdataTable, rows);
    return export_BookFinish(book, BookAbout{});
}

// The result points into `book`, so the book must be a named object that outlives it, not a
// temporary. An unknown title records a failure and gives the first ranking back, because a
// reference has to refer to something; the checks that follow then compare the wrong ranking but
// do not crash.
const BookRanking& rankingOf(const RecordsBook& book, const std::string& title) {
    for (const BookRanking& ranking : book.rankings)
        if (title == ranking.title) return ranking;
    ADD_FAILURE() << "no ranking " << title;
    return book.rankings.front();
}

// (順位, 力士ID) of each entry.
std::vector<std::pair<std::uint32_t, std::int32_t>> placesOf(const BookRanking& ranking) {
    // Entries keep the order the book lists them in, so comparing two such lists checks the order
    // within a tie as well as the places.
    std::vector<std::pair<std::uint32_t, std::int32_t>> places;
    for (const BookRankingEntry& entry : ranking.entries) places.emplace_back(entry.place, entry.rikisiID);
    return places;
}

// `championships` is read by position: the value at index 0 belongs to wrestler 1. IDs in
// `expected` are therefore positions counted from 1, whatever order the rows are later fed in.
struct RankingCase {
    const char* name;
    std::vector<std::int32_t> championships;  // of wrestler 1, 2, 3 ...
    std::vector<std::pair<std::uint32_t, std::int32_t>> expected;
    // How many wrestlers share the last listed place but did not fit into the 50 rows; 0 when the
    // list was cut at a place and not in the middle of a tie.
    std::uint64_t moreTied;
};

std::vector<std::int32_t> repeated(std::size_t count, std::int32_t value) {
    // Parentheses choose the constructor that takes a count and a value. Braces would mean a list
    // of two elements.
    return std::vector<std::int32_t>(count, value);
}

// Gives distinct values, so no ties: descending(100, 18) runs from 100 down to 83.
std::vector<std::int32_t> descending(std::int32_t from, std::size_t count) {
    std::vector<std::int32_t> values;
    for (std::size_t i = 0; i < count; ++i) values.push_back(from - static_cast<std::int32_t>(i));
    return values;
}

// `a` is taken by value and extended, so the caller's vector stays as it was. The second list's
// wrestlers get the IDs that follow the first's.
std::vector<std::int32_t> joined(std::vector<std::int32_t> a, const std::vector<std::int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Builds expected entries with rising IDs. Tied entries repeat the place: placed(19, 19, 5, true)
// is IDs 19 to 23, all at place 19. Without a tie the place rises with the ID: placed(1, 61, 20,
// false) pairs place 1 with ID 61 and place 20 with ID 80.
std::vector<std::pair<std::uint32_t, std::int32_t>> placed(std::uint32_t place, std::int32_t firstId,
                                                           std::size_t count, bool tied) {
    std::vector<std::pair<std::uint32_t, std::int32_t>> entries;
    for (std::size_t i = 0; i < count; ++i)
        entries.emplace_back(tied ? place : place + static_cast<std::uint32_t>(i), firstId + static_cast<std::int32_t>(i));
    return entries;
}

// Lets expected lists be written as one run after another. Both sides must already be vectors of
// the same element type, because T cannot be deduced from a bare braced list.
template <typename T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// In the first case the two 7s share place 1, so the 5 is third and place 2 does not occur. In the
// second, five wrestlers fill rows 19 to 23 and the 40 would be 24th, so it is dropped. In the
// fourth, one row plus 49 of the 60 tied make 50, leaving 11. In the last, the 5s would stand at
// place 26 once the better values are in, so they vanish without being counted in moreTied.
const RankingCase kRankingCases[] = {
    {"competition ranking, 0 not listed", {5, 7, 7, 3, 0}, {{1, 2}, {1, 3}, {3, 1}, {4, 4}}, 0},
    {"a tie at the 19th place runs past 20 rows", joined(descending(100, 18), joined(repeated(5, 50), {40})),
     placed(1, 1, 18, false) + placed(19, 19, 5, true), 0},
    {"the 21st place is left out", descending(100, 25), placed(1, 1, 20, false), 0},
    {"50 rows at most, the rest of the tie counted", joined({10}, repeated(60, 5)),
     placed(1, 1, 1, false) + placed(2, 2, 49, true), 11},
    {"exactly 50 tied: nothing more", repeated(50, 5), placed(1, 1, 50, true), 0},
    {"a tie pushed below the 20th place by later, better values", joined(repeated(60, 5), descending(100, 25)),
     placed(1, 61, 20, false), 0},
};

// A book that keeps a shortened list while rows arrive can go wrong when a better value comes late
// or a tie overflows early. Running each case in three orders covers both, since the expected
// answer depends on the set of wrestlers alone.
TEST(RecordsBook, RankingsListEveryPlaceUpToTheTwentiethAtMostFiftyRowsTiesByID) {
    for (const RankingCase& c : kRankingCases) {
        // The order rows arrive in must not matter: as given, reversed, shuffled.
        for (int order = 0; order < 3; ++order) {
            SCOPED_TRACE(std::string(c.name) + ", order " + std::to_string(order));
            std::vector<Wrestler> wrestlers;
            // IDs are fixed before the reordering below, so the same wrestler keeps the same ID in
            // all three orders.
            for (std::size_t i = 0; i < c.championships.size(); ++i)
                wrestlers.push_back(Wrestler{.id = static_cast<std::int32_t>(i + 1), .yuushou = c.championships[i]});
            if (order == 1) std::reverse(wrestlers.begin(), wrestlers.end());
            // The fixed seed makes a failure repeatable from run to run.
            if (order == 2) std::shuffle(wrestlers.begin(), wrestlers.end(), std::mt19937(7));
            const RecordsBook book = bookOf(wrestlers);
            const BookRanking& ranking = rankingOf(book, "優勝回数");
            EXPECT_EQ(placesOf(ranking), c.expected);
            EXPECT_EQ(ranking.moreTied, c.moreTied);
        }
    }
}

TEST(RecordsBook, RatioRankingTakesThreeHundredBoutsAndShowsWinsAndLosses) {
    const std::vector<Wrestler> wrestlers = {
        {.id = 1, .wins = 299, .losses = 0},    // the best ratio, one bout short
        {.id = 2, .wins = 200, .losses = 100},  // exactly 300
        {.id = 3, .wins = 150, .losses = 150},
        {.id = 4, .wins = 0, .losses = 0},      // no bout: -NAN
        {.id = 5, .wins = 301, .losses = 0},
        {.id = 6, .wins = 100, .losses = 200},
        {.id = 7, .wins = 1, .losses = 2},
    };
    const RecordsBook book = bookOf(wrestlers);
    const BookRanking& ranking = rankingOf(book, "勝率");
    EXPECT_EQ(ranking.note, "規定: 300 番以上");
    // Stops the test here if there are fewer columns, because the lines below index titles 1 and
    // 2.
    ASSERT_EQ(ranking.valueCount, 3u);
    EXPECT_STREQ(ranking.valueTitles[1], "勝ち数");
    EXPECT_STREQ(ranking.valueTitles[2], "負け数");
    EXPECT_EQ(ranking.valueKinds[0], kValueRatio);
    // The ratios are 1 for ID 5, two thirds for 2, one half for 3 and one third for 6. ID 7 also
    // has one third, so he would tie with 6 at place 4 if the rule on bouts did not drop him. ID 1
    // would tie with 5 at the top. ID 4 has no ratio to compare.
    EXPECT_EQ(placesOf(ranking), (std::vector<std::pair<std::uint32_t, std::int32_t>>{{1, 5}, {2, 2}, {3, 3}, {4, 6}}));
    // Value 0 is the one ranked by; the others are shown beside it. Entry 1 is wrestler 2, with
    // 200 wins in 300 bouts.
    EXPECT_DOUBLE_EQ(ranking.entries[1].values[0], 200.0 / 300);
    EXPECT_EQ(ranking.entries[1].values[1], 200);
    EXPECT_EQ(ranking.entries[1].values[2], 100);
}

TEST(RecordsBook, PrizesRankByTheSumOfTheThreeAndShowEach) {
    const std::vector<Wrestler> wrestlers = {
        {.id = 1, .shukun = 1, .kantou = 1, .ginou = 1},
        {.id = 2, .shukun = 0, .kantou = 4, .ginou = 0},
        {.id = 3},
        {.id = 4, .shukun = 2147483647, .kantou = 1, .ginou = 0},  // no wrap
    };
    const RecordsBook book = bookOf(wrestlers);
    const BookRanking& ranking = rankingOf(book, "三賞");
    // The sums are 3, 4, 0 and 2147483648. ID 2 passes ID 1 with one kind of prize alone, and ID 3
    // with a sum of 0 is not listed.
    EXPECT_EQ(placesOf(ranking), (std::vector<std::pair<std::uint32_t, std::int32_t>>{{1, 4}, {2, 2}, {3, 1}}));
    // This is one more than a 32-bit signed integer can hold. Added in 32 bits it would overflow
    // and could come out negative, and the wrestler would drop off the list. A double holds the
    // value exactly.
    EXPECT_EQ(ranking.entries[0].values[0], 2147483648.0);
    // Entry 2 is wrestler 1, whose three prizes are one of each kind. Value 0 is the sum and the
    // single prizes follow it.
    EXPECT_EQ(ranking.entries[2].values[1], 1);
    EXPECT_EQ(ranking.valueCount, 4u);
    EXPECT_STREQ(ranking.valueTitles[3], "技能賞");
}

// The rule a ranking follows, worked out from every wrestler at once.
BookRanking fullSort(std::vector<BookRankingEntry> all) {
    // The ID as second key makes the order total, so std::sort, which does not keep equal elements
    // in their order, gives one possible result. The values come from whole numbers, so no NaN can
    // break the comparison.
    std::sort(all.begin(), all.end(), [](const BookRankingEntry& a, const BookRankingEntry& b) {
        return a.values[0] != b.values[0] ? a.values[0] > b.values[0] : a.rikisiID < b.rikisiID;
    });
    BookRanking ranking{};
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Walks back to the first wrestler with the same value. Its index plus 1 is the place of
        // the whole tie: with 9, 9, 7 the first two get place 1 and the third gets 3.
        std::size_t first = i;
        while (first > 0 && all[first - 1].values[0] == all[i].values[0]) --first;
        // Places do not fall along the sorted list, so once one is past the limit the rest are
        // too.
        if (first + 1 > kBookRankingPlaces) break;
        // With the list full, a wrestler who gets here belongs to the last listed tie: a new tie
        // starting after row 50 would have a place past 50 and have left the loop above. The loop
        // goes on because the rest of the tie still has to be counted.
        if (ranking.entries.size() == kBookRankingRows) {
            ++ranking.moreTied;
            continue;
        }
        all[i].place = static_cast<std::uint32_t>(first + 1);
        ranking.entries.push_back(all[i]);
    }
    return ranking;
}

TEST(RecordsBook, RandomWrestlersRankAsASortOfThemAllDoes) {
    std::mt19937 random(29);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Few distinct values, so ties at the cut are the rule.
        const std::int32_t spread = 1 + round * 3;
        std::vector<Wrestler> wrestlers;
        std::vector<BookRankingEntry> gold;
        for (std::int32_t id = 1; id <= 2000; ++id) {
            // 2003 is a prime that does not divide 7919, so the IDs are distinct for the 2,000
            // inputs and arrive in scrambled order. A book that broke ties by arrival instead of
            // by ID would fail here.
            Wrestler w{.id = id * 7919 % 2003, .kinboshi = static_cast<std::int32_t>(random() % static_cast<unsigned>(spread))};
            wrestlers.push_back(w);
            // A count of 0 is not ranked, so it is left out before the sort. The place is given as
            // 0 and filled in by fullSort.
            if (w.kinboshi > 0) gold.push_back(BookRankingEntry{0, w.id, 1, 4, "", {static_cast<double>(w.kinboshi)}});
        }
        const BookRanking expected = fullSort(gold);
        const RecordsBook book = bookOf(wrestlers);
        const BookRanking& ranking = rankingOf(book, "金星");
        EXPECT_EQ(placesOf(ranking), placesOf(expected));
        EXPECT_EQ(ranking.moreTied, expected.moreTied);
    }
}

// ------------------------------------------------------------ the groups of rankings

const BookRankingGroup& groupOf(const RecordsBook& book, const std::string& title) {
    for (const BookRankingGroup& group : book.rankingGroups)
        if (title == group.title) return group;
    ADD_FAILURE() << "no group " << title;
    return book.rankingGroups.front();
}

// Searches all groups by the ranking's title alone, so it cannot tell whether the ranking sits in
// the right group; expectRanking checks that separately. The fallback comes from the main
// rankings.
const BookRanking& groupRankingOf(const RecordsBook& book, const std::string& title) {
    for (const BookRankingGroup& group : book.rankingGroups)
        for (const BookRanking& ranking : group.rankings)
            if (title == ranking.title) return ranking;
    ADD_FAILURE() << "no ranking " << title;
    return book.rankings.front();
}

// A group's ranking as the rule says it, from every wrestler at once: those
// it takes, by `value` (lowest first when told), a tie by 力士ID; every
// place up to the 20th, at most 50 rows, the rest of the last tie counted.
struct GroupRule {
    const char* group;
    const char* title;
    // Plain function pointers, which the captureless lambdas of the table convert to. The value is
    // 64 bits wide so that a sum of prizes cannot overflow.
    std::int64_t (*value)(const Wrestler&);
    bool (*takes)(const Wrestler&);
    bool lowestFirst;
};

// A negative count is treated as no championship. The two tests are exact opposites, so a wrestler
// falls under one of them and never under both.
bool uncrowned(const Wrestler& w) { return w.yuushou <= 0; }
bool crowned(const Wrestler& w) { return w.yuushou > 0; }

// The rankings of the uncrowned also ask for a value above 0, while those of champions take any
// value, even 0 or less. In the prize sums the first term is widened to 64 bits, which makes the
// whole addition 64-bit.
const GroupRule kGroupRules[] = {
    {"無冠の記録", "無冠の三賞", [](const Wrestler& w) { return std::int64_t{w.shukun} + w.kantou + w.ginou; },
     [](const Wrestler& w) { return uncrowned(w) && std::int64_t{w.shukun} + w.kantou + w.ginou > 0; }, false},
    {"無冠の記録", "無冠の金星", [](const Wrestler& w) { return std::int64_t{w.kinboshi}; },
     [](const Wrestler& w) { return uncrowned(w) && w.kinboshi > 0; }, false},
    {"無冠の記録", "無冠の通算勝ち数", [](const Wrestler& w) { return std::int64_t{w.wins}; },
     [](const Wrestler& w) { return uncrowned(w) && w.wins > 0; }, false},
    {"優勝力士の体格", "優勝力士の身長（高い順）", [](const Wrestler& w) { return std::int64_t{w.height}; }, crowned, false},
    {"優勝力士の体格", "優勝力士の身長（低い順）", [](const Wrestler& w) { return std::int64_t{w.height}; }, crowned, true},
    {"優勝力士の体格", "優勝力士の体重（重い順）", [](const Wrestler& w) { return std::int64_t{w.weight}; }, crowned, false},
    {"優勝力士の体格", "優勝力士の体重（軽い順）", [](const Wrestler& w) { return std::int64_t{w.weight}; }, crowned, true},
    {"優勝力士の引退年齢", "優勝力士の引退年齢（若い順）", [](const Wrestler& w) { return std::int64_t{w.age}; }, crowned, true},
    {"優勝力士の引退年齢", "優勝力士の引退年齢（高い順）", [](const Wrestler& w) { return std::int64_t{w.age}; }, crowned, false},
};

// `places` and `values` run in parallel: the same index means the same listed wrestler.
struct Expected {
    std::vector<std::pair<std::uint32_t, std::int32_t>> places;
    std::vector<std::int64_t> values;
    std::uint64_t moreTied = 0;
};

// Takes the wrestlers by value because it removes and sorts them, while the caller uses the same
// list for the next rule.
Expected expectedOf(const GroupRule& rule, std::vector<Wrestler> wrestlers) {
    std::erase_if(wrestlers, [&rule](const Wrestler& w) { return !rule.takes(w); });
    auto better = [&rule](std::int64_t a, std::int64_t b) { return rule.lowestFirst ? a < b : a > b; };
    // The direction applies to the value alone; a tie goes by rising ID both ways. Lowest first is
    // therefore not the highest-first list read backwards.
    std::sort(wrestlers.begin(), wrestlers.end(), [&](const Wrestler& a, const Wrestler& b) {
        return rule.value(a) != rule.value(b) ? better(rule.value(a), rule.value(b)) : a.id < b.id;
    });
    Expected expected;
    for (std::size_t i = 0; i < wrestlers.size(); ++i) {
        std::size_t first = i;
        while (first > 0 && rule.value(wrestlers[first - 1]) == rule.value(wrestlers[i])) --first;
        if (first + 1 > kBookRankingPlaces) break;
        // The same cut as in fullSort: rows past the limit are counted and not listed, and a place
        // past the limit ends the loop.
        if (expected.places.size() == kBookRankingRows) {
            ++expected.moreTied;
            continue;
        }
        expected.places.emplace_back(static_cast<std::uint32_t>(first + 1), wrestlers[i].id);
        expected.values.push_back(rule.value(wrestlers[i]));
    }
    return expected;
}

void expectRanking(const RecordsBook& book, const GroupRule& rule, const std::vector<Wrestler>& wrestlers) {
    SCOPED_TRACE(rule.title);
    const BookRanking& ranking = groupRankingOf(book, rule.title);
    const Expected expected = expectedOf(rule, wrestlers);
    EXPECT_EQ(placesOf(ranking), expected.places);
    EXPECT_EQ(ranking.moreTied, expected.moreTied);
    std::vector<std::int64_t> values;
    // The values were whole numbers small enough for a double to hold exactly, so the cast back
    // loses nothing and they can be compared as integers.
    for (const BookRankingEntry& entry : ranking.entries) values.push_back(static_cast<std::int64_t>(entry.values[0]));
    EXPECT_EQ(values, expected.values);
    EXPECT_EQ(ranking.lowestFirst, rule.lowestFirst);
    // Each ranking is in its group, in the group's order.
    const BookRankingGroup& group = groupOf(book, rule.group);
    // The std::string makes this a comparison of the text. Two plain char pointers would compare
    // addresses, which may differ for equal titles.
    EXPECT_TRUE(std::any_of(group.rankings.begin(), group.rankings.end(),
                            [&rule](const BookRanking& r) { return r.title == std::string(rule.title); }));
}

TEST(RecordsBook, TheGroupsRankTheirWrestlersAsASortOfThemAllDoes) {
    std::mt19937 random(35);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // Few distinct values, so that ties at the cut are the rule; some
        // rounds with few champions, one with none.
        const unsigned spread = 2 + static_cast<unsigned>(round) * 2;
        // Round 0 has none, and after that the share goes through 2, 3, 4 and 1 in ten.
        const std::int32_t champions = round == 0 ? 0 : 1 + round % 4;  // in ten
        std::vector<Wrestler> wrestlers;
        for (std::int32_t i = 1; i <= 1500; ++i) {
            auto pick = [&random](unsigned count) { return static_cast<std::int32_t>(random() % count); };
            // The members of a braced list are evaluated from left to right, so the random picks
            // come in a fixed order and the rounds are repeatable. 1511 is a prime that does not
            // divide 7919, which keeps the 1,500 IDs distinct. `ginou` can be -1 here, so a prize
            // sum may be 0 or less although another prize was won.
            wrestlers.push_back(Wrestler{.id = i * 7919 % 1511, .age = 25 + pick(spread), .wins = pick(spread * 3),
                                         .yuushou = pick(10) < champions ? 1 + pick(3) : 0,
                                         .kinboshi = pick(spread), .shukun = pick(2), .kantou = pick(2),
                                         .ginou = pick(spread) - 1, .height = 170 + pick(spread),
                                         .weight = 120 + pick(spread * 2)});
        }
        const RecordsBook book = bookOf(wrestlers);
        for (const GroupRule& rule : kGroupRules) expectRanking(book, rule, wrestlers);
    }
}

TEST(RecordsBook, TheGroupsComeInOrderEachWithItsRankings) {
    // With a champion as the sole wrestler the rankings of the uncrowned have no entries. They
    // must still be listed, since the layout does not depend on the data.
    const RecordsBook book = bookOf({Wrestler{.id = 1, .yuushou = 1}});
    std::vector<std::string> titles;
    for (const BookRankingGroup& group : book.rankingGroups) {
        titles.push_back(group.title);
        for (const BookRanking& ranking : group.rankings) titles.push_back("  " + std::string(ranking.title));
    }
    // One flat list, with rankings indented under their group, checks the order of the groups, the
    // order inside them and that nothing else is there.
    EXPECT_EQ(titles, (std::vector<std::string>{"無冠の記録", "  無冠の三賞", "  無冠の金星", "  無冠の通算勝ち数",
                                                "優勝力士の体格", "  優勝力士の身長（高い順）", "  優勝力士の身長（低い順）",
                                                "  優勝力士の体重（重い順）", "  優勝力士の体重（軽い順）",
                                                "優勝力士の引退年齢", "  優勝力士の引退年齢（若い順）",
                                                "  優勝力士の引退年齢（高い順）"}));
    EXPECT_EQ(book.rankings.size(), 8u) << "歴代ランキング keeps its own";
    const BookRanking& prizes = groupRankingOf(book, "無冠の三賞");
    ASSERT_EQ(prizes.valueCount, 4u);
    EXPECT_STREQ(prizes.valueTitles[0], "三賞");
    EXPECT_STREQ(prizes.valueTitles[3], "技能賞");
    EXPECT_EQ(prizes.ranked, kBookRankSum);
    EXPECT_EQ(prizes.wrestlers, kBookRankUncrowned);
    const BookRanking& shortest = groupRankingOf(book, "優勝力士の身長（低い順）");
    EXPECT_EQ(shortest.valueCount, 1u);
    EXPECT_STREQ(shortest.valueTitles[0], "身長");
    EXPECT_EQ(shortest.valueRoles[0], kRoleHeight);
    EXPECT_EQ(shortest.wrestlers, kBookRankChampions);
}

// Lowest first, a tie still goes by 力士ID ascending, shares its place,
// and runs on to the 50th row, the rest of it counted.
TEST(RecordsBook, LowestFirstTiesGoByIdAndShareTheirPlace) {
    std::vector<Wrestler> wrestlers;
    // Written in falling ID order: 180, 175 twice, 170, 165 three times,
    // 150, and a damaged 0, which a measure ranks as any value.
    for (const auto& [id, height] : std::vector<std::pair<std::int32_t, std::int32_t>>{
             {10, 0}, {9, 180}, {8, 175}, {7, 175}, {6, 170}, {5, 165}, {4, 165}, {3, 165}, {2, 150}})
        wrestlers.push_back(Wrestler{.id = id, .yuushou = 1, .height = height});
    wrestlers.push_back(Wrestler{.id = 1, .yuushou = 0, .height = 100});  // no 優勝: not in it
    const RecordsBook book = bookOf(wrestlers);
    // From the lowest up: 0, 150, then 165 three times from place 3, so 170 is 6th, 175 twice from
    // place 7 and 180 9th.
    EXPECT_EQ(placesOf(groupRankingOf(book, "優勝力士の身長（低い順）")),
              (std::vector<std::pair<std::uint32_t, std::int32_t>>{
                  {1, 10}, {2, 2}, {3, 3}, {3, 4}, {3, 5}, {6, 6}, {7, 7}, {7, 8}, {9, 9}}));
    // Inside the ties the IDs still rise, 7 before 8 and 3, 4, 5, although the values now fall.
    EXPECT_EQ(placesOf(groupRankingOf(book, "優勝力士の身長（高い順）")),
              (std::vector<std::pair<std::uint32_t, std::int32_t>>{
                  {1, 9}, {2, 7}, {2, 8}, {4, 6}, {5, 3}, {5, 4}, {5, 5}, {8, 2}, {9, 10}}));

    // 60 champions who retired at 20, one at 19 and one at 40: the youngest
    // first, 49 of the tie listed, 11 more; the oldest ranks them last.
    wrestlers.clear();
    // Fed from ID 100 down to 41, so the wrestlers who must be listed arrive last. A list that
    // kept the first 49 of the tie it saw would hold the wrong ones.
    for (std::int32_t id = 100; id > 40; --id) wrestlers.push_back(Wrestler{.id = id, .age = 20, .yuushou = 2});
    wrestlers.push_back(Wrestler{.id = 500, .age = 19, .yuushou = 1});
    wrestlers.push_back(Wrestler{.id = 1, .age = 40, .yuushou = 1});
    const RecordsBook ages = bookOf(wrestlers);
    const BookRanking& youngest = groupRankingOf(ages, "優勝力士の引退年齢（若い順）");
    // After ID 500 at place 1 the tie has 49 rows left, which go to IDs 41 to 89; 90 to 100 are
    // the 11 counted. The man of 40 would be 62nd and is not listed.
    EXPECT_EQ(placesOf(youngest), (std::vector<std::pair<std::uint32_t, std::int32_t>>{{1, 500}} + placed(2, 41, 49, true)));
    EXPECT_EQ(youngest.moreTied, 11u);
    EXPECT_EQ(youngest.entries[1].values[0], 20);
    const BookRanking& oldest = groupRankingOf(ages, "優勝力士の引退年齢（高い順）");
    // The same cut with the ends swapped: age 40 leads, and the one who retired at 19 would be
    // 62nd.
    EXPECT_EQ(placesOf(oldest), (std::vector<std::pair<std::uint32_t, std::int32_t>>{{1, 1}} + placed(2, 41, 49, true)));
    EXPECT_EQ(oldest.moreTied, 11u);
}

TEST(RecordsBook, WithNoChampionEveryBlockOfChampionsSaysSoAndTheUncrownedAreEveryone) {
    std::vector<Wrestler> wrestlers;
    for (std::int32_t id = 1; id <= 30; ++id)
        wrestlers.push_back(Wrestler{.id = id, .wins = id % 7, .kinboshi = id % 4, .ginou = id % 3});
    const RecordsBook book = bookOf(wrestlers);
    for (const char* title : {"優勝力士の体格", "優勝力士の引退年齢"}) {
        SCOPED_TRACE(title);
        const BookRankingGroup& group = groupOf(book, title);
        EXPECT_EQ(group.rankings.size(), std::string(title) == "優勝力士の体格" ? 4u : 2u);
        for (const BookRanking& ranking : group.rankings) {
            EXPECT_TRUE(ranking.entries.empty()) << ranking.title;
            // A group of champions gives its own sentence for an empty list, different from the
            // one the uncrowned use below.
            EXPECT_STREQ(ranking.emptyLine, kBookNoChampionsRanked);
        }
    }
    // No one won: 無冠 is everyone, as 歴代ランキング lists them.
    for (const auto& [uncrowned, everyone] : {std::pair{"無冠の三賞", "三賞"}, std::pair{"無冠の金星", "金星"},
                                              std::pair{"無冠の通算勝ち数", "通算勝ち数"}}) {
        SCOPED_TRACE(uncrowned);
        const BookRanking& ranking = groupRankingOf(book, uncrowned);
        // Without this check two empty lists would pass the comparison on the next line.
        EXPECT_FALSE(ranking.entries.empty());
        EXPECT_EQ(placesOf(ranking), placesOf(rankingOf(book, everyone)));
        // The sentence for an empty list is set even though this ranking has entries, so it is no
        // sign of whether a ranking is empty.
        EXPECT_STREQ(ranking.emptyLine, kBookNoneRanked);
    }
    // Every wrestler a champion: 無冠 lists no one and says so.
    for (Wrestler& w : wrestlers) w.yuushou = 1;
    const RecordsBook crowned = bookOf(wrestlers);
    for (const BookRanking& ranking : groupOf(crowned, "無冠の記録").rankings) {
        EXPECT_TRUE(ranking.entries.empty()) << ranking.title;
        EXPECT_STREQ(ranking.emptyLine, kBookNoneRanked);
    }
    // All 30 have the default height of 180, so they share place 1, and 30 rows fit under the
    // limit of 50.
    EXPECT_EQ(groupRankingOf(crowned, "優勝力士の身長（高い順）").entries.size(), 30u);
}

TEST(RecordsBook, StablesSumTheirWrestlersAndSortByChampionships) {
    const std::vector<Wrestler> wrestlers = {
        {.id = 9, .heya = 1, .age = 30, .wins = 3, .losses = 1, .tokui = 3, .yuushou = 3, .kinboshi = 2, .shukun = 1},
        {.id = 4, .heya = 1, .age = 34, .wins = 0, .losses = 0, .tokui = 5, .yuushou = 3, .ginou = 2},
        {.id = 2, .heya = 1, .age = 20, .wins = 1, .losses = 1, .tokui = 5},
        {.id = 5, .heya = 2, .age = 25, .wins = 1, .losses = 3, .tokui = 19},  // a stable with no champion
        {.id = 6, .heya = 2, .age = 27, .tokui = 19},
        {.id = 7, .heya = 2, .age = 29, .tokui = 10},
        {.id = 8, .heya = -3, .yuushou = 1},
        {.id = 3, .heya = 5, .yuushou = 1},
    };
    const RecordsBook book = bookOf(wrestlers);
    ASSERT_EQ(book.stables.size(), 4u);
    std::vector<std::int32_t> order;
    for (const BookStable& stable : book.stables) order.push_back(stable.heyaID);
    // Championships are 6, 1, 1 and 0. The tie between -3 and 5 goes by rising stable ID, and a
    // negative ID is kept as a stable like the others.
    EXPECT_EQ(order, (std::vector<std::int32_t>{1, -3, 5, 2}));

    const BookStable& first = book.stables[0];
    EXPECT_EQ(first.wrestlers, 3u);
    EXPECT_EQ(first.championships, 6);
    // Counts wrestlers who won at least once, while `championships` adds up their wins: two men
    // with 3 each give 2 and 6.
    EXPECT_EQ(first.champions, 2u);
    EXPECT_EQ(first.goldStars, 2);
    EXPECT_EQ(first.prizes, 3);
    EXPECT_DOUBLE_EQ(first.meanRatio, (0.75 + 0.5) / 2);  // the wrestler without a bout left out
    // (30 + 34 + 20) / 3. The man without a bout is in this mean although he is left out of the
    // ratio.
    EXPECT_DOUBLE_EQ(first.meanRetireAge, 28);
    EXPECT_TRUE(first.hasBest);
    EXPECT_EQ(first.bestRikisiID, 4);  // 3 each: the lower ID
    ASSERT_EQ(book.types.size(), 5u);
    // Positions follow `book.types`. The wrestler with `tokui` 3 falls into the first type and the
    // two with 5 into the second.
    EXPECT_EQ(first.perType, (std::vector<std::uint64_t>{1, 2, 0, 0, 0}));

    const BookStable& none = book.stables[3];
    EXPECT_EQ(none.championships, 0);
    EXPECT_EQ(none.champions, 0u);
    EXPECT_FALSE(none.hasBest);
    // One win in four bouts from wrestler 5; the other two of the stable have no bout and do not
    // pull the mean down.
    EXPECT_DOUBLE_EQ(none.meanRatio, 0.25);
    EXPECT_EQ(none.perType, (std::vector<std::uint64_t>{0, 0, 1, 0, 2}));

    // 型 by 型: 勝率 over those with a bout, 優勝回数 over all.
    EXPECT_EQ(book.typeMeans[1].wrestlers, 2u);
    EXPECT_DOUBLE_EQ(book.typeMeans[1].meanRatio, 0.5);
    EXPECT_DOUBLE_EQ(book.typeMeans[1].meanChampionships, 1.5);
    // No wrestler has this type, and an empty mean is NaN, which lets it be told apart from a real
    // mean of 0.
    EXPECT_TRUE(std::isnan(book.typeMeans[3].meanRatio));
    EXPECT_TRUE(std::isnan(book.typeMeans[3].meanChampionships));
}

TEST(RecordsBook, ChampionsByScoreRankDecadeAndPerfectRecords) {
    const std::vector<Champion> champions = {
        {1958, 1, 13, 2, 0}, {1958, 3, 15, 0, 0}, {1959, 5, 13, 2, 1}, {1960, 1, 14, 1, 1},
        {1961, 3, 15, 0, 2}, {1969, 5, 12, 3, 0}, {-1, 1, 13, 1, -1},
    };
    const RecordsBook book = bookOf({}, champions);
    const BookChampions& c = book.champions;
    EXPECT_TRUE(c.read);
    EXPECT_EQ(c.tournaments, 7u);
    std::vector<std::tuple<std::int32_t, std::int32_t, std::uint64_t>> scores;
    for (const BookScore& s : c.scores) scores.emplace_back(s.wins, s.losses, s.count);
    // More wins come first, and with equal wins fewer losses do, so 13-1 stands before 13-2.
    EXPECT_EQ(scores, (std::vector<std::tuple<std::int32_t, std::int32_t, std::uint64_t>>{
                          {15, 0, 2}, {14, 1, 1}, {13, 1, 1}, {13, 2, 2}, {12, 3, 1}}));
    std::vector<std::pair<std::int32_t, std::uint64_t>> ranks;
    for (const BookRankCount& r : c.ranks) ranks.emplace_back(r.rank, r.count);
    // Ranks rise, and the unusual -1 is kept as a group of its own. This order also sets the
    // positions of `perRank` in the decades below.
    EXPECT_EQ(ranks, (std::vector<std::pair<std::int32_t, std::uint64_t>>{{-1, 1}, {0, 3}, {1, 2}, {2, 1}}));

    ASSERT_EQ(c.decades.size(), 3u);
    // Division that cuts toward zero would put -1 into decade 0, so the year has to be rounded
    // down.
    EXPECT_EQ(c.decades[0].firstYear, -10);  // the year -1 belongs to -10 to -1
    EXPECT_EQ(c.decades[1].firstYear, 1950);
    EXPECT_EQ(c.decades[1].tournaments, 3u);
    EXPECT_EQ(c.decades[1].perfect, 1u);
    EXPECT_DOUBLE_EQ(c.decades[1].meanWins, (13 + 15 + 13) / 3.0);
    // The positions stand for ranks -1, 0, 1 and 2, as in `ranks`: two winners of rank 0 and one
    // of rank 1 in 1958 and 1959.
    EXPECT_EQ(c.decades[1].perRank, (std::vector<std::uint64_t>{0, 2, 1, 0}));
    EXPECT_EQ(c.decades[2].perRank, (std::vector<std::uint64_t>{0, 1, 1, 1}));

    ASSERT_EQ(c.perfect.size(), 2u);
    EXPECT_EQ(c.perfect[0].year, 1958);
    EXPECT_EQ(c.perfect[1].rank, 2);
    // The bounds checked are the fewest and most wins in a single tournament, 12 and 15, which is
    // wider than the decade means of 13 and 13.67.
    EXPECT_LE(c.meanWinsAxis.min, 12);
    EXPECT_GE(c.meanWinsAxis.max, 15);
    EXPECT_EQ(c.meanWinsAxis.outside, 0u);
}

// Finishes a state that no table was ever fed to. The read flags stay false here, whereas a table
// that was read but held no rows leaves them true, as the export from an empty champion file
// shows. The eight rankings and three groups exist all the same, with no entries.
TEST(RecordsBook, NoChampionsAndNoWrestlersGiveEmptyResults) {
    BookState* state = export_BookStart();
    const RecordsBook book = export_BookFinish(state, BookAbout{});
    EXPECT_FALSE(book.retiredRead);
    EXPECT_FALSE(book.champions.read);
    EXPECT_TRUE(book.stables.empty());
    EXPECT_TRUE(book.weight.counts.empty());
    EXPECT_EQ(book.rankings.size(), 8u);
    for (const BookRanking& ranking : book.rankings) EXPECT_TRUE(ranking.entries.empty());
    EXPECT_EQ(book.rankingGroups.size(), 3u);
    for (const BookRankingGroup& group : book.rankingGroups)
        for (const BookRanking& ranking : group.rankings) EXPECT_TRUE(ranking.entries.empty()) << ranking.title;
    EXPECT_TRUE(book.about.warning.empty());
}

// Adds the bins of a histogram or grid, so a test can show that values in bins and values outside
// them make up the whole.
std::uint64_t sum(const std::vector<std::uint64_t>& counts) {
    std::uint64_t total = 0;
    for (std::uint64_t count : counts) total += count;
    return total;
}

// With two values the 1st percentile's position lies past the 99th's: the
// bulk is then both, not a range that ends before it starts.
TEST(RecordsBook, TwoValuesMakeAHistogramOfBoth) {
    const RecordsBook book = bookOf({Wrestler{.id = 1, .wins = 300, .losses = 100, .height = 170, .weight = 100},
                                     Wrestler{.id = 2, .wins = 100, .losses = 300, .height = 190, .weight = 160}});
    // The three have different spans, 20 in height, 60 in weight and 0.25 to 0.75 in ratio, and
    // none may lose a value or push one outside.
    for (const BookHistogram* histogram : {&book.height, &book.weight, &book.ratio}) {
        EXPECT_EQ(histogram->values, 2u);
        EXPECT_EQ(sum(histogram->counts), 2u);
        EXPECT_EQ(histogram->below + histogram->above, 0u);
        EXPECT_LE(histogram->counts.size(), 40u);
    }
}

TEST(RecordsBook, OneAbsurdWeightStaysOutsideTheBulk) {
    std::vector<Wrestler> wrestlers;
    for (std::int32_t i = 0; i < 200; ++i)
        wrestlers.push_back(Wrestler{.id = i, .age = 25 + i % 15, .wins = 100 + i, .losses = 200 - i / 2,
                                     .height = 170 + i % 30, .weight = 120 + i % 60});
    // With 201 values one such wrestler is under a hundredth of them, so cutting at the
    // percentiles can leave him out. Bins spread up to his weight would put the other 200 into a
    // single one.
    wrestlers.push_back(Wrestler{.id = 999, .wins = 1, .losses = 1, .height = 185, .weight = 1073741824});
    const RecordsBook book = bookOf(wrestlers);
    const BookHistogram& weight = book.weight;
    EXPECT_EQ(weight.values, 201u);
    EXPECT_EQ(weight.above, 1u);
    EXPECT_EQ(weight.below, 0u);
    EXPECT_EQ(sum(weight.counts), 200u);
    EXPECT_LE(weight.first, 120);
    // The upper edge of the last bin, which is itself outside the range. It must lie above 179,
    // the heaviest of the ordinary wrestlers.
    const double end = weight.first + weight.width * static_cast<double>(weight.counts.size());
    EXPECT_GT(end, 179);
    EXPECT_LT(end, 200);  // the range is the bulk's, not the absurd value's
    EXPECT_GE(weight.counts.size(), 10u);
    EXPECT_LE(weight.counts.size(), 40u);

    // 勝率, in fractions of a round width, every ratio inside.
    const BookHistogram& ratio = book.ratio;
    EXPECT_EQ(ratio.kind, kValueRatio);
    EXPECT_EQ(ratio.values, 201u);
    EXPECT_EQ(sum(ratio.counts) + ratio.below + ratio.above, 201u);
    EXPECT_GT(ratio.width, 0);
    EXPECT_LT(ratio.width, 0.1);
    EXPECT_EQ(sum(book.height.counts), 201u);
}

// Heights from 1,024 on are counted each in its own bin, as smaller ones are.
TEST(RecordsBook, HeightsOfElevenHundredAndMoreComeOutFiftyInEachFiveWideBin) {
    std::vector<Wrestler> wrestlers;
    // Every height from 1100 to 1199 occurs ten times, so a bin of five neighbouring heights holds
    // 50 and the span of 100 needs 20 bins. Heights merged into coarser steps before binning would
    // make these counts uneven.
    for (std::int32_t i = 0; i < 1000; ++i) wrestlers.push_back(Wrestler{.id = i, .height = 1100 + i % 100});
    const RecordsBook book = bookOf(wrestlers);
    EXPECT_EQ(book.height.first, 1100);
    EXPECT_EQ(book.height.width, 5);
    EXPECT_EQ(book.height.counts, std::vector<std::uint64_t>(20, 50));
    EXPECT_EQ(book.body.outside, 0u);
}

TEST(RecordsBook, NarrowRatioBinsHaveALabelEach) {
    // 勝率 from 0.495 to 0.515: bins two thousandths wide, which two
    // decimals would label alike (「0.50」 over and over).
    std::vector<Wrestler> wrestlers;
    // Wins and losses always add up to 1,000, so the ratio moves in steps of exactly one
    // thousandth.
    for (std::int32_t i = 0; i < 1000; ++i) wrestlers.push_back(Wrestler{.id = i, .wins = 495 + i % 21, .losses = 505 - i % 21});
    const RecordsBook book = bookOf(wrestlers);
    ASSERT_DOUBLE_EQ(book.ratio.width, 0.002);
    std::set<std::string> labels;
    for (std::size_t i = 0; i < book.ratio.counts.size(); ++i) labels.insert(export_BinLabel(book.ratio, i));
    // A set drops duplicates, so equal sizes mean that no two bins share a label.
    EXPECT_EQ(labels.size(), book.ratio.counts.size());
    // Finding the text at position 0 means the label begins with it, so the first bin's lower end
    // was not rounded up to 0.5.
    EXPECT_EQ(export_BinLabel(book.ratio, 0).find("0.4"), 0u) << export_BinLabel(book.ratio, 0);
}

TEST(RecordsBook, TheBodyGridCountsEachWrestlerInHisHeightAndWeightBins) {
    std::vector<Wrestler> wrestlers;
    for (std::int32_t i = 0; i < 300; ++i)
        wrestlers.push_back(Wrestler{.id = i, .height = 165 + (i * 7) % 40, .weight = 100 + (i * 13) % 90});
    wrestlers.push_back(Wrestler{.id = 999, .height = 185, .weight = 1073741824});
    const RecordsBook book = bookOf(wrestlers);
    const std::size_t heights = book.height.counts.size(), weights = book.weight.counts.size();
    ASSERT_GT(heights * weights, 1u);
    // The grid is one flat vector with the weight bins of one height bin side by side. With 10
    // weight bins, height bin 2 and weight bin 3 are at 2 * 10 + 3 = 23.
    std::vector<std::uint64_t> expected(heights * weights, 0);
    std::uint64_t outside = 0;
    for (const Wrestler& w : wrestlers) {
        // std::floor sends a value just below the first edge to -1. A plain cast would cut it to 0
        // and count it in the first bin.
        const auto h = static_cast<std::int64_t>(std::floor((w.height - book.height.first) / book.height.width));
        const auto x = static_cast<std::int64_t>(std::floor((w.weight - book.weight.first) / book.weight.width));
        // The test on signed numbers has to come before the casts in the other branch, as a
        // negative bin would become a huge index.
        if (h < 0 || x < 0 || h >= static_cast<std::int64_t>(heights) || x >= static_cast<std::int64_t>(weights)) ++outside;
        else ++expected[static_cast<std::size_t>(h) * weights + static_cast<std::size_t>(x)];
    }
    EXPECT_EQ(book.body.counts, expected);
    EXPECT_EQ(book.body.outside, 1u) << "the absurd weight";
    EXPECT_EQ(outside, 1u);

    // Past 65,536 distinct pairs the rest are counted outside, none lost.
    wrestlers.clear();
    // Each wrestler has a pair of his own: the weight runs through 260 values before the height
    // goes up by one.
    for (std::int32_t i = 0; i < 70000; ++i) wrestlers.push_back(Wrestler{.id = i, .height = 150 + i / 260, .weight = 100 + i % 260});
    const RecordsBook many = bookOf(wrestlers);
    // 4,464 is the least possible number, because pairs within the limit may also lie outside the
    // histograms' ranges and are counted here too.
    EXPECT_GE(many.body.outside, 70000u - 65536u);
    EXPECT_EQ(sum(many.body.counts) + many.body.outside, 70000u);
}

TEST(RecordsBook, HugeAndNegativeValuesStayInFewBuckets) {
    std::vector<Wrestler> wrestlers;
    // The largest age is 4999 * 429467 + 13 = 2146905546, just within 32 bits, so the test data
    // does not overflow. Even `i` gives negative ages and odd gives positive ones, which spreads
    // them over nearly the whole range, while the weights crowd at its lower end.
    for (std::int32_t i = 0; i < 5000; ++i)
        wrestlers.push_back(Wrestler{.id = i, .age = (i % 2 ? 1 : -1) * (i * 429467 + 13), .weight = INT32_MIN + i});
    const RecordsBook book = bookOf(wrestlers);
    // Which values count as bulk is left open; what matters is that all 5,000 are somewhere.
    EXPECT_EQ(sum(book.retireAge.counts) + book.retireAge.below + book.retireAge.above, 5000u);
    EXPECT_EQ(sum(book.weight.counts) + book.weight.below + book.weight.above, 5000u);
    // A bin width that did not grow with the range would need millions of bins here.
    EXPECT_LE(book.retireAge.counts.size(), 40u);
}

// ------------------------------------------------------------ a real export

void writeRetiredSlot(SaveSlot slot, std::size_t pairs, const std::vector<std::size_t>& leftOut,
                      std::size_t careerRecords) {
    // Writes two files whose records belong together by position: record `i` of both is for ID i +
    // 1. `leftOut` holds positions from 0, so {1, 4} means IDs 2 and 5.
    std::vector<Bytes> retired, career;
    for (std::size_t i = 0; i < pairs; ++i) {
        const auto id = static_cast<std::int32_t>(i + 1);
        Bytes r = fixture_Retired(id);
        if (std::find(leftOut.begin(), leftOut.end(), i) != leftOut.end()) {
            // Both gate fields are set to 1 in the retired record. The career record of such a
            // pair is still written, since dropping it would shift the partners of all later ones.
            fixture_SetInt32(r, kRetiredAtGate1, 1);
            fixture_SetByte(r, kRetiredAtGate2, 1);
        }
        retired.push_back(r);
        // Stopping here makes the career file shorter than the retired one, which is how a test
        // produces a table that ends early.
        if (i < careerRecords) career.push_back(fixture_Career(id));
    }
    fixture_WriteSlotFile(slot, kFileRetired, fixture_Concat(retired));
    fixture_WriteSlotFile(slot, kFileCareer, fixture_Concat(career));
}

// Writes the slot's CSV tables through the book, as a format would.
RecordsBook exportThroughBook(SaveSlot slot, std::vector<std::string>& csv) {
    // One state takes all tables in turn, and export_CsvSink is wrapped per table, so the book and
    // the CSV file see the same rows. `csv` receives one text per table, in the order of
    // export_Tables.
    BookState* book = export_BookStart();
    for (const TableDescription* table : export_Tables()) {
        CsvFile file{};
        const ExportPaths paths{.game = "..", .output = table->fileName, .stream = nullptr};
        const ExportOutcome out =
            export_WriteTable(*table, slot, "..", export_BookSink(*book, export_CsvSink(file, paths)), ExportProgress{});
        // Told after the table has been written, whatever the outcome, so that the about block can
        // also report a table that could not be opened and whose rows never came.
        export_BookTableEnded(*book, *table, out);
        csv.push_back(fixture_ReadFile(table->fileName));
    }
    BookAbout about;
    about.slot = slot;
    about.slotTitle = export_SlotTitle(slot);
    return export_BookFinish(book, about);
}

TEST(RecordsBook, AboutCountsRowsPairsLeftOutAndHowEachTableEnded) {
    auto game = fixture_EnterGame();
    // Six pairs, the 2nd and 5th left out by the gate; the career file
    // holds five, so the table stops early after four rows.
    writeRetiredSlot(2, 6, {1, 4}, 5);
    // An empty file is not a missing one: the table counts as read to its end, with 0 rows.
    fixture_WriteSlotFile(2, kFileChampion, {});
    std::vector<std::string> csv;
    const RecordsBook book = exportThroughBook(2, csv);
    EXPECT_EQ(book.about.slotTitle, "保存スロット2");
    ASSERT_EQ(book.about.tables.size(), 2u);
    const BookTable& retired = book.about.tables[0];
    EXPECT_EQ(retired.table, &kRdataTable);
    EXPECT_TRUE(retired.read);
    // IDs 1, 3 and 4 become rows and 2 and 5 are skipped. The sixth pair has no career record, so
    // it is neither written nor skipped, and it is the one the ending names.
    EXPECT_EQ(retired.outcome.rows, 3u);
    EXPECT_EQ(retired.outcome.skipped, 2u);
    EXPECT_TRUE(retired.stoppedEarly);
    EXPECT_EQ(export_BookEnding(retired),
              "途中で止まりました: r_kiroku.dat が retirerikisi.dat より先に終わっています（6 件目がありません）。"
              "それまでの 3 行を書き出しました。");
    const BookTable& champions = book.about.tables[1];
    EXPECT_TRUE(champions.read);
    EXPECT_EQ(champions.outcome.rows, 0u);
    EXPECT_EQ(champions.outcome.skipped, 0u);
    EXPECT_FALSE(champions.stoppedEarly);
    EXPECT_EQ(export_BookEnding(champions), "最後まで読みました");
    // The warning comes from the table that stopped early and names it, so a reader knows that the
    // figures rest on part of the data.
    EXPECT_TRUE(book.about.warning.starts_with("注意")) << book.about.warning;
    EXPECT_NE(book.about.warning.find("引退力士"), std::string::npos);

    // The CSV is as without the book, and the book saw exactly its rows.
    EXPECT_EQ(csv[0].substr(csv[0].find('\n') + 1), fixture_ExpectedRow(1) + fixture_ExpectedRow(3) + fixture_ExpectedRow(4));
    EXPECT_EQ(book.stables.size(), 1u);
    EXPECT_EQ(book.stables[0].wrestlers, 3u);
    EXPECT_TRUE(book.retiredRead);
    EXPECT_TRUE(book.champions.read);
    EXPECT_TRUE(book.champions.decades.empty());
}

TEST(RecordsBook, ATableWholeOrMissingSaysSo) {
    auto game = fixture_EnterGame();
    writeRetiredSlot(0, 3, {}, 3);  // no champion file
    std::vector<std::string> csv;
    const RecordsBook book = exportThroughBook(0, csv);
    EXPECT_EQ(book.about.slotTitle, "現在のゲーム");
    EXPECT_EQ(export_BookEnding(book.about.tables[0]), "最後まで読みました");
    EXPECT_FALSE(book.about.tables[0].stoppedEarly);
    // A file that cannot be opened leaves `read` false, and its ending gives the reason instead of
    // a number of rows.
    EXPECT_FALSE(book.about.tables[1].read);
    EXPECT_EQ(export_BookEnding(book.about.tables[1]),
              "読めませんでした: rekidai_yuushourikisi.dat を開けません（ファイルがありません）");
    // A missing table does not raise the warning; its own ending says so, and the wrestlers' table
    // was read whole.
    EXPECT_TRUE(book.about.warning.empty());
    EXPECT_FALSE(book.champions.read);
}

}  // namespace
