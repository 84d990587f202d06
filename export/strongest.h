// strongest.h - 「歴代最強」: one score per retired wrestler that the
// player weighs. Each measure (優勝回数, 通算勝ち数, 勝率, 金星, 三賞, 在位数3
// to 5) is scaled to 0-1 over the slot's wrestlers, its lowest value 0 and
// its highest 1 (all 0 when every wrestler has the same), and the score is
// the sum of the scaled measures times their weights. 勝率 is scaled over
// the wrestlers with kBookRatioMinimumBouts bouts or more; a wrestler under
// it scores 0 on 勝率. Equal scores share a place and are listed by 力士ID.
//
// The measures, their default weights and the words that explain them are
// here once: the workbook's sheet lays them out as cells and formulas, the
// page as sliders and its script. The arithmetic below is the one the
// sheet's formulas and the page's script do, in the same order, so each
// format's numbers agree with what its reader recomputes:
//   factor = weight / (max - min), or 0 when max == min;
//   score  = the sum, measure by measure in order, of factor * (value - min)
//            (0 for a measure a wrestler is not counted on).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "export/records_book.h"
#include "export/tables.h"
#include "export/tee_sink.h"

constexpr const char* kStrongestTitle = "歴代最強";
constexpr const char* kStrongestScoreTitle = "得点";
constexpr const char* kStrongestWeightTitle = "重み";
constexpr const char* kStrongestWhyTitle = "この重みの理由";
constexpr const char* kStrongestMeasureTitle = "指標";
// The top block lists this many wrestlers, or all of them when fewer.
constexpr std::size_t kStrongestRows = 50;
// The top block's title: 「得点の上位 50 人」.
std::string export_StrongestTopTitle();
// A weight's slider in the page goes from 0 to this, in whole steps; a
// workbook's cell takes any number.
constexpr int kStrongestWeightMax = 10;

constexpr std::size_t kStrongestMeasureCount = 8;
constexpr std::size_t kStrongestMaxParts = 3;

struct StrongestMeasure {
    const char* title;                      // 「優勝回数」, as 歴代ランキング titles its block
    ColumnRole parts[kStrongestMaxParts];   // the columns summed into the value; kRoleNone past the last
    bool ratio;                             // 勝率: counted only with kBookRatioMinimumBouts bouts
    double weight;                          // the default weight
    const char* why;                        // one line of Japanese: why that weight
};

// The measures, in the order of 歴代ランキング's blocks.
std::span<const StrongestMeasure> export_StrongestMeasures();

// The lines that explain the score, for every format alike, then the one
// that says how a reader changes the weights in the workbook or the page.
std::vector<std::string> export_StrongestRules();
constexpr const char* kStrongestWorkbookHow =
    "重みのセルを書き換えると、Excel や LibreOffice が得点と上位の表を計算し直します。"
    "係数は 重み ÷ (最大 − 最小) です。右の列は力士ごとの得点で、行は引退力士のシートと同じ順です。";
constexpr const char* kStrongestPageHow = "スライダーで重みを変えると、上位の表がその場で計算し直されます。";
// The page's line for a reader without script, which computes the score.
constexpr const char* kStrongestNoScript = "得点はページのスクリプトが計算します。スクリプトが無効のときは表示されません。";
// The workbook's titles of its own computed cells.
constexpr const char* kStrongestMinimumTitle = "最小";
constexpr const char* kStrongestMaximumTitle = "最大";
constexpr const char* kStrongestFactorTitle = "係数";
// The title of the top block's column its formulas find each wrestler by:
// his 力士ID times kStrongestKeyScale plus his row among the wrestlers, the
// order of equal scores.
std::string export_StrongestKeyTitle();
constexpr const char* kStrongestNobody = "該当する力士はいません";
// The page's words of its own: without the table, and the button that sets
// every slider back to its default.
constexpr const char* kStrongestNoTable = "引退力士の表を書き出していないので、得点はありません。";
constexpr const char* kStrongestResetTitle = "初期値に戻す";
// What the workbook's dictionary sheet says the sheet holds.
std::string export_StrongestSheetGuide();

// Where a table's row holds what the score takes, by column role.
struct StrongestColumns {
    int wrestler, stable, rank, stance;
    int parts[kStrongestMeasureCount][kStrongestMaxParts];  // -1 past a measure's last part
    int wins, losses;                                       // the bouts of 勝率's rule
};

// The columns of `columns` the score takes; false when one is missing,
// with the role it lacks in `missing`.
bool export_StrongestColumnsOf(std::span<const ColumnDescription> columns, StrongestColumns& found,
                               ColumnRole& missing);

// A wrestler's measures as the score takes them.
struct StrongestValues {
    double values[kStrongestMeasureCount];
    bool counted[kStrongestMeasureCount];  // false: 勝率 under the rule, or no number
};

// His values from his row: a sum of the parts, or 勝率 counted under its
// rule, its bouts summed without wrapping, as a reader's spreadsheet sums them.
StrongestValues export_StrongestValuesOf(const StrongestColumns& columns, std::span<const CellValue> cells);

// Each measure's lowest and highest value over the wrestlers counted on it;
// 0 and 0 for a measure none is counted on.
struct StrongestRange {
    double min[kStrongestMeasureCount] = {};
    double max[kStrongestMeasureCount] = {};
    bool seen[kStrongestMeasureCount] = {};
};

// Widens each measure's range by a wrestler counted on it.
void export_StrongestWiden(StrongestRange& range, const StrongestValues& values);
// weight / (max - min) per measure, 0 where max == min.
void export_StrongestFactors(const StrongestRange& range, std::span<const double> weights,
                             double factors[kStrongestMeasureCount]);
// His score: the sum, in the measures' order, of factor * (value - min).
double export_StrongestScore(const StrongestRange& range, const double factors[kStrongestMeasureCount],
                             const StrongestValues& values);

// One wrestler of the table, as the workbook keeps him until its close.
struct StrongestWrestler {
    StrongestValues values;
    const char* stance;  // 型 as the table shows it (its Japanese name)
    std::int32_t wrestler, stable, rank;
};

// The wrestlers of the one table of retired wrestlers that an output took,
// gathered as its rows go by.
struct StrongestTable {
    bool planned = false;  // a table of retired wrestlers began and has every column
    bool active = false;   // its rows are going by now
    ColumnRole missing = kRoleNone;  // the role it lacks, when it began without one
    StrongestColumns columns{};
    std::vector<StrongestWrestler> wrestlers;
    StrongestRange range;
};

// The watcher that fills `table` from the rows of a table of retired
// wrestlers; `table` must outlive the export.
RowWatcher export_StrongestWatcher(StrongestTable& table);

// Every wrestler's score under `weights`, in the table's order.
std::vector<double> export_StrongestScores(const StrongestTable& table, std::span<const double> weights);

// One wrestler of the top block: his row (from 0), score and place
// (competition ranking, 1, 2, 2, 4: equal scores share the place of the
// first).
struct StrongestEntry {
    std::uint32_t row;
    double score;
    std::uint32_t place;
};

// The wrestlers in the order of `scores` (export_StrongestScores'):
// highest score first, equal scores by 力士ID, then by row; at most `count`.
std::vector<StrongestEntry> export_StrongestTop(const StrongestTable& table, std::span<const double> scores,
                                                std::size_t count);
// Twice the rows a sheet holds: a key's row stays under half of it, so
// that a reader's spreadsheet, rounding to 15 digits, takes the ID back
// whole with INT(key / scale).
constexpr double kStrongestKeyScale = 2097152;
// The order of equal scores as one number, exact in a double: 力士ID *
// kStrongestKeyScale + the row among the wrestlers (from 1).
double export_StrongestKey(const StrongestTable& table, std::uint32_t row);
// The default weights, in the measures' order.
std::vector<double> export_StrongestDefaultWeights();
