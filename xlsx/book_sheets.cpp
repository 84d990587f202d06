// book_sheets.cpp - the records book laid out as sheets: 「このブックについて」
// (first, and open when the workbook opens), 「歴代ランキング」, 「部屋別」,
// 「優勝の記録」 and 「分布」, each chart beside the numbers it draws. The
// figures come worked out from export/ (records_book.h) and their words
// from book_words.h; this file only places them. Rows go down the sheet in
// order, as libxlsxwriter's constant-memory mode needs: a row once left
// cannot be written again.
#include "xlsx/book_sheets.h"

#include "export/book_words.h"
#include "export/derive.h"
#include "xlsx/library_internals.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

namespace {

// Rows a chart of the default size takes at scale 1, and a little room.
constexpr lxw_row_t kChartRows = 16;

// The players' names for the codes of the book xlsx_AddBookSheets writes,
// so that every block shows them beside the codes it holds.
Names bookNames;

// xlsx_AddBookSheets makes these once and hands them to each sheet it adds. The header and ratio
// formats are not here: they belong to the workbook, and cells reach them through the cursor or
// the workbook.
struct BookFormats {
    lxw_format* title;   // a block's title
    lxw_format* mean;    // averages, one decimal
    lxw_format* decade;  // a decade's first year, shown as its label
    lxw_format* bin;     // a bin's label, centred clear of the count before it
};

// Where the next row of a sheet goes; the row only moves down.
struct Cursor {
    XlsxWorkbook* workbook;
    lxw_worksheet* sheet;
    lxw_row_t row;
    // Stays false from then on: text() and number() return at once when it is false, so a sheet's
    // code can write all its cells and test this once at the end.
    bool written;                 // false once a call failed
    std::uint64_t rowsWithCells;  // as the file will hold them
    // Starts at LXW_ROW_MAX, which is one past the last zero-based row, so it matches no real row
    // and the first cell on row 0 is counted.
    lxw_row_t lastWithCells;
};

Cursor cursorOn(XlsxWorkbook& workbook, lxw_worksheet* sheet) {
    return Cursor{&workbook, sheet, 0, true, 0, LXW_ROW_MAX};
}

// Counts a row at its first cell only, so three cells on row 0 and one on row 2 make 2 rows.
// Remembering just the last row is enough because the cursor does not go back up.
void counted(Cursor& at) {
    if (at.lastWithCells == at.row) return;
    at.lastWithCells = at.row;
    ++at.rowsWithCells;
}

void text(Cursor& at, lxw_col_t col, const char* value, lxw_format* format = nullptr) {
    if (!at.written) return;
    // xlsx_Room is asked first, and a no skips the write altogether. Either failure clears
    // `written`, which turns the later calls on this cursor into no-ops.
    at.written = xlsx_Room(*at.workbook) &&
                 xlsx_Check(*at.workbook, worksheet_write_string(at.sheet, at.row, col, value, format));
    counted(at);
}

void text(Cursor& at, lxw_col_t col, const std::string& value, lxw_format* format = nullptr) {
    text(at, col, value.c_str(), format);
}

// A number; a NaN (a mean of nothing) leaves the cell empty.
void number(Cursor& at, lxw_col_t col, double value, lxw_format* format = nullptr) {
    // Returning before counted() matters: a row whose only values are NaN holds no cells and must
    // not be added to rowsWithCells.
    if (!at.written || std::isnan(value)) return;
    at.written = xlsx_Room(*at.workbook) &&
                 xlsx_Check(*at.workbook, worksheet_write_number(at.sheet, at.row, col, value, format));
    counted(at);
}

// Numbers side by side from `col` on.
void numbers(Cursor& at, lxw_col_t col, std::initializer_list<double> values) {
    // The column advances for a NaN too, so a missing value leaves a gap and the values after it
    // stay under their own headings.
    for (double value : values) number(at, col++, value);
}

// A 番付 code or 部屋ID: the number, or where the players named it the
// string 「関脇（3）」, never a formula, whatever the name holds.
void code(Cursor& at, lxw_col_t col, NameKind kind, std::int32_t value) {
    // The same column can therefore hold numbers in one book and text in another. A chart that
    // takes such a column as its categories has to allow for both, as addStablesSheet does.
    if (names_Find(bookNames, kind, value) != nullptr) text(at, col, names_Shown(bookNames, kind, value));
    else number(at, col, value);
}

// Writes on the cursor's row and leaves it there, so callers can add more headings to the right.
// They step down themselves before the first row of data.
void headings(Cursor& at, lxw_col_t col, std::span<const char* const> titles) {
    for (const char* title : titles) text(at, col++, title, at.workbook->header);
}

// A refusal by xlsx_SheetRoom and a failure in the library both arrive as a null sheet, so the one
// xlsx_Made check covers the two. `sheet` is usable only when this returns true.
bool addSheet(XlsxWorkbook& workbook, const char* name, lxw_worksheet*& sheet) {
    sheet = xlsx_SheetRoom(workbook) ? workbook_add_worksheet(workbook.book, name) : nullptr;
    return xlsx_Made(workbook, sheet);
}

// A chart of `type` titled and with named axes, legend off.
lxw_chart* newChart(XlsxWorkbook& workbook, std::uint8_t type, const BookChartWords& words) {
    // The room asked for first lasts the calls that name and shape it, which answer nothing.
    lxw_chart* chart = xlsx_Room(workbook) ? workbook_add_chart(workbook.book, type) : nullptr;
    // The calls below go through the chart and its axes, so a null must be caught here.
    if (!xlsx_Made(workbook, chart)) return nullptr;
    chart_title_set_name(chart, words.title.c_str());
    chart_axis_set_name(chart->x_axis, words.across.c_str());
    chart_axis_set_name(chart->y_axis, words.up.c_str());
    // Charts with a single series need no legend. addChampionsSheet switches it on again for its
    // stacked chart, where each series is a different rank.
    chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
    return chart;
}

// A series of `chart` over rows first to last of two columns of `sheetName`.
lxw_chart_series* addSeries(XlsxWorkbook& workbook, lxw_chart* chart, const char* sheetName, lxw_row_t first,
                            lxw_row_t last, lxw_col_t categories, lxw_col_t values, const char* name) {
    // The series is made without ranges, and the calls below give them as zero-based rows and
    // columns, both ends included. The null check has to come before them.
    lxw_chart_series* series = xlsx_Room(workbook) ? chart_add_series(chart, nullptr, nullptr) : nullptr;
    if (!xlsx_Made(workbook, series)) return nullptr;
    chart_series_set_categories(series, sheetName, first, categories, last, categories);
    chart_series_set_values(series, sheetName, first, values, last, values);
    chart_series_set_name(series, name);
    return series;
}

// Anchors the chart's top left corner at the given cell. Charts float over the cells and are not
// part of the row data, so this may name a row the cursor has already passed.
bool place(XlsxWorkbook& workbook, lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, lxw_chart* chart,
           double xScale = 1.2) {
    lxw_chart_options options{};
    options.x_scale = xScale;
    options.y_scale = 1;
    return xlsx_Room(workbook) && xlsx_Check(workbook, worksheet_insert_chart_opt(sheet, row, col, chart, &options));
}

// Sets columns first to last, both included. Column widths are kept apart from the rows, so they
// can be set after the cells have been written, even in constant-memory mode.
bool widths(XlsxWorkbook& workbook, lxw_worksheet* sheet, lxw_col_t first, lxw_col_t last, double width) {
    return xlsx_Check(workbook, worksheet_set_column(sheet, first, last, width, nullptr));
}

// ------------------------------------------------------------ このブックについて

}  // namespace

// Fills a sheet the caller has already added: the warning if there is one, the facts, then one row
// per table. It shows no codes and so does not depend on bookNames, which xlsx_AddBookSheets sets.
// `rows` receives the count of rows holding cells, which leaves out the empty spacing rows, and it
// is set even when the result is false.
bool xlsx_WriteAboutSheet(XlsxWorkbook& workbook, lxw_worksheet* sheet, const RecordsBook& book,
                          std::uint64_t& rows) {
    lxw_format* warning = workbook_add_format(workbook.book);
    if (!xlsx_Made(workbook, warning)) return false;
    format_set_bold(warning);
    format_set_font_color(warning, LXW_COLOR_RED);
    Cursor at = cursorOn(workbook, sheet);
    const BookAbout& about = book.about;
    if (!about.warning.empty()) {
        text(at, 0, about.warning, warning);
        // Leaves one empty row under the warning. Without a warning the facts start on row 0.
        at.row += 2;
    }
    // Kept in a local because `facts` holds only pointers: the string must live until the loop
    // below has written it.
    const std::string namesSource = export_BookNamesSource(about.names);
    const std::pair<const char*, const std::string*> facts[] = {
        {kBookSlotFact, &about.slotTitle}, {kBookGameFact, &about.game},
        {kBookCreatedFact, &about.created}, {kBookVersionFact, &about.version},
        {kBookNamesFact, about.names.file.empty() ? nullptr : &namesSource},
    };
    for (const auto& [label, value] : facts) {
        if (value == nullptr) continue;  // no names file given
        text(at, 0, label, workbook.header);
        text(at, 1, *value);
        ++at.row;
    }
    // The loop already stopped one row below the last fact, so this leaves that row empty. With no
    // warning and all five facts on rows 0 to 4, row 5 is empty and the headings go on row 6.
    ++at.row;
    headings(at, 0, kBookAboutColumns);
    for (const BookTable& table : about.tables) {
        ++at.row;
        text(at, 0, table.table->title);
        // A table that was not read gets empty count cells, not zeros, so it cannot be mistaken
        // for one read and found empty. Its ending in the last column is written either way.
        if (table.read) {
            number(at, 1, static_cast<double>(table.outcome.rows));
            number(at, 2, static_cast<double>(table.outcome.skipped));
        }
        text(at, 3, export_BookEnding(table));
    }
    worksheet_activate(sheet);
    // Five facts, the headings and ten tables give 16; a warning makes it 17. The empty rows
    // between them are not in the count.
    rows = at.rowsWithCells;
    return at.written && widths(workbook, sheet, 0, 0, 18) && widths(workbook, sheet, 1, 2, 16) &&
           widths(workbook, sheet, 3, 3, 60);
}

namespace {

// ------------------------------------------------------------ 歴代ランキング

void writeRanking(Cursor& at, const BookRanking& ranking, lxw_format* title) {
    // Title and note share a row, the headings follow, then one row per entry. The cursor must be
    // on a fresh row at the start and is left on the next block's first row, so calls can simply
    // follow one another.
    text(at, 0, ranking.title, title);
    if (!ranking.note.empty()) text(at, 1, ranking.note);
    ++at.row;
    headings(at, 0, kBookRankingColumns);
    // The ranking's own value columns begin right after the fixed ones. The entries below use the
    // same offset, which keeps each value under its title.
    const auto first = static_cast<lxw_col_t>(std::size(kBookRankingColumns));
    headings(at, first, std::span(ranking.valueTitles, ranking.valueCount));
    for (const BookRankingEntry& entry : ranking.entries) {
        ++at.row;
        numbers(at, 0, {static_cast<double>(entry.place), static_cast<double>(entry.rikisiID)});
        code(at, 2, kNameStable, entry.heyaID);
        code(at, 3, kNameRank, entry.rank);
        text(at, 4, export_StanceTitle(entry.type));
        for (std::size_t v = 0; v < ranking.valueCount; ++v)
            number(at, static_cast<lxw_col_t>(first + v), entry.values[v],
                   ranking.valueKinds[v] == kValueRatio ? at.workbook->ratio : nullptr);
    }
    // Steps off the last entry, or off the headings when there are none. With the title on row 0
    // and ten entries on rows 2 to 11, this reaches row 12; with no line to add, row 12 stays
    // empty and the next block starts on row 13.
    ++at.row;
    // At most one closing line is written, and the note on further ties comes first. Each line
    // takes a row of its own, so the empty row after the block is kept.
    if (ranking.moreTied > 0) {
        text(at, 0, export_MoreTiedNote(ranking.moreTied));
        ++at.row;
    } else if (ranking.entries.empty()) {
        text(at, 0, ranking.emptyLine);
        ++at.row;
    }
    ++at.row;  // an empty row before the next block
}

// 歴代ランキング's own blocks, then each group's under its title and whom it takes.
bool addRankingsSheet(XlsxWorkbook& workbook, const RecordsBook& book, const BookFormats& formats) {
    lxw_worksheet* sheet = nullptr;
    if (!addSheet(workbook, kBookRankingsTitle, sheet)) return false;
    // Used on this sheet alone, so it is made here and not with the formats shared in BookFormats.
    lxw_format* group = workbook_add_format(workbook.book);
    if (!xlsx_Made(workbook, group)) return false;
    format_set_bold(group);
    format_set_font_size(group, 14);
    Cursor at = cursorOn(workbook, sheet);
    // One cursor runs through the ungrouped rankings and then the groups, so the sheet's rows are
    // written strictly downwards.
    for (const BookRanking& ranking : book.rankings) writeRanking(at, ranking, formats.title);
    for (const BookRankingGroup& rankings : book.rankingGroups) {
        text(at, 0, rankings.title, group);
        text(at, 1, rankings.note);
        ++at.row;
        for (const BookRanking& ranking : rankings.rankings) writeRanking(at, ranking, formats.title);
    }
    // A failed cell anywhere above shows up here, through `written`.
    return at.written && widths(workbook, sheet, 0, 8, 11);
}

// ------------------------------------------------------------ 部屋別

bool addStablesSheet(XlsxWorkbook& workbook, const RecordsBook& book, const BookFormats& formats) {
    lxw_worksheet* sheet = nullptr;
    if (!addSheet(workbook, kBookStablesTitle, sheet)) return false;
    Cursor at = cursorOn(workbook, sheet);
    headings(at, 0, kBookStableColumns);
    const auto typesAt = static_cast<lxw_col_t>(std::size(kBookStableColumns));
    for (std::size_t t = 0; t < book.types.size(); ++t)
        text(at, static_cast<lxw_col_t>(typesAt + t), export_StanceTitle(book.types[t]), workbook.header);
    // The extra 1 leaves an empty column between table and chart. With 9 fixed columns and 5
    // types, for example, the types take columns 9 to 13, column 14 is empty and the chart starts
    // at 15.
    const auto chartAt = static_cast<lxw_col_t>(typesAt + book.types.size() + 1);
    const std::size_t charted = static_cast<std::size_t>(
        std::count_if(book.stables.begin(), book.stables.end(), [](const BookStable& s) { return s.championships > 0; }));
    // The count is taken before any stable is written because this line belongs on row 0, which
    // cannot be reached again once the cursor moves down.
    if (charted == 0) text(at, chartAt, kBookNoStableChart);
    for (const BookStable& stable : book.stables) {
        ++at.row;
        code(at, 0, kNameStable, stable.heyaID);
        numbers(at, 1, {static_cast<double>(stable.wrestlers),
                        static_cast<double>(stable.championships), static_cast<double>(stable.champions),
                        static_cast<double>(stable.goldStars), static_cast<double>(stable.prizes)});
        number(at, 6, stable.meanRatio, workbook.ratio);
        number(at, 7, stable.meanRetireAge, formats.mean);
        // Without a best wrestler the cell stays empty, so no made-up ID appears.
        if (stable.hasBest) number(at, 8, stable.bestRikisiID);
        // perType must run in the order of book.types: position t alone ties a count to its
        // heading.
        for (std::size_t t = 0; t < stable.perType.size(); ++t)
            number(at, static_cast<lxw_col_t>(typesAt + t), static_cast<double>(stable.perType[t]));
    }
    // The filter ends at chartAt - 2, the last type column, while the widths also take in the
    // empty column at chartAt - 1. At this point at.row is the last stable's row, or 0 when there
    // are none, and then the filter spans the headings only.
    if (!at.written || !widths(workbook, sheet, 0, static_cast<lxw_col_t>(chartAt - 1), 12) ||
        !xlsx_Check(workbook, worksheet_autofilter(sheet, 0, 0, at.row, static_cast<lxw_col_t>(chartAt - 2))))
        return false;
    // Keeps the heading row in view while the stables scroll.
    worksheet_freeze_panes(sheet, 1, 0);
    if (charted == 0) return true;
    // The stables come sorted by 優勝回数: the first rows are the chart's.
    const BookChartWords words = export_ChartWords(kBookStablesChart);
    lxw_chart* chart = newChart(workbook, LXW_CHART_COLUMN, words);
    // The headings are on row 0 and the stables start on row 1, so a count of stables is also the
    // row number of the last one. With 30 stables to chart and a limit of 20, the series covers
    // rows 1 to 20.
    const auto last = static_cast<lxw_row_t>(std::min(charted, kBookStablesCharted));
    lxw_chart_series* series =
        chart == nullptr ? nullptr : addSeries(workbook, chart, kBookStablesTitle, 1, last, 0, 2, words.series.c_str());
    if (series == nullptr) return false;
    // Named stables are text, which constant-memory mode has written away.
    if (!bookNames.codes[kNameStable].empty()) xlsx_SetTextCategories(series);
    return place(workbook, sheet, 1, chartAt, chart);
}

// ------------------------------------------------------------ 優勝の記録

bool addChampionsSheet(XlsxWorkbook& workbook, const RecordsBook& book, const BookFormats& formats,
                       XlsxBookPlaces& places) {
    const BookChampions& champions = book.champions;
    lxw_worksheet* sheet = nullptr;
    if (!addSheet(workbook, kBookChampionsTitle, sheet)) return false;
    Cursor at = cursorOn(workbook, sheet);
    // Room is left for one column per rank, as the decades table is widened by them, and then one
    // empty column.
    const auto chartAt = static_cast<lxw_col_t>(std::size(kBookDecadeColumns) + champions.ranks.size() + 1);
    // Opens a block and leaves the cursor on its last written row: the headings, or the no-records
    // line when `empty`. That is why the loops below step down before each entry.
    auto block = [&](const char* title, std::span<const char* const> columns, bool empty) {
        text(at, 0, title, formats.title);
        // Only the first block sits on row 0, so the line about the missing chart is written once,
        // at the top of the sheet. It cannot wait for the decades block, because row 0 is gone by
        // then.
        if (at.row == 0 && champions.decades.empty()) text(at, chartAt, kBookNoChampionsChart);
        ++at.row;
        headings(at, 0, columns);
        if (empty) {
            ++at.row;
            text(at, 0, kBookNoRecords);
        }
    };
    // Moves off the block's last row, adds the left-out note if there is one, and leaves an empty
    // row. From a last entry on row 8, the next title goes on row 10 without a note and on row 11
    // with one.
    auto blockEnd = [&](std::uint64_t leftOut) {
        ++at.row;
        if (leftOut > 0) {
            text(at, 0, export_LeftOutNote(leftOut));
            ++at.row;
        }
        ++at.row;
    };

    block(kBookScoresTitle, kBookScoreColumns, champions.scores.empty());
    for (const BookScore& score : champions.scores) {
        ++at.row;
        numbers(at, 0, {static_cast<double>(score.wins), static_cast<double>(score.losses),
                        static_cast<double>(score.count)});
    }
    blockEnd(champions.scoresLeftOut);

    block(kBookRanksTitle, kBookRankColumns, champions.ranks.empty());
    for (const BookRankCount& rank : champions.ranks) {
        ++at.row;
        code(at, 0, kNameRank, rank.rank);
        number(at, 1, static_cast<double>(rank.count));
    }
    blockEnd(0);

    block(kBookDecadesTitle, kBookDecadeColumns, champions.decades.empty());
    const auto ranksAt = static_cast<lxw_col_t>(std::size(kBookDecadeColumns));
    for (std::size_t r = 0; r < champions.ranks.size(); ++r)
        text(at, static_cast<lxw_col_t>(ranksAt + r), export_RankLabel(bookNames, champions.ranks[r].rank),
             workbook.header);
    // Zero-based row of the first decade, taken while the cursor is still on the row above it. The
    // caller gets this pair of rows through `places`, and the chart below reads its ranges from
    // them.
    places.decadesFirst = at.row + 1;
    for (const BookDecade& decade : champions.decades) {
        ++at.row;
        number(at, 0, static_cast<double>(decade.firstYear), formats.decade);
        numbers(at, 1, {static_cast<double>(decade.tournaments), static_cast<double>(decade.perfect)});
        number(at, 3, decade.meanWins, formats.mean);
        // perRank has to follow the order of champions.ranks, since the headings above and the
        // chart's series below pick their columns by the same index.
        for (std::size_t r = 0; r < decade.perRank.size(); ++r)
            number(at, static_cast<lxw_col_t>(ranksAt + r), static_cast<double>(decade.perRank[r]));
    }
    // Must be read before blockEnd moves the cursor. With headings on row 10 and six decades, the
    // first is 11 and the last 16. With no decades, the last comes out one less than the first,
    // which marks an empty range.
    places.decadesLast = at.row;
    // Title and headings are the two rows above the first decade. The value is used only for
    // placing the chart, which is reached only when there are decades.
    const lxw_row_t decadesTitle = places.decadesFirst - 2;
    blockEnd(champions.decadesLeftOut);

    block(kBookPerfectTitle, kBookPerfectColumns, champions.perfect.empty());
    for (const BookPerfect& perfect : champions.perfect) {
        ++at.row;
        numbers(at, 0, {static_cast<double>(perfect.year), static_cast<double>(perfect.month),
                        static_cast<double>(perfect.wins)});
        code(at, 3, kNameRank, perfect.rank);
    }
    blockEnd(champions.perfectLeftOut);
    // The cells are checked before any chart is made, so no chart is built on a sheet whose rows
    // failed.
    if (!at.written || !widths(workbook, sheet, 0, static_cast<lxw_col_t>(chartAt - 1), 11)) return false;
    if (champions.decades.empty()) return true;

    // Champions of each decade, stacked by their rank code.
    lxw_chart* chart = newChart(workbook, LXW_CHART_COLUMN_STACKED, export_ChartWords(kBookDecadeRanksChart));
    if (chart == nullptr) return false;
    chart_legend_set_position(chart, LXW_CHART_LEGEND_RIGHT);
    // The decades by their label, whatever a reader makes of the cells' format.
    chart_axis_set_num_format(chart->x_axis, export_DecadeNumberFormat().c_str());
    // One series per rank, all sharing the first years in column 0 as categories. Those cells are
    // numbers, so the series need no xlsx_SetTextCategories, unlike those with text labels.
    for (std::size_t r = 0; r < champions.ranks.size(); ++r) {
        const std::string name = export_RankLabel(bookNames, champions.ranks[r].rank);
        if (addSeries(workbook, chart, kBookChampionsTitle, places.decadesFirst, places.decadesLast, 0,
                      static_cast<lxw_col_t>(ranksAt + r), name.c_str()) == nullptr)
            return false;
    }
    return place(workbook, sheet, decadesTitle, chartAt, chart, 1.5);
}

// ------------------------------------------------------------ 分布

// A histogram's bins with their chart beside them, or a line saying there
// is none. Each bin's label is the chart's category, so that narrow bins
// are told apart on its axis.
void writeHistogram(Cursor& at, const BookHistogram& histogram, const BookFormats& formats,
                    std::vector<std::pair<lxw_row_t, const BookHistogram*>>& charts) {
    // Remembered because the cursor moves on: the chart is anchored to this row later, and its
    // data rows are counted from it.
    const lxw_row_t top = at.row;
    lxw_format* bound = histogram.kind == kValueRatio ? at.workbook->ratio : nullptr;
    text(at, 0, histogram.title, formats.title);
    if (histogram.counts.empty()) text(at, 4, kBookNoData);
    ++at.row;
    headings(at, 0, kBookBinColumns);
    for (std::size_t i = 0; i < histogram.counts.size(); ++i) {
        ++at.row;
        // Each bound is worked out from the first one and not added up step by step, so rounding
        // errors do not build up. With first 20 and width 5, bin 2 runs from 30 to 35.
        const double low = histogram.first + histogram.width * static_cast<double>(i);
        number(at, 0, low, bound);
        number(at, 1, low + histogram.width, bound);
        number(at, 2, static_cast<double>(histogram.counts[i]));
        text(at, 3, export_BinLabel(histogram, i), formats.bin);
    }
    ++at.row;
    text(at, 0, export_OutsideBinsNote(histogram));
    // Only histograms with bins are queued, so a chart's last row is at or below its first. The
    // pointer refers into the caller's book, which outlives the list.
    if (!histogram.counts.empty()) charts.emplace_back(top, &histogram);
    // The next block must clear both the note and the chart. From row 0, 5 bins put the note on
    // row 7, so 9 loses to 0 + 16 + 2 and the next block starts on row 18. With 20 bins the note
    // is on row 22 and the next block starts on row 24.
    at.row = std::max(at.row + 2, top + kChartRows + 2);
}

bool addDistributionsSheet(XlsxWorkbook& workbook, const RecordsBook& book, const BookFormats& formats) {
    lxw_worksheet* sheet = nullptr;
    if (!addSheet(workbook, kBookDistributionsTitle, sheet)) return false;
    Cursor at = cursorOn(workbook, sheet);
    // Collects which histograms get a chart while the cells are written. The charts are made in a
    // second pass, once the whole sheet's rows have succeeded.
    std::vector<std::pair<lxw_row_t, const BookHistogram*>> histograms;
    for (const BookHistogram* histogram : {&book.retireAge, &book.ratio, &book.height, &book.weight})
        writeHistogram(at, *histogram, formats, histograms);

    const lxw_row_t means = at.row;
    // Summed before the rows go out, because the line saying there is no chart belongs beside the
    // title, above the figures it depends on.
    std::uint64_t wrestlers = 0;
    for (const BookTypeMean& mean : book.typeMeans) wrestlers += mean.wrestlers;
    text(at, 0, kBookTypeMeansTitle, formats.title);
    if (wrestlers == 0) text(at, 4, kBookNoWrestlersChart);
    ++at.row;
    headings(at, 0, kBookTypeMeanColumns);
    for (const BookTypeMean& mean : book.typeMeans) {
        ++at.row;
        text(at, 0, export_StanceTitle(mean.type));
        number(at, 1, static_cast<double>(mean.wrestlers));
        // A mean that is NaN leaves its cell empty, while the type keeps its row, so the rows the
        // charts cover still match typeMeans.
        number(at, 2, mean.meanRatio, workbook.ratio);
        number(at, 3, mean.meanChampionships, formats.mean);
    }
    if (!at.written || !widths(workbook, sheet, 0, 3, 13)) return false;

    // Title and headings take two rows, so the bins start at row + 2 and end at row + 1 + their
    // count: a title on row 18 with 5 bins gives rows 20 to 24. Column 3 holds the labels and
    // column 2 the counts.
    for (const auto& [row, histogram] : histograms) {
        const BookChartWords words = export_HistogramWords(*histogram);
        lxw_chart* chart = newChart(workbook, LXW_CHART_COLUMN, words);
        const auto last = static_cast<lxw_row_t>(row + 1 + histogram->counts.size());
        lxw_chart_series* series =
            chart == nullptr ? nullptr
                             : addSeries(workbook, chart, kBookDistributionsTitle, row + 2, last, 3, 2, words.series.c_str());
        if (series == nullptr) return false;
        // The labels are text, which constant-memory mode has written away.
        xlsx_SetTextCategories(series);
        // The gap is a percentage of a bar's width, so the bars almost touch, as in a histogram.
        chart_set_series_gap(chart, 10);
        if (!place(workbook, sheet, row, 4, chart)) return false;
    }
    // With no wrestlers there are no averages to draw. This is a success, and the line written
    // beside the title tells the reader.
    if (wrestlers == 0) return true;
    // 勝率 and 優勝回数 averaged per 型, side by side.
    const std::pair<BookChart, lxw_col_t> meanCharts[] = {{kBookTypeRatioChart, 2}, {kBookTypeChampionsChart, 3}};
    lxw_col_t col = 4;
    for (const auto& [kind, values] : meanCharts) {
        const BookChartWords words = export_ChartWords(kind);
        lxw_chart* chart = newChart(workbook, LXW_CHART_COLUMN, words);
        const auto last = static_cast<lxw_row_t>(means + 1 + book.typeMeans.size());
        lxw_chart_series* series =
            chart == nullptr ? nullptr
                             : addSeries(workbook, chart, kBookDistributionsTitle, means + 2, last, 0, values,
                                         words.series.c_str());
        if (series == nullptr) return false;
        // The 型 are text, which constant-memory mode has written away:
        // without this a reader would label the bars 1 to 5.
        xlsx_SetTextCategories(series);
        if (!place(workbook, sheet, means, col, chart)) return false;
        // Puts the second chart nine columns to the right, at column 13, so the two stand side by
        // side on the same row.
        col = static_cast<lxw_col_t>(col + 9);
    }
    return true;
}

}  // namespace

// Adds the sheets in the order they appear in the workbook and stops at the first failure,
// returning false. Sheets whose records were not read are left out, and that alone is not a
// failure. The about sheet is not written here: xlsx_WriteAboutSheet fills it separately.
bool xlsx_AddBookSheets(XlsxWorkbook& workbook, const RecordsBook& book, XlsxBookPlaces& places) {
    BookFormats formats{workbook_add_format(workbook.book), workbook_add_format(workbook.book),
                        workbook_add_format(workbook.book), workbook_add_format(workbook.book)};
    // All four are checked before the first is used, since the setters below go straight to the
    // format.
    if (!xlsx_Made(workbook, formats.title) || !xlsx_Made(workbook, formats.mean) ||
        !xlsx_Made(workbook, formats.decade) || !xlsx_Made(workbook, formats.bin))
        return false;
    format_set_bold(formats.title);
    format_set_font_size(formats.title, 12);
    format_set_num_format(formats.mean, "0.0");
    format_set_num_format(formats.decade, export_DecadeNumberFormat().c_str());
    format_set_align(formats.bin, LXW_ALIGN_CENTER);
    // Cleared first, so a book without champions leaves the default places and not those of an
    // earlier call.
    places = XlsxBookPlaces{};
    // Must be set before the first sheet, because code() and the rank labels read it. It is shared
    // by the whole file, so two books cannot be written at the same time.
    bookNames = book.about.names.names;
    if (book.retiredRead &&
        (!addRankingsSheet(workbook, book, formats) || !addStablesSheet(workbook, book, formats)))
        return false;
    if (book.champions.read && !addChampionsSheet(workbook, book, formats, places)) return false;
    // Comes after the champions to keep the sheet order, which is why retiredRead is tested a
    // second time. When the retired wrestlers were not read, the result is true.
    return !book.retiredRead || addDistributionsSheet(workbook, book, formats);
}
