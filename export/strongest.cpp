// strongest.cpp - 歴代最強's measures and words, the wrestlers gathered as
// a table's rows go by, and the score in the arithmetic the workbook's
// formulas and the page's script repeat.
#include "export/strongest.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

namespace {

// The 勝率 line names the rule's number in words.
static_assert(kBookRatioMinimumBouts == 300, "the words of 勝率's rule below say 300");

// A measure's position here is its index m everywhere else: in the columns' parts, the values, the
// range, the factors and the weights. Moving a line therefore moves its weight too, and changes
// the order in which the score is summed.
constexpr StrongestMeasure kMeasures[] = {
    {"優勝回数", {kRoleChampionships}, false, 5, "優勝は場所の頂点で、強さをいちばん直接に示すので最も重く"},
    {"通算勝ち数", {kRoleWins}, false, 2, "長く勝ち続けた実績で、強さと息の長さをともに表すので"},
    {"勝率", {kRoleWinRatio}, true, 2, "一番ごとの強さを表す。取組の少ない力士に偏らないよう 300 番以上だけ"},
    {"金星", {kRoleGoldStars}, false, 1, "横綱を倒した証だが、平幕のときにしか付かないので軽く"},
    {"三賞", {kRoleOutstandingPrize, kRoleFightingSpiritPrize, kRoleTechniquePrize}, false, 1,
     "関脇以下での活躍の印で、大関・横綱になると受けられないので軽く"},
    {"在位数3", {kRoleTenure3}, false, 1, "番付コード3の地位にいた場所数。その地位を長く保った証として"},
    {"在位数4", {kRoleTenure4}, false, 1, "番付コード4の地位にいた場所数。その地位を長く保った証として"},
    {"在位数5", {kRoleTenure5}, false, 1, "番付コード5の地位にいた場所数。その地位を長く保った証として"},
};
// The array takes its size from the lines above while every loop runs to the constant; were they
// to differ, a loop would read past the end or leave a measure out.
static_assert(std::size(kMeasures) == kStrongestMeasureCount);

// The cast is right only because export_StrongestWatcher puts a StrongestTable's address in the
// context.
StrongestTable& tableOf(void* context) {
    return *static_cast<StrongestTable*>(context);
}

// Only a table of retired wrestlers is gathered, and only one with every
// column the score takes; the workbook says which it lacks.
void beginTable(void* context, const TableDescription& table) {
    StrongestTable& strongest = tableOf(context);
    // Cleared before the subject is looked at, so the rows of any other table are passed over by
    // takeRow.
    strongest.active = false;
    if (table.subject != kRowsRetiredWrestlers) return;
    strongest.planned = export_StrongestColumnsOf(table.columns, strongest.columns, strongest.missing);
    strongest.active = strongest.planned;
    // A further table of retired wrestlers starts over, so no range spans two tables. A table of
    // another subject returned above and leaves what was gathered in place.
    strongest.wrestlers.clear();
    strongest.range = StrongestRange{};
}

// A wrestler kept for the close, where a format writes every score: his
// measures widen their ranges as he comes.
void takeRow(void* context, std::span<const CellValue> cells) {
    StrongestTable& strongest = tableOf(context);
    if (!strongest.active) return;
    const StrongestColumns& c = strongest.columns;
    const auto at = [cells](int column) { return cells[static_cast<std::size_t>(column)]; };
    // Filled by position: the last three are all integers, so a swap among them would compile and
    // go unnoticed.
    const StrongestWrestler wrestler{export_StrongestValuesOf(c, cells), export_ShownText(at(c.stance)),
                                     at(c.wrestler).integer, at(c.stable).integer, at(c.rank).integer};
    strongest.wrestlers.push_back(wrestler);
    export_StrongestWiden(strongest.range, wrestler.values);
}

// Rows of a later table are none of the score's.
void finishTable(void* context) {
    // Only the gathering ends; planned, the wrestlers and their range stay to be scored
    // afterwards.
    tableOf(context).active = false;
}

}  // namespace

// The span views an array of static storage, so it stays valid for the whole run.
std::span<const StrongestMeasure> export_StrongestMeasures() {
    return kMeasures;
}

std::string export_StrongestTopTitle() {
    return "得点の上位 " + std::to_string(kStrongestRows) + " 人";
}

std::string export_StrongestKeyTitle() {
    // The scale is a double, which std::to_string would print with six decimals; the cast gives
    // 2097152.
    return "同点の順（力士ID×" + std::to_string(static_cast<std::int64_t>(kStrongestKeyScale)) + "＋行）";
}

std::string export_StrongestSheetGuide() {
    return "重みを書き換えられる総合得点: 優勝回数・通算勝ち数・勝率・金星・三賞・在位数をそれぞれ 0〜1 にそろえ、"
           "重みを掛けて足したものと、その上位 " + std::to_string(kStrongestRows) +
           " 人。重みを変えると Excel と LibreOffice が計算し直します";
}

std::vector<std::string> export_StrongestRules() {
    const std::string bouts = std::to_string(kBookRatioMinimumBouts);
    return {
        "各指標を、この保存スロットの力士のなかで最小の値を 0、最大の値を 1 にそろえ（全員が同じ値なら全員 0）、"
        "重みを掛けて足したものが得点です。三賞は殊勲賞・敢闘賞・技能賞の合計です。",
        "勝率は勝ち数と負け数の合計が " + bouts + " 番以上の力士だけでそろえ、" + bouts +
            " 番未満の力士の勝率は 0 とします。",
        "得点が同じ力士は同じ順位とし、力士IDの小さい順に並べます。",
    };
}

bool export_StrongestColumnsOf(std::span<const ColumnDescription> columns, StrongestColumns& found,
                               ColumnRole& missing) {
    bool all = true;
    // Notes only the first role not found but goes on looking up the others, so every field of
    // `found` is set, to a negative number where the column is absent.
    const auto at = [&](ColumnRole role) {
        const int column = export_RoleColumn(columns, role);
        if (column < 0 && all) {
            all = false;
            missing = role;
        }
        return column;
    };
    found.wrestler = at(kRoleWrestler);
    found.stable = at(kRoleStable);
    found.rank = at(kRoleRank);
    found.stance = at(kRoleStance);
    found.wins = at(kRoleWins);
    found.losses = at(kRoleLosses);
    for (std::size_t m = 0; m < kStrongestMeasureCount; ++m) {
        for (std::size_t p = 0; p < kStrongestMaxParts; ++p) {
            const ColumnRole role = kMeasures[m].parts[p];
            // An unused part is no missing column, so it skips the lookup: 三賞 gets three columns,
            // 優勝回数 one and then -1 twice.
            found.parts[m][p] = role == kRoleNone ? -1 : at(role);
        }
    }
    if (all) missing = kRoleNone;
    return all;
}

// Needs columns that export_StrongestColumnsOf answered true for: a negative wins, losses or 勝率
// column would index outside the row, and a negative part would silently end a sum early.
StrongestValues export_StrongestValuesOf(const StrongestColumns& columns, std::span<const CellValue> cells) {
    StrongestValues values{};
    const auto integer = [cells](int column) { return std::int64_t{cells[static_cast<std::size_t>(column)].integer}; };
    for (std::size_t m = 0; m < kStrongestMeasureCount; ++m) {
        const int* parts = columns.parts[m];
        if (kMeasures[m].ratio) {
            // The bouts summed as a reader's spreadsheet sums them, without wrapping.
            const double ratio = cells[static_cast<std::size_t>(parts[0])].ratio;
            const std::int64_t bouts = integer(columns.wins) + integer(columns.losses);
            // 180 wins and 119 losses make 299 bouts and are not counted; one more loss makes 300
            // and they are.
            values.counted[m] = std::isfinite(ratio) && bouts >= kBookRatioMinimumBouts;
            values.values[m] = values.counted[m] ? ratio : 0;
            continue;
        }
        std::int64_t sum = 0;
        // Stops at the first -1, so a measure's parts must be listed without a gap.
        for (std::size_t p = 0; p < kStrongestMaxParts && parts[p] >= 0; ++p) sum += integer(parts[p]);
        values.values[m] = static_cast<double>(sum);
        values.counted[m] = true;
    }
    return values;
}

void export_StrongestWiden(StrongestRange& range, const StrongestValues& values) {
    for (std::size_t m = 0; m < kStrongestMeasureCount; ++m) {
        if (!values.counted[m]) continue;
        const double value = values.values[m];
        // `seen` tells a first value from the initial 0. Values 3, 7 and 5 give 3 to 7; without it
        // the minimum would stay 0.
        range.min[m] = range.seen[m] ? std::min(range.min[m], value) : value;
        range.max[m] = range.seen[m] ? std::max(range.max[m], value) : value;
        range.seen[m] = true;
    }
}

void export_StrongestFactors(const StrongestRange& range, std::span<const double> weights,
                             double factors[kStrongestMeasureCount]) {
    for (std::size_t m = 0; m < kStrongestMeasureCount; ++m) {
        const double weight = m < weights.size() ? weights[m] : 0;
        // The test also covers a measure nobody is counted on, whose range is still 0 to 0, and
        // keeps the division from being by zero. Weight 5 over a range of 0 to 40 gives 0.125, so
        // a value of 10 adds 1.25.
        factors[m] = range.max[m] > range.min[m] ? weight / (range.max[m] - range.min[m]) : 0;
    }
}

double export_StrongestScore(const StrongestRange& range, const double factors[kStrongestMeasureCount],
                             const StrongestValues& values) {
    double score = 0;
    for (std::size_t m = 0; m < kStrongestMeasureCount; ++m) {
        // An uncounted value is stored as 0, below the minimum, and would take points away: with
        // weight 2 and a range of 0.4 to 0.8 the factor is 5 and the term would be -2.
        if (values.counted[m]) score += factors[m] * (values.values[m] - range.min[m]);
    }
    return score;
}

// Call it once the last row is in: each wrestler widens the range, which changes everyone's
// factors.
std::vector<double> export_StrongestScores(const StrongestTable& table, std::span<const double> weights) {
    double factors[kStrongestMeasureCount];
    export_StrongestFactors(table.range, weights, factors);
    std::vector<double> scores;
    scores.reserve(table.wrestlers.size());
    for (const StrongestWrestler& wrestler : table.wrestlers)
        scores.push_back(export_StrongestScore(table.range, factors, wrestler.values));
    return scores;
}

RowWatcher export_StrongestWatcher(StrongestTable& table) {
    return RowWatcher{.context = &table, .begin = beginTable, .row = takeRow, .finish = finishTable};
}

// `scores` must hold one score per wrestler, in the table's order, as both are read by the same
// row number.
std::vector<StrongestEntry> export_StrongestTop(const StrongestTable& table, std::span<const double> scores,
                                                std::size_t count) {
    std::vector<std::uint32_t> rows(table.wrestlers.size());
    std::iota(rows.begin(), rows.end(), 0u);
    const auto first = rows.begin() + static_cast<std::ptrdiff_t>(std::min(count, rows.size()));
    // Only the listed head is put in order. std::partial_sort is not stable, so the row number
    // settles what score and ID leave equal.
    std::partial_sort(rows.begin(), first, rows.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (scores[a] != scores[b]) return scores[a] > scores[b];
        const std::int32_t x = table.wrestlers[a].wrestler, y = table.wrestlers[b].wrestler;
        return x != y ? x < y : a < b;
    });
    std::vector<StrongestEntry> top;
    for (auto row = rows.begin(); row != first; ++row) {
        const double score = scores[*row];
        const bool tied = !top.empty() && top.back().score == score;
        // The size counts tied entries too, so the place after a tie skips ahead: scores 9, 7, 7,
        // 4 get 1, 2, 2, 4.
        const std::uint32_t place = tied ? top.back().place : static_cast<std::uint32_t>(top.size() + 1);
        top.push_back(StrongestEntry{*row, score, place});
    }
    return top;
}

// A smaller key comes first, as in export_StrongestTop's ties. ID 12 at row 3 (from 0) gives 12 *
// 2097152 + 4 = 25165828.
double export_StrongestKey(const StrongestTable& table, std::uint32_t row) {
    // |力士ID| <= 2^31 and rows < 2^20: the sum stays within 2^53, exact.
    return static_cast<double>(table.wrestlers[row].wrestler) * kStrongestKeyScale + static_cast<double>(row + 1);
}

std::vector<double> export_StrongestDefaultWeights() {
    std::vector<double> weights;
    for (const StrongestMeasure& measure : kMeasures) weights.push_back(measure.weight);
    return weights;
}
