// guide_sheets.cpp - the sheets that explain the tables: "列の説明", every
// column of every table, and "グラフ", the charts a player looks at first.
#include "xlsx/workbook.h"
#include "xlsx/library_internals.h"

#include "export/derive.h"
#include "i18n/i18n.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The first sheet written whose rows stand for `subject`, or null when
// none was asked for or written.
const XlsxSheet* findSheet(const XlsxWorkbook& workbook, RowSubject subject) {
    for (const XlsxSheet& sheet : workbook.sheets) {
        if (sheet.table->subject == subject) return &sheet;
    }
    return nullptr;
}

// The position of the column named `name` in `table`. A name the table
// lacks is a fault of this program: the workbook fails, naming it, rather
// than draw some other column.
bool columnOf(XlsxWorkbook& workbook, const TableDescription& table, const char* name, lxw_col_t& column) {
    const int found = export_ColumnIndex(table.columns, name);
    if (found >= 0) {
        column = static_cast<lxw_col_t>(found);
        return true;
    }
    if (workbook.fault.empty())
        workbook.fault = i18n_Format(_("the table %s has no column %s"), {table.name, name});
    return false;
}

const char* kindName(ValueKind kind) {
    switch (kind) {
        case kValueInteger: return "整数";
        case kValueRatio: return "小数（小数点以下3桁で表示）";
        case kValueText: return "文字列";
    }
    return "";
}

// Places a chart with its top left at (row, col), scaled from the default 480 x 288 pixels.
bool place(XlsxWorkbook& workbook, lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, lxw_chart* chart,
           double xScale) {
    lxw_chart_options options{};
    options.x_scale = xScale;
    options.y_scale = 1.25;
    return xlsx_Check(workbook, worksheet_insert_chart_opt(sheet, row, col, chart, &options));
}

// A chart of `type` with one series; false when either could not be made.
bool addChart(XlsxWorkbook& workbook, std::uint8_t type, lxw_chart*& chart, lxw_chart_series*& series) {
    chart = workbook_add_chart(workbook.book, type);
    if (!xlsx_Made(workbook, chart)) return false;
    series = chart_add_series(chart, nullptr, nullptr);
    return xlsx_Made(workbook, series);
}

void name(lxw_chart* chart, const char* title, const char* xAxis, const char* yAxis) {
    chart_title_set_name(chart, title);
    chart_axis_set_name(chart->x_axis, xAxis);
    chart_axis_set_name(chart->y_axis, yAxis);
    chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
}

// The last row of a sheet's data, or the first data row when it has none
// (a chart of an empty range draws empty).
lxw_row_t lastRow(const XlsxSheet& sheet) {
    return sheet.rows > 0 ? sheet.rows : 1;
}

// An axis that starts a little below the smallest value, so a cloud of
// heights around 180 is not squeezed against zero; the largest is left to
// the reader, which fits it, damaged values and all.
void startAxisNearMinimum(lxw_chart_axis* axis, const ColumnStats& column) {
    if (!(column.min <= column.max) || column.min <= 10) return;
    chart_axis_set_min(axis, std::floor(column.min / 10) * 10 - 10);
}

// The champions' wins, tournament by tournament, against the year.
bool addWinsChart(XlsxWorkbook& workbook, lxw_worksheet* sheet, const XlsxSheet& champions) {
    const TableDescription& table = *champions.table;
    lxw_col_t year = 0, win = 0;
    if (!columnOf(workbook, table, "year", year) || !columnOf(workbook, table, "win", win)) return false;
    lxw_chart* chart = nullptr;
    lxw_chart_series* series = nullptr;
    if (!addChart(workbook, LXW_CHART_LINE, chart, series)) return false;
    // Each point named by its tournament, year and month, from the hidden
    // sheet; text, which libxlsxwriter cannot see in constant-memory mode.
    if (champions.tournaments != nullptr) {
        chart_series_set_categories(series, kTournamentSheet, 1, 0, lastRow(champions), 0);
        xlsx_SetTextCategories(series);
    } else {
        chart_series_set_categories(series, table.title, 1, year, lastRow(champions), year);
    }
    chart_series_set_values(series, table.title, 1, win, lastRow(champions), win);
    chart_series_set_name(series, table.columns[win].title);
    name(chart, "優勝力士の勝ち数（場所ごと）", champions.tournaments != nullptr ? "場所" : table.columns[year].title,
         table.columns[win].title);
    // One label per year for up to twenty years, else every second, third... year.
    const ColumnStats& years = champions.columns[year];
    const std::uint32_t perYear = years.runs > 0 ? (champions.rows + years.runs / 2) / years.runs : 1;
    const std::uint32_t everyYears = (years.runs + 19) / 20;
    chart_axis_set_interval_unit(chart->x_axis,
                                 static_cast<std::uint16_t>(std::clamp(perYear * everyYears, 1u, 65535u)));
    return place(workbook, sheet, 1, 3, chart, 2.4);
}

// How many retired wrestlers there are of each stance, from a small table
// of counts beside the chart: each count a COUNTIF over the sheet, with
// the number it comes to stored as well.
bool addStanceChart(XlsxWorkbook& workbook, lxw_worksheet* sheet, const XlsxSheet& retired) {
    const TableDescription& table = *retired.table;
    lxw_col_t type = 0;
    if (!columnOf(workbook, table, "type", type)) return false;
    bool written = xlsx_Check(workbook, worksheet_write_string(sheet, 0, 0, table.columns[type].title, workbook.header)) &&
                   xlsx_Check(workbook, worksheet_write_string(sheet, 0, 1, "人数", workbook.header));
    char range[64];
    lxw_rowcol_to_range_abs(range, 1, type, lastRow(retired), type);
    // append, not operator+: optimising, g++ 12 warns falsely (-Wrestrict) inside that operator.
    const std::string column = std::string("'").append(table.title).append("'!").append(range);
    lxw_row_t row = 1;
    for (const StanceGroup& stance : export_StanceGroups()) {
        if (!written) return false;
        std::uint32_t count = 0;
        for (const TextTally& seen : retired.columns[type].tally)
            if (seen.text == stance.name) count = seen.count;
        char cell[16];
        lxw_rowcol_to_cell(cell, row, 0);
        const std::string formula = std::string("=COUNTIF(").append(column).append(",").append(cell).append(")");
        written = xlsx_Check(workbook, worksheet_write_string(sheet, row, 0, stance.title, nullptr)) &&
                  xlsx_Check(workbook, worksheet_write_formula_num(sheet, row, 1, formula.c_str(), nullptr, count));
        ++row;
    }
    lxw_chart* chart = nullptr;
    lxw_chart_series* series = nullptr;
    if (!written || !xlsx_Check(workbook, worksheet_set_column(sheet, 0, 1, 12, nullptr)) ||
        !addChart(workbook, LXW_CHART_COLUMN, chart, series))
        return false;
    chart_series_set_categories(series, "グラフ", 1, 0, row - 1, 0);
    // The labels are text. libxlsxwriter learns that from the cells, which
    // constant-memory mode has already written away, and would refer to
    // them as numbers; a reader then labels the bars 1 to 5.
    xlsx_SetTextCategories(series);
    chart_series_set_values(series, "グラフ", 1, 1, row - 1, 1);
    chart_series_set_name(series, "人数");
    name(chart, "型ごとの引退力士の人数", table.columns[type].title, "人数");
    return place(workbook, sheet, 22, 3, chart, 1.2);
}

// Height against weight of every retired wrestler.
bool addBodyChart(XlsxWorkbook& workbook, lxw_worksheet* sheet, const XlsxSheet& retired) {
    const TableDescription& table = *retired.table;
    lxw_col_t height = 0, weight = 0;
    if (!columnOf(workbook, table, "sinchou", height) || !columnOf(workbook, table, "taijuu", weight))
        return false;
    lxw_chart* chart = nullptr;
    lxw_chart_series* series = nullptr;
    if (!addChart(workbook, LXW_CHART_SCATTER, chart, series)) return false;
    chart_series_set_categories(series, table.title, 1, height, lastRow(retired), height);
    chart_series_set_values(series, table.title, 1, weight, lastRow(retired), weight);
    chart_series_set_name(series, table.columns[weight].title);
    chart_series_set_marker_type(series, LXW_CHART_MARKER_CIRCLE);
    chart_series_set_marker_size(series, 4);
    name(chart, "引退力士の身長と体重", table.columns[height].title, table.columns[weight].title);
    startAxisNearMinimum(chart->x_axis, retired.columns[height]);
    startAxisNearMinimum(chart->y_axis, retired.columns[weight]);
    return place(workbook, sheet, 22, 12, chart, 1.2);
}

// Below the columns, after a blank row: the stance names the 型 cells
// show, each with the word the CSV writes for it and the tokui it stands for.
bool addStanceNames(XlsxWorkbook& workbook, lxw_worksheet* sheet, lxw_row_t row) {
    const char* headings[] = {"型の名前", nullptr, "ブックでの表示", "CSV での値", "tokui（得意の型のコード）"};
    bool written = true;
    for (lxw_col_t col = 0; col < std::size(headings) && written; ++col) {
        if (headings[col] != nullptr)
            written = xlsx_Check(workbook, worksheet_write_string(sheet, row, col, headings[col], workbook.header));
    }
    for (const StanceGroup& stance : export_StanceGroups()) {
        const std::string tokui = stance.firstTokui == stance.lastTokui
                                      ? std::to_string(stance.firstTokui)
                                      : std::to_string(stance.firstTokui) + "〜" + std::to_string(stance.lastTokui);
        ++row;
        written = written && xlsx_Check(workbook, worksheet_write_string(sheet, row, 2, stance.title, nullptr)) &&
                  xlsx_Check(workbook, worksheet_write_string(sheet, row, 3, stance.name, nullptr)) &&
                  xlsx_Check(workbook, worksheet_write_string(sheet, row, 4, tokui.c_str(), nullptr));
    }
    return written;
}

}  // namespace

bool xlsx_AddDictionarySheet(XlsxWorkbook& workbook) {
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.book, "列の説明");
    if (!xlsx_Made(workbook, sheet)) return false;
    const char* headings[] = {"表", "番号", "見出し", "列名", "意味", "単位・範囲", "元の値（ファイル、バイト位置）", "種類"};
    const double widths[] = {10, 6, 12, 18, 36, 22, 34, 16};
    bool written = true;
    for (lxw_col_t col = 0; col < std::size(headings) && written; ++col) {
        written = xlsx_Check(workbook, worksheet_write_string(sheet, 0, col, headings[col], workbook.header)) &&
                  xlsx_Check(workbook, worksheet_set_column(sheet, col, col, widths[col],
                                                            col == 4 || col == 6 ? workbook.wrap : nullptr));
    }
    lxw_row_t row = 0;
    for (const TableDescription* table : export_Tables()) {
        for (std::size_t i = 0; i < table->columns.size() && written; ++i) {
            const ColumnDescription& column = table->columns[i];
            const std::string source = export_ColumnSourceJa(column);
            ++row;
            const char* texts[] = {table->title, nullptr, column.title, column.name, column.meaning, column.unit,
                                   source.c_str(), kindName(column.kind)};
            written = xlsx_Check(workbook, worksheet_write_number(sheet, row, 1, static_cast<double>(i + 1), nullptr));
            for (lxw_col_t col = 0; col < std::size(texts) && written; ++col) {
                if (texts[col] != nullptr)
                    written = xlsx_Check(workbook, worksheet_write_string(sheet, row, col, texts[col], nullptr));
            }
        }
    }
    if (!written ||
        !xlsx_Check(workbook, worksheet_autofilter(sheet, 0, 0, row, static_cast<lxw_col_t>(std::size(headings) - 1))))
        return false;
    worksheet_freeze_panes(sheet, 1, 0);
    return addStanceNames(workbook, sheet, row + 2);
}

bool xlsx_AddChartSheet(XlsxWorkbook& workbook) {
    const XlsxSheet* retired = findSheet(workbook, kRowsRetiredWrestlers);
    const XlsxSheet* champions = findSheet(workbook, kRowsTournaments);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.book, "グラフ");
    if (!xlsx_Made(workbook, sheet)) return false;
    // Printed (and made a PDF) as one landscape page.
    worksheet_set_landscape(sheet);
    worksheet_fit_to_pages(sheet, 1, 1);
    if (champions != nullptr && !addWinsChart(workbook, sheet, *champions)) return false;
    return retired == nullptr ||
           (addStanceChart(workbook, sheet, *retired) && addBodyChart(workbook, sheet, *retired));
}
