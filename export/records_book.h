// records_book.h - a slot's records book: what its tables come to, worked
// out once from the rows the sinks receive, in the same pass that writes
// them, and handed to every format as plain results to lay out: the about
// block, the rankings, the stables, the champions' records and the
// distributions, with the axis ranges their charts take. Memory grows with
// the distinct values kept (stables, ages, scores, the rankings' heads),
// never with the rows.
//
// Use: export_BookStart, then for each table export_WriteTable(...,
// export_BookSink(book, formatSink), ...) and export_BookTableEnded with its
// outcome; then export_BookFinish gives the results and frees the book.
// The words every format shows with them are in book_words.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "export/export.h"
#include "export/names.h"
#include "export/tables.h"

// ------------------------------------------------------------ rules

// The fewest bouts (勝ち数 + 負け数) that put a wrestler in the 勝率 ranking.
constexpr std::int64_t kBookRatioMinimumBouts = 300;
// A ranking lists every wrestler placed this high or better...
constexpr std::uint32_t kBookRankingPlaces = 20;
// ...but no more rows than this; the wrestlers beyond who tie with the last
// row are counted (BookRanking::moreTied), not listed.
constexpr std::size_t kBookRankingRows = 50;

// ------------------------------------------------------------ about

// How one table of the slot went: the outcome itself, which every document
// words in Japanese (book_words.h) whatever the console's language.
struct BookTable {
    const TableDescription* table = nullptr;
    bool ran = false;            // its export was run (it was asked for)
    bool read = false;           // it ran and its inputs opened and its sink began; false: no sheet of it
    bool stoppedEarly = false;   // read, and it ended before its first input's end (a cut record, a
                                 // shorter career file, wrestler IDs that differ)
    // As the export answered: the rows written (行数), the pairs its rule
    // left out (書き出しの対象外), and the input, record and error it ended
    // or failed at.
    ExportOutcome outcome = {};
};

// The players' names for 番付 codes and 部屋IDs that every document shows
// beside the codes (names.h), and the names file they came from.
struct BookNames {
    std::string file;                         // the names file as it was given; "": none was
    NamesFileStatus status = kNamesFileRead;  // whether it could be read; not read: no names
    int error = 0;                            // errno when it could not be opened or read
    std::uint64_t read = 0;                   // names read from it
    std::uint64_t skipped = 0;                // lines of it that could not be read
    Names names;
};

struct BookAbout {
    SaveSlot slot = 0;
    std::string slotTitle;   // 保存スロット: "現在のゲーム", "保存スロット1" ...
    std::string game;        // the game folder, as the caller shows it
    std::string created;     // 書き出した日時: local time, "YYYY-MM-DD HH:MM"
    std::time_t when = 0;    // the same moment, for a format's own record of it (a file's properties)
    std::string version;     // the program's version
    BookNames names;         // the names shown beside the codes, as the caller read them
    std::vector<BookTable> tables;  // in the order of export_Tables(), every table, read or not
    // The line the about block opens with when a table stopped early
    // (export_BookWarning: "注意: ..."); empty when every table read was read to its end.
    std::string warning;
};

// ------------------------------------------------------------ rankings

constexpr std::size_t kBookMaxValues = 4;

struct BookRankingEntry {
    std::uint32_t place;     // 順位: competition ranking (1, 2, 2, 4)
    std::int32_t rikisiID;
    std::int32_t heyaID;
    std::int32_t rank;       // 番付 code
    const char* type;        // 型, the CSV's word ("tukiosi"); a format shows its Japanese name. Never null
    double values[kBookMaxValues];  // as BookRanking::valueTitles; integers held exactly
};

// What a ranking ranks a wrestler by, from the columns of its values (BookRanking::valueRoles).
enum BookRankedValue {
    kBookRankCount,    // the first value's column; values above 0 only
    kBookRankSum,      // the sum of the other values' columns (三賞); sums above 0 only
    kBookRankRatio,    // the first value's column (勝率), where a number, of wrestlers whose
                       // bouts (the second and third columns, summed) reach kBookRatioMinimumBouts
    kBookRankMeasure,  // the first value's column (身長, 引退年齢); every value
};

// Which wrestlers a ranking takes, by their 優勝回数.
enum BookRankedWrestlers {
    kBookRankEveryone,
    kBookRankUncrowned,  // no 優勝: 優勝回数 below kBookChampionMinimum
    kBookRankChampions,  // at least one 優勝: kBookChampionMinimum or more
};
constexpr std::int32_t kBookChampionMinimum = 1;

struct BookRanking {
    // 「優勝回数」「通算勝ち数」「勝率」「金星」「三賞」「在位数3」「在位数4」「在位数5」, or a
    // group's (「無冠の三賞」 ...)
    const char* title;
    std::string note;        // shown beside the title: export_RatioRuleNote() for 勝率, else ""
    std::size_t valueCount;  // the value columns after 「型」
    const char* valueTitles[kBookMaxValues];  // 勝率: 勝率, 勝ち数, 負け数; 三賞: 三賞, 殊勲賞, 敢闘賞, 技能賞
    ValueKind valueKinds[kBookMaxValues];     // kValueRatio for 勝率's first, else kValueInteger
    // By the first value, highest first (lowestFirst: lowest first), ties
    // by 力士ID ascending: every wrestler placed kBookRankingPlaces or
    // better, at most kBookRankingRows.
    std::vector<BookRankingEntry> entries;
    // Wrestlers not listed who tie with the last entry: 「ほか N 人が同順位」; 0: none.
    std::uint64_t moreTied;
    // The sentence a format shows instead of entries when there are none.
    const char* emptyLine = nullptr;
    // What it ranks by, for a format that ranks other rows alike (the
    // page's stable view): the column of each value (kRoleNone: a sum's
    // first), how they make the ranked value, whom it takes, which way.
    ColumnRole valueRoles[kBookMaxValues] = {};
    BookRankedValue ranked = kBookRankCount;
    BookRankedWrestlers wrestlers = kBookRankEveryone;
    bool lowestFirst = false;
};

// Rankings of a part of the wrestlers, after 歴代ランキング's own:
// 「無冠の記録」「優勝力士の体格」「優勝力士の引退年齢」.
struct BookRankingGroup {
    const char* title;
    const char* note;  // whom its rankings take, shown beside the title
    std::vector<BookRanking> rankings;
};

// ------------------------------------------------------------ stables

struct BookStable {
    std::int32_t heyaID;
    std::uint64_t wrestlers;      // 人数
    std::int64_t championships;   // 優勝回数, summed
    std::uint64_t champions;      // 優勝した力士: wrestlers with at least one
    std::int64_t goldStars;       // 金星, summed
    std::int64_t prizes;          // 三賞, 殊勲賞 + 敢闘賞 + 技能賞 summed
    double meanRatio;             // 平均勝率 over the wrestlers whose 勝率 is a number; NaN when none
    double meanRetireAge;         // 平均引退年齢
    bool hasBest;                 // false: no wrestler of it won, 最多優勝力士 is empty
    std::int32_t bestRikisiID;    // 最多優勝力士: the most 優勝, the lowest 力士ID on a tie
    std::vector<std::uint64_t> perType;  // wrestlers of each 型, as RecordsBook::types
};

// ------------------------------------------------------------ champions

struct BookScore {
    std::int32_t wins, losses;
    std::uint64_t count;
};

struct BookRankCount {
    std::int32_t rank;  // 番付 code
    std::uint64_t count;
};

struct BookDecade {
    std::int64_t firstYear;      // 年代: the decade's first year (1950 for 1950 to 1959)
    std::uint64_t tournaments;   // 場所数
    std::uint64_t perfect;       // 全勝優勝: champions with 0 losses
    double meanWins;             // 平均勝ち数
    std::vector<std::uint64_t> perRank;  // champions of each code in BookChampions::ranks
};

struct BookPerfect {
    std::int32_t year, month, wins, rank;
};

// A chart's value axis over the bulk of its points: from `min` to `max`,
// with `outside` points beyond it that the chart's note counts.
struct BookAxis {
    double min, max;
    std::uint64_t outside;
};

struct BookChampions {
    bool read;                        // 優勝力士 was read
    std::uint64_t tournaments;        // its rows
    std::vector<BookScore> scores;    // 成績別: most wins first, then fewest losses
    std::vector<BookRankCount> ranks; // 番付別: each code that won, lowest code first
    std::vector<BookDecade> decades;  // 年代別: earliest first
    std::vector<BookPerfect> perfect; // 全勝優勝: in the table's order
    // Rows past the distinct scores or decades (or perfect records) kept,
    // left out of that block; 0 but in a damaged file of absurd values.
    std::uint64_t scoresLeftOut, decadesLeftOut, perfectLeftOut;
    // The wins-per-decade chart's value axis (平均勝ち数), from the bulk of the wins.
    BookAxis meanWinsAxis;
};

// ------------------------------------------------------------ distributions

// Counts of values in bins of equal width over the bulk of the values:
// bin i holds values from first + i * width up to (not including)
// first + (i + 1) * width. The bins are also the range a chart of the
// values takes on that axis.
struct BookHistogram {
    const char* title;     // 「引退年齢」「勝率」「身長」「体重」
    ValueKind kind;        // kValueRatio: 勝率, bins in fractions
    std::uint64_t values;  // counted: 勝率 only where it is a number
    double first, width;
    std::vector<std::uint64_t> counts;  // empty when there are no values
    std::uint64_t below, above;         // values outside the bins
};

// Wrestlers counted by 身長 and 体重 together, in the bins of the two
// histograms: the cells of a chart of one against the other.
struct BookBodyGrid {
    // Bin (h, w) at h * weight.counts.size() + w; empty when either
    // histogram has no bins.
    std::vector<std::uint64_t> counts;
    // Wrestlers outside either histogram's bins, or past the distinct
    // (身長, 体重) pairs the book keeps (only a damaged file has as many).
    std::uint64_t outside;
};

struct BookTypeMean {
    const char* type;             // the CSV's word
    std::uint64_t wrestlers;      // 人数
    double meanRatio;             // 平均勝率 where it is a number; NaN when none
    double meanChampionships;     // 平均優勝回数; NaN when no wrestler
};

// ------------------------------------------------------------ the book

struct RecordsBook {
    BookAbout about;
    bool retiredRead;                      // 引退力士 was read: rankings, stables, distributions
    std::vector<const char*> types;        // the five 型 words, in the order of the techniques they group
    std::vector<BookRanking> rankings;     // 歴代ランキング, in the order of their titles above
    std::vector<BookRankingGroup> rankingGroups;  // after it, in the order of their titles above
    std::vector<BookStable> stables;       // by 優勝回数, then 人数, both highest first, then 部屋ID
    BookChampions champions;
    BookHistogram retireAge, ratio, height, weight;
    std::vector<BookTypeMean> typeMeans;   // as `types`
    BookBodyGrid body;                     // 身長 against 体重, binned as `height` and `weight`
};

struct BookState;  // what the pass keeps, inside records_book.cpp

// A book to fill; never null.
BookState* export_BookStart();
// The sink that hands each row to `format` and, once it took it, to the
// book. `format` must outlive the export.
RowSink export_BookSink(BookState& book, const RowSink& format);
// Notes how a table's export ended, as `outcome` says.
void export_BookTableEnded(BookState& book, const TableDescription& table, const ExportOutcome& outcome);
// Works out the results, with `about`'s slot, game, created, version and
// names as given, and frees the book.
RecordsBook export_BookFinish(BookState* book, const BookAbout& about);
// Frees a book without results.
void export_BookDiscard(BookState* book);
