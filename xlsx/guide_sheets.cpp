// guide_sheets.cpp - the sheets that explain the tables: "列の説明", every
// column of every table, and "グラフ", the charts a player looks at first.
#include "xlsx/workbook.h"

#include "export/derive.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const char* kindName(ValueKind kind) {
    switch (kind) {
        case kValueInteger: return "整数";
        case kValueRatio: return "小数（小数点以下3桁で表示）";
        case kValueText: return "文字列";
    }
    return "";
}

// Places a chart with its top left at (row, col), scaled from the default 480 x 288 pixels.
void place(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, lxw_chart* chart, double xScale) {
    lxw_chart_options options{};
    options.x_scale = xScale;
    options.y_scale = 1.25;
    worksheet_insert_chart_opt(sheet, row, col, chart, &options);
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
void startAxisNearMinimum(lxw_chart_axis* axis, const XlsxColumnStats& column) {
    if (!(column.min <= column.max) || column.min <= 10) return;
    chart_axis_set_min(axis, std::floor(column.min / 10) * 10 - 10);
}

// The champions' wins, tournament by tournament, against the year.
void addWinsChart(XlsxWorkbook& workbook, lxw_worksheet* sheet, const XlsxSheet& champions) {
    const TableDescription& table = *champions.table;
    lxw_chart* chart = workbook_add_chart(workbook.book, LXW_CHART_LINE);
    lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
    const lxw_col_t year = xlsx_ColumnOf(table, "year"), win = xlsx_ColumnOf(table, "win");
    chart_series_set_categories(series, table.title, 1, year, lastRow(champions), year);
    chart_series_set_values(series, table.title, 1, win, lastRow(champions), win);
    chart_series_set_name(series, table.columns[win].title);
    name(chart, "優勝力士の勝ち数（場所ごと）", table.columns[year].title, table.columns[win].title);
    // One label per year for up to twenty years, else every second, third... year.
    const XlsxColumnStats& years = champions.columns[year];
    const std::uint32_t perYear = years.runs > 0 ? (champions.rows + years.runs / 2) / years.runs : 1;
    const std::uint32_t everyYears = (years.runs + 19) / 20;
    chart_axis_set_interval_unit(chart->x_axis,
                                 static_cast<std::uint16_t>(std::clamp(perYear * everyYears, 1u, 65535u)));
    place(sheet, 1, 3, chart, 2.4);
}

// How many retired wrestlers there are of each stance, from a small table
// of counts beside the chart: each count a COUNTIF over the sheet, with
// the number it comes to stored as well.
void addStanceChart(XlsxWorkbook& workbook, lxw_worksheet* sheet, const XlsxSheet& retired) {
    const TableDescription& table = *retired.table;
    const lxw_col_t type = xlsx_ColumnOf(table, "type");
    worksheet_write_string(sheet, 0, 0, table.columns[type].title, workbook.header);
    worksheet_write_string(sheet, 0, 1, "人数", workbook.header);
    // The stances in the order of the techniques they group.
    std::vector<std::string> stances;
    for (std::int32_t tokui = 3; tokui <= 19; ++tokui) {
        const char* stance = export_StanceType(tokui);
        if (std::find(stances.begin(), stances.end(), stance) == stances.end()) stances.emplace_back(stance);
    }
    char range[64];
    lxw_rowcol_to_range_abs(range, 1, type, lastRow(retired), type);
    // append, not operator+: optimising, g++ 12 warns falsely (-Wrestrict) inside that operator.
    const std::string column = std::string("'").append(table.title).append("'!").append(range);
    lxw_row_t row = 1;
    for (const std::string& stance : stances) {
        std::uint32_t count = 0;
        for (const XlsxTally& seen : retired.columns[type].tally)
            if (seen.text == stance) count = seen.count;
        char cell[16];
        lxw_rowcol_to_cell(cell, row, 0);
        worksheet_write_string(sheet, row, 0, stance.c_str(), nullptr);
        const std::string formula = std::string("=COUNTIF(").append(column).append(",").append(cell).append(")");
        worksheet_write_formula_num(sheet, row, 1, formula.c_str(), nullptr, count);
        ++row;
    }
    worksheet_set_column(sheet, 0, 1, 12, nullptr);

    lxw_chart* chart = workbook_add_chart(workbook.book, LXW_CHART_COLUMN);
    lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
    chart_series_set_categories(series, "グラフ", 1, 0, row - 1, 0);
    // The labels are text. libxlsxwriter learns that from the cells, which
    // constant-memory mode has already written away, and would refer to
    // them as numbers; a reader then labels the bars 1 to 5.
    series->categories->has_string_cache = LXW_TRUE;
    chart_series_set_values(series, "グラフ", 1, 1, row - 1, 1);
    chart_series_set_name(series, "人数");
    name(chart, "型ごとの引退力士の人数", table.columns[type].title, "人数");
    place(sheet, 22, 3, chart, 1.2);
}

// Height against weight of every retired wrestler.
void addBodyChart(XlsxWorkbook& workbook, lxw_worksheet* sheet, const XlsxSheet& retired) {
    const TableDescription& table = *retired.table;
    const lxw_col_t height = xlsx_ColumnOf(table, "sinchou"), weight = xlsx_ColumnOf(table, "taijuu");
    lxw_chart* chart = workbook_add_chart(workbook.book, LXW_CHART_SCATTER);
    lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
    chart_series_set_categories(series, table.title, 1, height, lastRow(retired), height);
    chart_series_set_values(series, table.title, 1, weight, lastRow(retired), weight);
    chart_series_set_name(series, table.columns[weight].title);
    chart_series_set_marker_type(series, LXW_CHART_MARKER_CIRCLE);
    chart_series_set_marker_size(series, 4);
    name(chart, "引退力士の身長と体重", table.columns[height].title, table.columns[weight].title);
    startAxisNearMinimum(chart->x_axis, retired.columns[height]);
    startAxisNearMinimum(chart->y_axis, retired.columns[weight]);
    place(sheet, 22, 12, chart, 1.2);
}

}  // namespace

void xlsx_AddDictionarySheet(XlsxWorkbook& workbook) {
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.book, "列の説明");
    if (sheet == nullptr) return;
    const char* headings[] = {"表", "番号", "見出し", "列名", "意味", "単位・範囲", "元の値（ファイル、バイト位置）", "種類"};
    const double widths[] = {10, 6, 12, 18, 36, 22, 34, 16};
    for (lxw_col_t col = 0; col < std::size(headings); ++col) {
        worksheet_write_string(sheet, 0, col, headings[col], workbook.header);
        worksheet_set_column(sheet, col, col, widths[col], col == 4 || col == 6 ? workbook.wrap : nullptr);
    }
    lxw_row_t row = 0;
    for (const TableDescription* table : export_Tables()) {
        for (std::size_t i = 0; i < table->columns.size(); ++i) {
            const ColumnDescription& column = table->columns[i];
            const std::string source =
                column.computed ? std::string("計算（").append(column.source).append("）") : std::string(column.source);
            ++row;
            worksheet_write_string(sheet, row, 0, table->title, nullptr);
            worksheet_write_number(sheet, row, 1, static_cast<double>(i + 1), nullptr);
            worksheet_write_string(sheet, row, 2, column.title, nullptr);
            worksheet_write_string(sheet, row, 3, column.name, nullptr);
            worksheet_write_string(sheet, row, 4, column.meaning, nullptr);
            worksheet_write_string(sheet, row, 5, column.unit, nullptr);
            worksheet_write_string(sheet, row, 6, source.c_str(), nullptr);
            worksheet_write_string(sheet, row, 7, kindName(column.kind), nullptr);
        }
    }
    worksheet_freeze_panes(sheet, 1, 0);
    worksheet_autofilter(sheet, 0, 0, row, static_cast<lxw_col_t>(std::size(headings) - 1));
}

void xlsx_AddChartSheet(XlsxWorkbook& workbook) {
    const XlsxSheet* retired = xlsx_FindSheet(workbook, kRdataTable);
    const XlsxSheet* champions = xlsx_FindSheet(workbook, kYdataTable);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.book, "グラフ");
    if (sheet == nullptr) return;
    // Printed (and made a PDF) as one landscape page.
    worksheet_set_landscape(sheet);
    worksheet_fit_to_pages(sheet, 1, 1);
    if (champions != nullptr) addWinsChart(workbook, sheet, *champions);
    if (retired != nullptr) {
        addStanceChart(workbook, sheet, *retired);
        addBodyChart(workbook, sheet, *retired);
    }
}
