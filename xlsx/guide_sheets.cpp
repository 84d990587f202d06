// guide_sheets.cpp - the sheets that explain the tables: 「列の説明」, every
// column of every table, and 「グラフ」, the charts a player looks at first.
// Their words are the records book's (book_words.h).
#include "xlsx/workbook.h"
#include "xlsx/book_sheets.h"
#include "xlsx/library_internals.h"

#include "export/book_words.h"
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

// The position of the column of `role` in `table`. A role the table lacks
// is a fault of this program: the workbook fails, naming it, rather than
// draw some other column.
bool columnOf(XlsxWorkbook& workbook, const TableDescription& table, ColumnRole role, lxw_col_t& column) {
    const int found = export_RoleColumn(table.columns, role);
    if (found >= 0) {
        column = static_cast<lxw_col_t>(found);
        return true;
    }
    if (workbook.fault.empty())
        workbook.fault = i18n_Format(_("the table %s has no column %s"), {table.name, export_RoleName(role)});
    return false;
}

// Places a chart with its top left at (row, col), scaled from the default 480 x 288 pixels.
bool place(XlsxWorkbook& workbook, lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, lxw_chart* chart,
           double xScale) {
    lxw_chart_options options{};
    options.x_scale = xScale;
    options.y_scale = 1.25;
    return xlsx_Room(workbook) && xlsx_Check(workbook, worksheet_insert_chart_opt(sheet, row, col, chart, &options));
}

// A chart of `type` with one series; false when either could not be made.
bool addChart(XlsxWorkbook& workbook, std::uint8_t type, lxw_chart*& chart, lxw_chart_series*& series) {
    // The room asked for first lasts the calls that name and shape it, which answer nothing.
    if (!xlsx_Room(workbook)) return false;
    chart = workbook_add_chart(workbook.book, type);
    if (!xlsx_Made(workbook, chart)) return false;
    series = chart_add_series(chart, nullptr, nullptr);
    return xlsx_Made(workbook, series);
}

void name(lxw_chart* chart, const std::string& title, const std::string& xAxis, const std::string& yAxis) {
    chart_title_set_name(chart, title.c_str());
    chart_axis_set_name(chart->x_axis, xAxis.c_str());
    chart_axis_set_name(chart->y_axis, yAxis.c_str());
    chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
}

// The last row of a sheet's data, or the first data row when it has none.
lxw_row_t lastRow(const XlsxSheet& sheet) {
    return sheet.rows > 0 ? sheet.rows : 1;
}

// Rows of the グラフ sheet: charts go where their rows are, and the cells
// around them (the count table, a line instead of a chart, the notes under
// them) are written row after row, as constant-memory mode needs.
constexpr lxw_row_t kTopCharts = 1, kTopNotes = 20, kLowCharts = 22, kLowNotes = 41;
constexpr lxw_col_t kLeftChart = 3, kRightChart = 12;

bool writeText(XlsxWorkbook& workbook, lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const std::string& text) {
    return xlsx_Room(workbook) && xlsx_Check(workbook, worksheet_write_string(sheet, row, col, text.c_str(), nullptr));
}

// The champions' mean wins per decade, from 優勝の記録's 年代別 rows: a
// line a reader can follow over hundreds of tournaments, its value axis
// over the bulk of the wins.
bool addWinsChart(XlsxWorkbook& workbook, lxw_worksheet* sheet, const RecordsBook& book, const XlsxBookPlaces& places) {
    lxw_chart* chart = nullptr;
    lxw_chart_series* series = nullptr;
    if (!addChart(workbook, LXW_CHART_LINE, chart, series)) return false;
    chart_series_set_categories(series, kBookChampionsTitle, places.decadesFirst, 0, places.decadesLast, 0);
    chart_series_set_values(series, kBookChampionsTitle, places.decadesFirst, 3, places.decadesLast, 3);
    const BookChartWords words = export_ChartWords(kBookDecadeWinsChart);
    chart_series_set_name(series, words.series.c_str());
    chart_series_set_marker_type(series, LXW_CHART_MARKER_CIRCLE);
    name(chart, words.title, words.across, words.up);
    // The decades by their label, whatever a reader makes of the cells' format.
    chart_axis_set_num_format(chart->x_axis, export_DecadeNumberFormat().c_str());
    const BookAxis& axis = book.champions.meanWinsAxis;
    chart_axis_set_min(chart->y_axis, axis.min);
    chart_axis_set_max(chart->y_axis, axis.max);
    return place(workbook, sheet, kTopCharts, kLeftChart, chart, 2.4);
}

// How many retired wrestlers there are of each stance, from a small table
// of counts beside the chart: each count a COUNTIF over the sheet, with
// the number it comes to stored as well.
bool writeStanceCounts(XlsxWorkbook& workbook, lxw_worksheet* sheet, const RecordsBook& book, const XlsxSheet& retired,
                       lxw_row_t row) {
    const TableDescription& table = *retired.table;
    lxw_col_t type = 0;
    if (!columnOf(workbook, table, kRoleStance, type)) return false;
    const std::span<const StanceGroup> stances = export_StanceGroups();
    if (row == 0)
        return xlsx_Room(workbook) &&
               xlsx_Check(workbook, worksheet_write_string(sheet, 0, 0, table.columns[type].title, workbook.header)) &&
               xlsx_Check(workbook, worksheet_write_string(sheet, 0, 1, kBookWrestlersTitle, workbook.header));
    if (row > stances.size()) return true;
    char range[64];
    lxw_rowcol_to_range_abs(range, 1, type, lastRow(retired), type);
    // append, not operator+: optimising, g++ 12 warns falsely (-Wrestrict) inside that operator.
    const std::string column = std::string("'").append(table.title).append("'!").append(range);
    char cell[16];
    lxw_rowcol_to_cell(cell, row, 0);
    const std::string formula = std::string("=COUNTIF(").append(column).append(",").append(cell).append(")");
    const std::uint64_t count = row - 1 < book.typeMeans.size() ? book.typeMeans[row - 1].wrestlers : 0;
    return xlsx_Room(workbook) && xlsx_Check(workbook, worksheet_write_string(sheet, row, 0, stances[row - 1].title, nullptr)) &&
           xlsx_Check(workbook, worksheet_write_formula_num(sheet, row, 1, formula.c_str(), nullptr,
                                                            static_cast<double>(count)));
}

bool addStanceChart(XlsxWorkbook& workbook, lxw_worksheet* sheet) {
    lxw_chart* chart = nullptr;
    lxw_chart_series* series = nullptr;
    if (!addChart(workbook, LXW_CHART_COLUMN, chart, series)) return false;
    const auto last = static_cast<lxw_row_t>(export_StanceGroups().size());
    chart_series_set_categories(series, kBookChartsTitle, 1, 0, last, 0);
    // The labels are text. libxlsxwriter learns that from the cells, which
    // constant-memory mode has already written away, and would refer to
    // them as numbers; a reader then labels the bars 1 to 5.
    xlsx_SetTextCategories(series);
    chart_series_set_values(series, kBookChartsTitle, 1, 1, last, 1);
    const BookChartWords words = export_ChartWords(kBookTypeCountsChart);
    chart_series_set_name(series, words.series.c_str());
    name(chart, words.title, words.across, words.up);
    return place(workbook, sheet, kLowCharts, kLeftChart, chart, 1.2);
}

// Height against weight of every retired wrestler, each axis over the bulk
// of its values (the records book's bins), so that one absurd weight does
// not flatten the rest; the note under it counts the wrestlers outside.
bool addBodyChart(XlsxWorkbook& workbook, lxw_worksheet* sheet, const RecordsBook& book, const XlsxSheet& retired) {
    const TableDescription& table = *retired.table;
    lxw_col_t height = 0, weight = 0;
    if (!columnOf(workbook, table, kRoleHeight, height) || !columnOf(workbook, table, kRoleWeight, weight))
        return false;
    lxw_chart* chart = nullptr;
    lxw_chart_series* series = nullptr;
    if (!addChart(workbook, LXW_CHART_SCATTER, chart, series)) return false;
    chart_series_set_categories(series, table.title, 1, height, lastRow(retired), height);
    chart_series_set_values(series, table.title, 1, weight, lastRow(retired), weight);
    chart_series_set_name(series, table.columns[weight].title);
    chart_series_set_marker_type(series, LXW_CHART_MARKER_CIRCLE);
    chart_series_set_marker_size(series, 4);
    name(chart, export_ChartWords(kBookBodyChart).title, table.columns[height].title, table.columns[weight].title);
    for (const auto& [axis, bins] : {std::pair{chart->x_axis, &book.height}, std::pair{chart->y_axis, &book.weight}}) {
        chart_axis_set_min(axis, bins->first);
        chart_axis_set_max(axis, bins->first + bins->width * static_cast<double>(bins->counts.size()));
    }
    return place(workbook, sheet, kLowCharts, kRightChart, chart, 1.2);
}

// Below the columns, after a blank row: the stance names the 型 cells
// show, each with the word the CSV writes for it and the tokui it stands for.
bool addStanceNames(XlsxWorkbook& workbook, lxw_worksheet* sheet, lxw_row_t row) {
    bool written = true;
    for (lxw_col_t col = 0; col < std::size(kBookStanceNamesColumns) && written; ++col) {
        if (kBookStanceNamesColumns[col] != nullptr)
            written = xlsx_Room(workbook) && xlsx_Check(workbook, worksheet_write_string(sheet, row, col,
                                                                                         kBookStanceNamesColumns[col],
                                                                                         workbook.header));
    }
    for (const StanceGroup& stance : export_StanceGroups()) {
        const std::string tokui = export_TokuiRange(stance);
        ++row;
        written = written && xlsx_Room(workbook) &&
                  xlsx_Check(workbook, worksheet_write_string(sheet, row, 2, stance.title, nullptr)) &&
                  xlsx_Check(workbook, worksheet_write_string(sheet, row, 3, stance.name, nullptr)) &&
                  xlsx_Check(workbook, worksheet_write_string(sheet, row, 4, tokui.c_str(), nullptr));
    }
    return written;
}

// What each sheet of the workbook holds, for a reader who opens it first.
bool addSheetGuide(XlsxWorkbook& workbook, lxw_worksheet* sheet, lxw_row_t row) {
    bool written = xlsx_Room(workbook) &&
                   xlsx_Check(workbook, worksheet_write_string(sheet, row, 0, kBookSheetGuideColumns[0], workbook.header)) &&
                   xlsx_Check(workbook, worksheet_write_string(sheet, row, 2, kBookSheetGuideColumns[1], workbook.header));
    for (const auto& [name, contents] : export_SheetGuide()) {
        ++row;
        written = written && xlsx_Room(workbook) &&
                  xlsx_Check(workbook, worksheet_write_string(sheet, row, 0, name.c_str(), nullptr)) &&
                  xlsx_Check(workbook, worksheet_write_string(sheet, row, 2, contents.c_str(), nullptr));
    }
    return written;
}

}  // namespace

bool xlsx_AddDictionarySheet(XlsxWorkbook& workbook) {
    lxw_worksheet* sheet = xlsx_SheetRoom(workbook) ? workbook_add_worksheet(workbook.book, kBookDictionaryTitle) : nullptr;
    if (!xlsx_Made(workbook, sheet)) return false;
    const std::span<const char* const> headings = kBookDictionaryColumns;
    const double widths[] = {10, 6, 12, 18, 36, 22, 34, 16};
    static_assert(std::size(widths) == std::size(kBookDictionaryColumns));
    bool written = true;
    for (lxw_col_t col = 0; col < std::size(headings) && written; ++col) {
        written = xlsx_Room(workbook) &&
                  xlsx_Check(workbook, worksheet_write_string(sheet, 0, col, headings[col], workbook.header)) &&
                  xlsx_Check(workbook, worksheet_set_column(sheet, col, col, widths[col],
                                                            col == 4 || col == 6 ? workbook.wrap : nullptr));
    }
    lxw_row_t row = 0;
    for (const TableDescription* table : export_Tables()) {
        std::size_t number = 0;  // in the CSV
        for (std::size_t i = 0; i < table->columns.size() && written; ++i) {
            const ColumnDescription& column = table->columns[i];
            const std::string source = export_ColumnSourceJa(column);
            ++row;
            const char* texts[] = {table->title, column.inCsv ? nullptr : kBookNotInCsv, column.title, column.name,
                                   column.meaning, column.unit, source.c_str(), export_KindWords(column.kind)};
            if (column.inCsv)
                written = xlsx_Room(workbook) &&
                          xlsx_Check(workbook, worksheet_write_number(sheet, row, 1, static_cast<double>(++number), nullptr));
            for (lxw_col_t col = 0; col < std::size(texts) && written; ++col) {
                if (texts[col] != nullptr)
                    written = xlsx_Check(workbook, worksheet_write_string(sheet, row, col, texts[col], nullptr));
            }
        }
    }
    if (!written ||
        !xlsx_Room(workbook) || !xlsx_Check(workbook, worksheet_autofilter(sheet, 0, 0, row, static_cast<lxw_col_t>(std::size(headings) - 1))))
        return false;
    worksheet_freeze_panes(sheet, 1, 0);
    return addStanceNames(workbook, sheet, row + 2) &&
           addSheetGuide(workbook, sheet, static_cast<lxw_row_t>(row + 4 + export_StanceGroups().size()));
}

bool xlsx_AddChartSheet(XlsxWorkbook& workbook, const RecordsBook& book, const XlsxBookPlaces& places) {
    const XlsxSheet* retired = findSheet(workbook, kRowsRetiredWrestlers);
    const XlsxSheet* champions = findSheet(workbook, kRowsTournaments);
    lxw_worksheet* sheet = xlsx_SheetRoom(workbook) ? workbook_add_worksheet(workbook.book, kBookChartsTitle) : nullptr;
    if (!xlsx_Made(workbook, sheet)) return false;
    // Printed (and made a PDF) as one landscape page.
    worksheet_set_landscape(sheet);
    worksheet_fit_to_pages(sheet, 1, 1);
    const bool wins = champions != nullptr && !book.champions.decades.empty();
    std::uint64_t wrestlers = 0;
    for (const BookTypeMean& mean : book.typeMeans) wrestlers += mean.wrestlers;
    const bool bodies = retired != nullptr && wrestlers > 0;
    bool written = true;
    for (lxw_row_t row = 0; row <= export_StanceGroups().size() && written; ++row) {
        if (retired != nullptr) written = writeStanceCounts(workbook, sheet, book, *retired, row);
        if (row == 0 && champions != nullptr && !wins) written = written && writeText(workbook, sheet, 0, kLeftChart, kBookNoData);
    }
    if (wins) {
        const BookAxis& axis = book.champions.meanWinsAxis;
        written = written && addWinsChart(workbook, sheet, book, places) &&
                  writeText(workbook, sheet, kTopNotes, kLeftChart, export_OutsideDecadesNote(axis.outside));
    }
    if (retired == nullptr || !written) return written;
    if (!bodies)
        return writeText(workbook, sheet, kLowCharts, kLeftChart, kBookNoData) &&
               writeText(workbook, sheet, kLowCharts, kRightChart, kBookNoData);
    return xlsx_Check(workbook, worksheet_set_column(sheet, 0, 1, 12, nullptr)) && addStanceChart(workbook, sheet) &&
           addBodyChart(workbook, sheet, book, *retired) &&
           writeText(workbook, sheet, kLowNotes, kRightChart, export_OutsideScatterNote(book.height, book.weight));
}
