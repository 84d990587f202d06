// strongest_sheet.cpp - 「歴代最強」 laid out as cells a reader's spreadsheet
// recomputes: a weight cell per measure, each measure's lowest and highest
// value over the 引退力士 sheet, every wrestler's score as one array formula
// over that sheet's columns, and the top block picked from those scores by
// LARGE, equal scores in the order of 力士ID. What the score is and its
// words come from export/strongest.h; each formula stores the numbers it
// comes to under the default weights, worked out there, for a viewer that
// does not recompute.
//
// The scores are one formula over whole columns, not one per wrestler: a
// row of the table of scores then holds its numbers alone, so that a large
// save's workbook grows by little more than two numbers a wrestler. Rows go
// down the sheet in order, as constant-memory mode needs.
#include "xlsx/workbook.h"

#include "export/book_words.h"
#include "export/strongest.h"
#include "i18n/i18n.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Rows of the left block (from 0): the title, the rules and how to change
// the weights, the weights with their scale, then the top block.
constexpr lxw_row_t kTitleRow = 0, kRulesRow = 1;
// The weights' columns, and the top block's.
enum : lxw_col_t { kMeasureCol, kWeightCol, kMinCol, kMaxCol, kFactorCol, kWhyCol };
enum : lxw_col_t { kPlaceCol, kWrestlerCol, kStableCol, kRankCol, kStanceCol, kScoreCol, kKeyCol };
// The table of scores, in the rows of 引退力士, far enough to the right that
// the rules' lines are read whole beside it: 力士ID, then the score.
constexpr lxw_col_t kTableIdCol = 16, kTableScoreCol = 17;
// Rows between two asks for memory, as the table sheets ask.
constexpr std::uint32_t kRowsPerAsk = 16;

// The sheet's cells as they are written, row after row.
struct Sheet {
    XlsxWorkbook* workbook;
    lxw_worksheet* sheet;
    bool written;
};

bool check(Sheet& at, lxw_error result) {
    if (at.written) at.written = xlsx_Check(*at.workbook, result);
    return at.written;
}

void text(Sheet& at, lxw_row_t row, lxw_col_t col, const std::string& value, lxw_format* format = nullptr) {
    if (at.written) check(at, worksheet_write_string(at.sheet, row, col, value.c_str(), format));
}

void number(Sheet& at, lxw_row_t row, lxw_col_t col, double value, lxw_format* format = nullptr) {
    if (at.written) check(at, worksheet_write_number(at.sheet, row, col, value, format));
}

void formula(Sheet& at, lxw_row_t row, lxw_col_t col, const std::string& value, double result,
             lxw_format* format = nullptr) {
    if (at.written) check(at, worksheet_write_formula_num(at.sheet, row, col, value.c_str(), format, result));
}

void formulaText(Sheet& at, lxw_row_t row, lxw_col_t col, const std::string& value, const char* result) {
    if (at.written) check(at, worksheet_write_formula_str(at.sheet, row, col, value.c_str(), nullptr, result));
}

// An array formula over rows first to last of one column; the rows after
// the first get their numbers as the sheet reaches them.
void arrayFormula(Sheet& at, lxw_row_t first, lxw_row_t last, lxw_col_t col, const std::string& value, double result,
                  lxw_format* format = nullptr) {
    if (at.written)
        check(at, worksheet_write_array_formula_num(at.sheet, first, col, last, col, value.c_str(), format, result));
}

// The parts one after another. (Not operator+: optimising, g++ 12 warns
// falsely (-Wrestrict) inside it for a literal before a string.)
std::string concat(std::initializer_list<std::string_view> parts) {
    std::string joined;
    for (std::string_view part : parts) joined.append(part);
    return joined;
}

// A column's letters, "$"-prefixed when absolute.
std::string columnName(lxw_col_t col, bool absolute) {
    char name[LXW_MAX_COL_NAME_LENGTH];
    lxw_col_to_name(name, col, absolute ? LXW_TRUE : LXW_FALSE);
    return name;
}

// A cell by its 0-based row and column, as a formula names it.
std::string cell(lxw_row_t row, lxw_col_t col, bool absolute = false) {
    return concat({columnName(col, absolute), absolute ? "$" : "", std::to_string(row + 1)});
}

// Another sheet's name as a formula names it: quoted, its quotes doubled.
std::string sheetPrefix(const char* title) {
    std::string prefix = "'";
    for (const char* c = title; *c != '\0'; ++c) prefix.append(*c == '\'' ? 2 : 1, *c);
    return prefix.append("'!");
}

// What the formulas refer to: the wrestlers' rows of 引退力士 and of the
// table of scores, and each measure's row of weights.
struct Layout {
    std::string retired;     // 「'引退力士'!」
    lxw_row_t lastRow;       // the wrestlers' last row, on both sheets (from 0)
    StrongestColumns columns;
    lxw_row_t measuresRow;   // the first measure's row
};

// A column of 引退力士 over the wrestlers' rows: 「'引退力士'!$J$2:$J$301」.
std::string retiredColumn(const Layout& layout, int column) {
    const auto col = static_cast<lxw_col_t>(column);
    return concat({layout.retired, cell(1, col, true), ":", cell(layout.lastRow, col, true)});
}

// A column of this sheet over the wrestlers' rows.
std::string ownColumn(const Layout& layout, lxw_col_t col) {
    return concat({cell(1, col, true), ":", cell(layout.lastRow, col, true)});
}

// Measure m's values over every wrestler, as an array: one column, or the sum of its parts (三賞).
std::string measureValues(const Layout& layout, std::size_t m) {
    std::string values;
    for (std::size_t p = 0; p < kStrongestMaxParts && layout.columns.parts[m][p] >= 0; ++p)
        values.append(p > 0 ? "+" : "").append(retiredColumn(layout, layout.columns.parts[m][p]));
    return values;
}

// 勝率's rule as an array of 1 and 0: a number, and the bouts it takes.
std::string ruled(const Layout& layout, std::size_t m) {
    const StrongestColumns& c = layout.columns;
    return concat({"ISNUMBER(", retiredColumn(layout, c.parts[m][0]), ")*(", retiredColumn(layout, c.wins), "+",
                   retiredColumn(layout, c.losses), ">=", std::to_string(kBookRatioMinimumBouts), ")"});
}

// The lowest or highest (`which`: "MIN", "MAX") of a measure's values; an
// array formula where they are a sum or ruled.
void writeBound(Sheet& at, const Layout& layout, std::size_t m, lxw_row_t row, lxw_col_t col, const char* which,
                double result, lxw_format* format) {
    const StrongestMeasure& measure = export_StrongestMeasures()[m];
    if (measure.ratio) {
        const std::string values = measureValues(layout, m);
        arrayFormula(at, row, row, col, concat({"=", which, "(IF(", ruled(layout, m), ",", values, "))"}), result, format);
    } else if (layout.columns.parts[m][1] >= 0) {
        arrayFormula(at, row, row, col, concat({"=", which, "(", measureValues(layout, m), ")"}), result, format);
    } else {
        formula(at, row, col, concat({"=", which, "(", measureValues(layout, m), ")"}), result, format);
    }
}

// Every wrestler's score: measure by measure, factor * (value - min), 0 on
// 勝率 for a wrestler outside its rule.
std::string scoresFormula(const Layout& layout) {
    std::string sum = "=";
    for (std::size_t m = 0; m < export_StrongestMeasures().size(); ++m) {
        const lxw_row_t row = static_cast<lxw_row_t>(layout.measuresRow + m);
        const std::string term = concat({cell(row, kFactorCol, true), "*(", measureValues(layout, m), "-",
                                         cell(row, kMinCol, true), ")"});
        if (m > 0) sum.append("+");
        if (export_StrongestMeasures()[m].ratio) sum.append(concat({"IF(", ruled(layout, m), ",", term, ",0)"}));
        else sum.append(term);
    }
    return sum;
}

struct Formats {
    lxw_format* title;   // the sheet's and the top block's titles
    lxw_format* weight;  // a weight, the cell a reader changes
    lxw_format* factor;
};

void writeMeasure(Sheet& at, const Layout& layout, const StrongestTable& table, std::size_t m, const Formats& formats,
                  const double* factors) {
    const StrongestMeasure& measure = export_StrongestMeasures()[m];
    const lxw_row_t row = static_cast<lxw_row_t>(layout.measuresRow + m);
    text(at, row, kMeasureCol, measure.title);
    number(at, row, kWeightCol, measure.weight, formats.weight);
    text(at, row, kWhyCol, measure.why);
    if (layout.lastRow == 0) return;
    lxw_format* value = measure.ratio ? at.workbook->ratio : nullptr;
    writeBound(at, layout, m, row, kMinCol, "MIN", table.range.min[m], value);
    writeBound(at, layout, m, row, kMaxCol, "MAX", table.range.max[m], value);
    const std::string low = cell(row, kMinCol), high = cell(row, kMaxCol);
    formula(at, row, kFactorCol,
            concat({"=IF(", high, ">", low, ",", cell(row, kWeightCol), "/(", high, "-", low, "),0)"}), factors[m],
            formats.factor);
}

// Row `k` of the top block (from 0), at sheet row `row`: the k-th highest
// score; the lowest key (力士ID, then row) among the wrestlers of that
// score, past the row above's when the two scores are equal; his place,
// and his ID, stable, rank and stance, from the key.
void writeTopRow(Sheet& at, const Layout& layout, const StrongestTable& table, std::size_t k, lxw_row_t row,
                 const StrongestEntry& entry) {
    const std::string scores = ownColumn(layout, kTableScoreCol), ids = ownColumn(layout, kTableIdCol);
    const std::string score = cell(row, kScoreCol), key = cell(row, kKeyCol);
    const std::string scale = std::to_string(static_cast<std::int64_t>(kStrongestKeyScale));
    formula(at, row, kScoreCol, concat({"=LARGE(", scores, ",", std::to_string(k + 1), ")"}), entry.score,
            at.workbook->ratio);
    const std::string keys = concat({ids, "*", scale, "+ROW(", ids, ")-1"});
    const double keyValue = export_StrongestKey(table, entry.row);
    if (k == 0) {
        number(at, row, kPlaceCol, 1);
        arrayFormula(at, row, row, kKeyCol, concat({"=MIN(IF(", scores, "=", score, ",", keys, "))"}), keyValue);
    } else {
        const std::string above = cell(row - 1, kScoreCol);
        formula(at, row, kPlaceCol,
                concat({"=IF(", score, "=", above, ",", cell(row - 1, kPlaceCol), ",", std::to_string(k + 1), ")"}),
                entry.place);
        arrayFormula(at, row, row, kKeyCol,
                     concat({"=MIN(IF(", scores, "=", score, ",IF(", keys, ">IF(", score, "=", above, ",",
                             cell(row - 1, kKeyCol), ",-1E+300),", keys, ")))"}),
                     keyValue);
    }
    const StrongestWrestler& w = table.wrestlers[entry.row];
    const std::string wrestler = concat({"INT(", key, "/", scale, ")"});
    formula(at, row, kWrestlerCol, concat({"=", wrestler}), w.wrestler);
    // The rest from 引退力士, by the wrestler's row there.
    const auto fromRetired = [&](int column) {
        return concat({"=INDEX(", retiredColumn(layout, column), ",", key, "-", wrestler, "*", scale, ")"});
    };
    formula(at, row, kStableCol, fromRetired(layout.columns.stable), w.stable);
    formula(at, row, kRankCol, fromRetired(layout.columns.rank), w.rank);
    formulaText(at, row, kStanceCol, fromRetired(layout.columns.stance), w.stance);
}

bool widths(Sheet& at) {
    return check(at, worksheet_set_column(at.sheet, kPlaceCol, kPlaceCol, 10, nullptr)) &&
           check(at, worksheet_set_column(at.sheet, kWrestlerCol, kScoreCol, 11, nullptr)) &&
           check(at, worksheet_set_column(at.sheet, kKeyCol, kKeyCol, 14, nullptr)) &&
           check(at, worksheet_set_column(at.sheet, kTableIdCol, kTableScoreCol, 12, nullptr));
}

const XlsxSheet* retiredSheet(const XlsxWorkbook& workbook) {
    for (const XlsxSheet& sheet : workbook.sheets)
        if (sheet.table->subject == kRowsRetiredWrestlers) return &sheet;
    return nullptr;
}

}  // namespace

bool xlsx_AddStrongestSheet(XlsxWorkbook& workbook) {
    const XlsxSheet* retired = retiredSheet(workbook);
    StrongestTable& table = workbook.strongest;
    if (retired == nullptr) return true;
    if (!table.planned) {
        // A role the table lacks is a fault of this program: no sheet of some other column.
        if (workbook.fault.empty())
            workbook.fault = i18n_Format(_("the table %s has no column %s"),
                                         {retired->table->name, export_RoleName(table.missing)});
        return false;
    }
    Formats formats{workbook_add_format(workbook.book), workbook_add_format(workbook.book),
                    workbook_add_format(workbook.book)};
    if (!xlsx_Made(workbook, formats.title) || !xlsx_Made(workbook, formats.weight) ||
        !xlsx_Made(workbook, formats.factor))
        return false;
    format_set_bold(formats.title);
    format_set_font_size(formats.title, 12);
    format_set_bg_color(formats.weight, 0xFFF2CC);
    format_set_border(formats.weight, LXW_BORDER_THIN);
    format_set_num_format(formats.factor, "0.0000");
    lxw_worksheet* sheet = xlsx_SheetRoom(workbook) ? workbook_add_worksheet(workbook.book, kStrongestTitle) : nullptr;
    if (!xlsx_Made(workbook, sheet)) return false;
    Sheet at{&workbook, sheet, true};

    const std::vector<std::string> rules = export_StrongestRules();
    const lxw_row_t howRow = static_cast<lxw_row_t>(kRulesRow + rules.size());
    const lxw_row_t headingsRow = howRow + 2, measuresRow = headingsRow + 1;
    const std::size_t measureCount = export_StrongestMeasures().size();
    const lxw_row_t topTitleRow = static_cast<lxw_row_t>(measuresRow + measureCount + 1);
    const lxw_row_t topRow = topTitleRow + 2;
    const auto wrestlers = static_cast<lxw_row_t>(table.wrestlers.size());
    const Layout layout{sheetPrefix(retired->table->title), wrestlers, table.columns, measuresRow};

    const std::vector<double> weights = export_StrongestDefaultWeights();
    double factors[kStrongestMeasureCount];
    export_StrongestFactors(table.range, weights, factors);
    const std::vector<double> scores = export_StrongestScores(table, weights);
    const std::vector<StrongestEntry> top = export_StrongestTop(table, scores, kStrongestRows);

    const lxw_row_t lastLeft = topRow + static_cast<lxw_row_t>(std::max<std::size_t>(top.size(), 1));
    const lxw_row_t lastRow = std::max(lastLeft, wrestlers);
    for (lxw_row_t row = 0; row <= lastRow && at.written; ++row) {
        if (row % kRowsPerAsk == 0 && !xlsx_Room(workbook)) return false;
        if (row == kTitleRow) text(at, row, kMeasureCol, kStrongestTitle, formats.title);
        if (row >= kRulesRow && row < howRow) text(at, row, kMeasureCol, rules[row - kRulesRow]);
        if (row == howRow) text(at, row, kMeasureCol, kStrongestWorkbookHow);
        if (row == headingsRow) {
            const char* titles[] = {kStrongestMeasureTitle, kStrongestWeightTitle, kStrongestMinimumTitle,
                                    kStrongestMaximumTitle, kStrongestFactorTitle, kStrongestWhyTitle};
            for (lxw_col_t col = 0; col < std::size(titles); ++col) text(at, row, col, titles[col], workbook.header);
        }
        if (row >= measuresRow && row < measuresRow + measureCount)
            writeMeasure(at, layout, table, row - measuresRow, formats, factors);
        if (row == topTitleRow) text(at, row, kMeasureCol, export_StrongestTopTitle(), formats.title);
        if (row == topTitleRow + 1) {
            for (lxw_col_t col = 0; col < std::size(kBookRankingColumns); ++col)
                text(at, row, col, kBookRankingColumns[col], workbook.header);
            text(at, row, kScoreCol, kStrongestScoreTitle, workbook.header);
            text(at, row, kKeyCol, export_StrongestKeyTitle(), workbook.header);
        }
        if (row >= topRow && row - topRow < top.size()) writeTopRow(at, layout, table, row - topRow, row, top[row - topRow]);
        if (row == topRow && top.empty()) text(at, row, kMeasureCol, kStrongestNobody);
        if (wrestlers == 0) continue;
        // The table of scores: its two array formulas in its first row, their numbers in every row.
        if (row == 0) {
            text(at, row, kTableIdCol, kBookRankingColumns[1], workbook.header);
            text(at, row, kTableScoreCol, kStrongestScoreTitle, workbook.header);
        } else if (row == 1) {
            arrayFormula(at, 1, wrestlers, kTableIdCol,
                         concat({"=", retiredColumn(layout, layout.columns.wrestler)}), table.wrestlers[0].wrestler);
            arrayFormula(at, 1, wrestlers, kTableScoreCol, scoresFormula(layout), scores[0], workbook.ratio);
        } else if (row <= wrestlers) {
            number(at, row, kTableIdCol, table.wrestlers[row - 1].wrestler);
            number(at, row, kTableScoreCol, scores[row - 1], workbook.ratio);
        }
    }
    // Printed: the weights and the top block, the rules' lines whole.
    const bool done = at.written && widths(at) &&
                      check(at, worksheet_print_area(sheet, 0, 0, lastLeft, static_cast<lxw_col_t>(kTableIdCol - 1)));
    if (done) worksheet_fit_to_pages(sheet, 1, 0);
    // Its memory back before the workbook's close, which needs the most.
    table.wrestlers = std::vector<StrongestWrestler>();
    return done;
}
