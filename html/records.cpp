// records.cpp - the records book laid out as the page shows it: the
// rankings, the stables, the champions' records and the distributions, each
// block a plain table, each chart beside its numbers. Every figure comes
// from the RecordsBook; nothing here counts rows.
#include "html/records.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "export/book_words.h"
#include "export/derive.h"
#include "html/charts.h"
#include "html/page.h"
#include "html/strongest.h"
#include "html/views.h"

namespace {

// Lays out a finished RecordsBook as HTML sections, using html_Chart and html_GridChart for the
// drawings. html_WriteBook first stores the players' names in `bookNames`, which the cell and
// label helpers read, and then writes the parts in page order. Each part opens its section with
// startPart, writes a line of text instead of its blocks when the book has no data for it, and
// closes the section itself. Table titles and row cells are written by separate code, so their
// order and number have to be kept in step by hand.
constexpr int kRatioDecimals = 3, kMeanDecimals = 1;

// The players' names for the codes of the book html_WriteBook writes, so
// that every block shows them beside the codes it holds.
Names bookNames;

// Takes a signed 64-bit value; the book's unsigned counts are cast at each call.
std::string integer(std::int64_t value) {
    return std::to_string(value);
}

// `isText` marks a cell of words with the class "t"; the other cells are left as numbers.
void cell(HtmlWriter& out, const std::string& text, bool isText = false) {
    html_Wrapped(out, isText ? "<td class=\"t\">" : "<td>", text, "</td>");
}

// A cell whose ID links to its view (html_WrestlerLink, html_StableLink).
void idCell(HtmlWriter& out, void (*link)(HtmlWriter&, std::string_view), std::int64_t id) {
    // `link` picks the kind of view. The text made from the ID lives until the call returns, which
    // is long enough for the string_view it receives.
    html_Raw(out, "<td>");
    link(out, integer(id));
    html_Raw(out, "</td>");
}

// A 番付 code's cell: 「関脇（3）」 where the players named it, else the code.
void rankCell(HtmlWriter& out, std::int32_t rank) {
    cell(out, names_Shown(bookNames, kNameRank, rank));
}

// A 部屋ID's cell, a link to its view shown as 「宮城野（42）」 where named.
void stableCell(HtmlWriter& out, std::int32_t heyaID) {
    html_Raw(out, "<td>");
    // Two texts are passed: the bare ID for the link, and the name with its ID to show. Linking by
    // the shown text would tie the link to what the players called the stable.
    html_StableLinkShown(out, integer(heyaID), names_Shown(bookNames, kNameStable, heyaID));
    html_Raw(out, "</td>");
}

// Leaves tbody and table open; the caller writes its rows and then closes both.
void headRow(HtmlWriter& out, const std::vector<std::string>& titles) {
    html_Raw(out, "<thead><tr>");
    for (const std::string& title : titles) {
        html_Wrapped(out, "<th scope=\"col\">", title, "</th>");
    }
    html_Raw(out, "</tr></thead>\n<tbody>\n");
}

// Opens a section that the caller must close on every path, early returns included. The page's
// contents list links to these ids, so a change here has to be made there too.
void startPart(HtmlWriter& out, const char* id, const char* title) {
    html_Raw(out, "<section class=\"book-part\" id=\"");
    html_Raw(out, id);
    html_Raw(out, "\" aria-labelledby=\"");
    html_Raw(out, id);
    html_Raw(out, "-heading\">\n<h2 id=\"");
    html_Raw(out, id);
    html_Wrapped(out, "-heading\">", title, "</h2>\n");
}

// A heading of `tag` ("h3"), its note beside it in small type; `id`: its id, if any.
void heading(HtmlWriter& out, const char* tag, const std::string& title, const std::string& note = "",
             const std::string& id = "") {
    // The tag and the id go into the markup unescaped, so they must come from this code, while
    // title and note are written as text.
    html_Raw(out, std::string("<") + tag + (id.empty() ? "" : " id=\"" + id + "\"") + ">");
    html_Text(out, title);
    // An empty note leaves out the brackets as well, so callers can pass a note that may be empty
    // without testing it.
    if (!note.empty()) {
        html_Wrapped(out, " <small>（", note, "）</small>");
    }
    html_Raw(out, std::string("</") + tag + ">\n");
}

void heading3(HtmlWriter& out, const std::string& title, const std::string& note = "") {
    heading(out, "h3", title, note);
}

// The default class marks a line that stands where a table or chart would have been.
void line(HtmlWriter& out, const std::string& text, const char* cssClass = "empty") {
    html_Wrapped(out, std::string("<p class=\"") + cssClass + "\">", text, "</p>\n");
}

// Copies the fixed titles into a vector so that callers can add columns known only from the book,
// such as one per type or rank.
std::vector<std::string> titles(std::initializer_list<std::span<const char* const>> parts) {
    std::vector<std::string> all;
    for (std::span<const char* const> part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::string typeName(const char* type) {
    return export_StanceTitle(type);
}

// A chart of `words`, to be given its categories and series.
HtmlChart chartOf(const char* id, const BookChartWords& words) {
    // Fields not named here keep their defaults: an axis from 0 to 1, bars rather than a line, no
    // decimals and no note.
    return HtmlChart{.id = id, .title = words.title, .description = words.description,
                     .categoryTitle = words.across, .valueTitle = words.up};
}

void writeRanking(HtmlWriter& out, const BookRanking& ranking, const char* headingTag) {
    // The heading comes before the test for entries, so an empty ranking still has its title above
    // the line that explains it.
    heading(out, headingTag, ranking.title, ranking.note);
    if (ranking.entries.empty()) {
        line(out, ranking.emptyLine);
        return;
    }
    std::vector<std::string> head = titles({kBookRankingColumns});
    // The fixed titles must match the five cells written first in each row: place, wrestler,
    // stable, rank and type. The ranking's own value columns follow them.
    head.insert(head.end(), ranking.valueTitles, ranking.valueTitles + ranking.valueCount);
    html_Raw(out, "<table class=\"book ranking\">");
    headRow(out, head);
    for (const BookRankingEntry& entry : ranking.entries) {
        html_Raw(out, "<tr>");
        cell(out, integer(entry.place));
        idCell(out, html_WrestlerLink, entry.rikisiID);
        stableCell(out, entry.heyaID);
        rankCell(out, entry.rank);
        cell(out, typeName(entry.type), true);
        // Ratios get three decimals and every other kind none, so 0.6543 shows as 0.654 and 12 as
        // 12.
        for (std::size_t v = 0; v < ranking.valueCount; ++v)
            cell(out, html_Number(entry.values[v], ranking.valueKinds[v] == kValueRatio ? kRatioDecimals : 0));
        html_Raw(out, "</tr>\n");
    }
    // Entries tied beyond the list are told in one row that spans the whole table, its colspan
    // taken from the number of titles.
    if (ranking.moreTied > 0) {
        html_Wrapped(out, "<tr><td class=\"t\" colspan=\"" + integer(static_cast<std::int64_t>(head.size())) + "\">",
                     export_MoreTiedNote(ranking.moreTied), "</td></tr>\n");
    }
    html_Raw(out, "</tbody></table>\n");
}

// A ranking's block, with the id a wrestler's view links to: "ranking-1",
// numbered on through the groups' blocks.
void writeRankingBlock(HtmlWriter& out, const BookRanking& ranking, std::size_t number, const char* headingTag) {
    html_Raw(out, "<div class=\"ranking-block\" id=\"");
    // The id comes from the same function that other code can use to link here, so the numbering
    // passed in has to follow the order of the blocks.
    html_Raw(out, html_RankingBlockId(number));
    html_Raw(out, "\">");
    writeRanking(out, ranking, headingTag);
    html_Raw(out, "</div>\n");
}

// 歴代ランキング's own blocks, then each group's in a part of its own
// under them (its heading h3, its blocks' h4), and the measures the
// page's script ranks a stable's wrestlers by.
void writeRankings(HtmlWriter& out, const RecordsBook& book) {
    startPart(out, "rankings", kBookRankingsTitle);
    // Without the retired wrestlers the section keeps its heading and id, so links to it still
    // arrive somewhere.
    if (!book.retiredRead) {
        line(out, kBookNoRankings);
    } else {
        // One count for the whole section, raised before each block: after 8 blocks of its own,
        // the first block of the first group is number 9. Writing the blocks in another order
        // would change their ids.
        std::size_t number = 0;
        html_Raw(out, "<div class=\"book-blocks\">");
        for (const BookRanking& ranking : book.rankings) writeRankingBlock(out, ranking, ++number, "h3");
        html_Raw(out, "</div>\n");
        for (std::size_t g = 0; g < book.rankingGroups.size(); ++g) {
            const BookRankingGroup& group = book.rankingGroups[g];
            // Counted from 1, giving "ranking-group-1"; the section's aria-labelledby and the
            // heading's id are both built from it and must agree.
            const std::string id = "ranking-group-" + integer(static_cast<std::int64_t>(g + 1));
            html_Raw(out, "<section class=\"ranking-group\" id=\"" + id + "\" aria-labelledby=\"" + id + "-heading\">\n");
            heading(out, "h3", group.title, group.note, id + "-heading");
            html_Raw(out, "<div class=\"book-blocks\">");
            for (const BookRanking& ranking : group.rankings) writeRankingBlock(out, ranking, ++number, "h4");
            html_Raw(out, "</div>\n</section>\n");
        }
        // Written inside this branch because the measures are there for rankings, and there are
        // none when the table was not read.
        html_WriteRankingMeasures(out, book);
    }
    html_Raw(out, "</section>\n");
}

// The largest of `values` and `floor`, for an axis from 0.
double largest(const std::vector<double>& values, double floor = 1) {
    // Starting from the floor keeps the axis from having no height: values that are all 0 give a
    // maximum of 1.
    double most = floor;
    for (double value : values)
        if (std::isfinite(value)) most = std::max(most, value);
    return most;
}

void writeStables(HtmlWriter& out, const RecordsBook& book) {
    startPart(out, "stables", kBookStablesTitle);
    // Two different cases share this exit: the table was not read, or it was read and gave no
    // stable. The line below tells the reader which.
    if (!book.retiredRead || book.stables.empty()) {
        line(out, book.retiredRead ? kBookNoStablesWrestlers : kBookNoStables);
        html_Raw(out, "</section>\n");
        return;
    }
    const BookChartWords words = export_ChartWords(kBookStablesChart);
    HtmlChart chart = chartOf("chart-stables", words);
    HtmlSeries championships{words.series, {}};
    // The chart takes the first stables in the book's order, up to kBookStablesCharted; the table
    // further down lists them all.
    for (std::size_t i = 0; i < book.stables.size() && i < kBookStablesCharted; ++i) {
        chart.categories.push_back(names_Shown(bookNames, kNameStable, book.stables[i].heyaID));
        championships.values.push_back(static_cast<double>(book.stables[i].championships));
    }
    chart.min = 0;
    // Read the values for the axis before the series is moved into the chart on the next line;
    // after the move this vector can no longer be relied on.
    chart.max = largest(championships.values);
    chart.series.push_back(std::move(championships));
    html_Chart(out, chart, "");

    std::vector<std::string> head = titles({kBookStableColumns});
    // One column per type after the fixed ones. The perType counts at the end of each row must be
    // in the order of book.types.
    for (const char* type : book.types) head.push_back(typeName(type));
    html_Raw(out, "<div class=\"table-wrap\"><table class=\"book\" id=\"stables-table\">");
    headRow(out, head);
    for (const BookStable& stable : book.stables) {
        html_Raw(out, "<tr>");
        stableCell(out, stable.heyaID);
        cell(out, integer(static_cast<std::int64_t>(stable.wrestlers)));
        cell(out, integer(stable.championships));
        cell(out, integer(static_cast<std::int64_t>(stable.champions)));
        cell(out, integer(stable.goldStars));
        cell(out, integer(stable.prizes));
        // A mean that is not a finite number shows as a dash through html_Number, so no test is
        // needed here.
        cell(out, html_Number(stable.meanRatio, kRatioDecimals));
        cell(out, html_Number(stable.meanRetireAge, kMeanDecimals));
        // The ID is used only when the book says there is a best wrestler; otherwise an empty cell
        // keeps the later columns in place.
        if (stable.hasBest) idCell(out, html_WrestlerLink, stable.bestRikisiID);
        else cell(out, "");
        for (std::uint64_t count : stable.perType) cell(out, integer(static_cast<std::int64_t>(count)));
        html_Raw(out, "</tr>\n");
    }
    html_Raw(out, "</tbody></table></div>\n");
    html_Raw(out, "</section>\n");
}

// For a count of 0 the result is empty, which makes heading() leave out the small print.
std::string leftOutNote(std::uint64_t count) {
    return count == 0 ? "" : export_LeftOutNote(count);
}

// Fills two charts over the same decades: the tournaments won at each rank, stacked, and the mean
// wins as a line.
void writeChampionCharts(HtmlWriter& out, const BookChampions& champions) {
    HtmlChart byRank = chartOf("chart-decade-ranks", export_ChartWords(kBookDecadeRanksChart));
    const BookChartWords winsWords = export_ChartWords(kBookDecadeWinsChart);
    HtmlChart wins = chartOf("chart-decade-wins", winsWords);
    HtmlSeries meanWins{winsWords.series, {}};
    std::vector<double> totals;
    // One pass fills both charts' categories and the mean wins, so index i is the same decade in
    // each of them.
    for (const BookDecade& decade : champions.decades) {
        byRank.categories.push_back(export_DecadeLabel(decade.firstYear));
        wins.categories.push_back(export_DecadeLabel(decade.firstYear));
        meanWins.values.push_back(decade.meanWins);
        totals.push_back(static_cast<double>(decade.tournaments));
    }
    // Turns the data round: the book keeps counts per decade, the chart wants a series per rank. A
    // decade with fewer counts than there are ranks is filled up with 0, which draws no bar.
    for (std::size_t r = 0; r < champions.ranks.size(); ++r) {
        HtmlSeries series{export_RankLabel(bookNames, champions.ranks[r].rank), {}};
        for (const BookDecade& decade : champions.decades)
            series.values.push_back(r < decade.perRank.size() ? static_cast<double>(decade.perRank[r]) : 0);
        byRank.series.push_back(std::move(series));
    }
    byRank.min = 0;
    // Stacked bars reach the sum of their series, so the axis is sized from the decades' totals.
    // With 40, 15 and 5 wins at three ranks it must reach 60; the largest single series would stop
    // it at 40.
    byRank.max = largest(totals);
    wins.series.push_back(std::move(meanWins));
    wins.line = true;
    wins.decimals = kMeanDecimals;
    // The range comes from the book rather than from largest(), so it need not start at 0. Means
    // outside it are drawn at the end of the axis, and the note below says how many there are.
    wins.min = champions.meanWinsAxis.min;
    wins.max = champions.meanWinsAxis.max;
    if (champions.meanWinsAxis.outside > 0) wins.note = export_OutsideDecadesNote(champions.meanWinsAxis.outside);
    html_Chart(out, wins, kBookNoChampionsChart);
    html_Chart(out, byRank, kBookNoChampionsChart);
}

void writeChampions(HtmlWriter& out, const RecordsBook& book) {
    const BookChampions& champions = book.champions;
    startPart(out, "champion-records", kBookChampionsTitle);
    // The test on `read` comes first in meaning as well: the line chosen below separates records
    // that were not read from records that hold no tournament.
    if (!champions.read || champions.tournaments == 0) {
        line(out, champions.read ? kBookNoTournaments : kBookNoChampionRecords);
        html_Raw(out, "</section>\n");
        return;
    }
    writeChampionCharts(out, champions);
    // The blocks below sit side by side in this div. Each block's closing tag is written together
    // with the opening of the next, so moving one means moving those tags too.
    html_Raw(out, "<div class=\"book-blocks\">");
    html_Raw(out, "<div>");
    // The small print tells how many records could not be counted in this table, and is absent
    // when there were none.
    heading3(out, kBookScoresTitle, leftOutNote(champions.scoresLeftOut));
    html_Raw(out, "<table class=\"book\">");
    headRow(out, titles({kBookScoreColumns}));
    for (const BookScore& score : champions.scores) {
        html_Raw(out, "<tr>");
        cell(out, integer(score.wins));
        cell(out, integer(score.losses));
        cell(out, integer(static_cast<std::int64_t>(score.count)));
        html_Raw(out, "</tr>\n");
    }
    html_Raw(out, "</tbody></table></div>\n<div>");
    heading3(out, kBookRanksTitle);
    html_Raw(out, "<table class=\"book\">");
    headRow(out, titles({kBookRankColumns}));
    for (const BookRankCount& rank : champions.ranks) {
        html_Raw(out, "<tr>");
        rankCell(out, rank.rank);
        cell(out, integer(static_cast<std::int64_t>(rank.count)));
        html_Raw(out, "</tr>\n");
    }
    html_Raw(out, "</tbody></table></div>\n<div>");
    heading3(out, kBookDecadesTitle, leftOutNote(champions.decadesLeftOut));
    std::vector<std::string> head = titles({kBookDecadeColumns});
    // The decades' columns end with one per rank, in the order of champions.ranks; the perRank
    // cells of each row rely on that order.
    for (const BookRankCount& rank : champions.ranks) head.push_back(export_RankLabel(bookNames, rank.rank));
    html_Raw(out, "<table class=\"book\">");
    headRow(out, head);
    for (const BookDecade& decade : champions.decades) {
        html_Raw(out, "<tr>");
        cell(out, export_DecadeLabel(decade.firstYear));
        cell(out, integer(static_cast<std::int64_t>(decade.tournaments)));
        cell(out, integer(static_cast<std::int64_t>(decade.perfect)));
        // Uses the same number of decimals as the chart's table, so the two show the same figure
        // for a decade.
        cell(out, html_Number(decade.meanWins, kMeanDecimals));
        for (std::uint64_t count : decade.perRank) cell(out, integer(static_cast<std::int64_t>(count)));
        html_Raw(out, "</tr>\n");
    }
    html_Raw(out, "</tbody></table></div>\n<div>");
    heading3(out, kBookPerfectTitle, leftOutNote(champions.perfectLeftOut));
    // An empty list gets a line of text inside its block, so the heading stays and the closing
    // tags below fit both cases.
    if (champions.perfect.empty()) {
        line(out, kBookNoPerfect);
    } else {
        html_Raw(out, "<table class=\"book\">");
        headRow(out, titles({kBookPerfectColumns}));
        for (const BookPerfect& perfect : champions.perfect) {
            html_Raw(out, "<tr>");
            cell(out, integer(perfect.year));
            cell(out, integer(perfect.month));
            cell(out, integer(perfect.wins));
            rankCell(out, perfect.rank);
            html_Raw(out, "</tr>\n");
        }
        html_Raw(out, "</tbody></table>");
    }
    // Closes the last block, the div around the blocks and the section, in that order.
    html_Raw(out, "</div></div>\n</section>\n");
}

// With no bins html_Chart writes the kBookNoData line; with bins that are all 0 it still draws its
// axes, from 0 to 1.
void writeHistogram(HtmlWriter& out, const BookHistogram& histogram, const char* id) {
    const BookChartWords words = export_HistogramWords(histogram);
    HtmlChart chart = chartOf(id, words);
    HtmlSeries counts{words.series, {}};
    for (std::size_t i = 0; i < histogram.counts.size(); ++i) {
        // Label and count are added in the same step, which keeps the series as long as the
        // categories.
        chart.categories.push_back(export_BinLabel(histogram, i));
        counts.values.push_back(static_cast<double>(histogram.counts[i]));
    }
    chart.min = 0;
    chart.max = largest(counts.values);
    chart.series.push_back(std::move(counts));
    // Values below the first bin or above the last have no bar, so the note accounts for them.
    if (histogram.below + histogram.above > 0) chart.note = export_OutsideBinsNote(histogram);
    html_Chart(out, chart, kBookNoData);
}

void writeTypeCharts(HtmlWriter& out, const RecordsBook& book) {
    const BookChartWords countWords = export_ChartWords(kBookTypeCountsChart);
    const BookChartWords ratioWords = export_ChartWords(kBookTypeRatioChart);
    const BookChartWords championWords = export_ChartWords(kBookTypeChampionsChart);
    HtmlChart counts = chartOf("chart-type-counts", countWords);
    HtmlChart ratio = chartOf("chart-type-ratio", ratioWords);
    HtmlChart championships = chartOf("chart-type-championships", championWords);
    HtmlSeries people{countWords.series, {}}, ratios{ratioWords.series, {}}, means{championWords.series, {}};
    for (const BookTypeMean& type : book.typeMeans) {
        // The three charts get the same categories here, and each one's value is added just below,
        // so the types line up in all of them.
        for (HtmlChart* chart : {&counts, &ratio, &championships}) chart->categories.push_back(typeName(type.type));
        people.values.push_back(static_cast<double>(type.wrestlers));
        ratios.values.push_back(type.meanRatio);
        means.values.push_back(type.meanChampionships);
    }
    // The maxima must be taken before the series are moved away further down. The lower end stays
    // at HtmlChart's default of 0.
    counts.max = largest(people.values);
    // The axis reaches at least 1, so a bar's height reads directly as a share: a ratio of 0.55
    // fills 55% of the plot.
    ratio.max = std::max(1.0, largest(ratios.values));
    championships.max = largest(means.values);
    ratio.decimals = kRatioDecimals;
    championships.decimals = 2;
    counts.series.push_back(std::move(people));
    ratio.series.push_back(std::move(ratios));
    championships.series.push_back(std::move(means));
    // No wrestler, no chart: the counts would be zeros and the means none.
    if (std::all_of(book.typeMeans.begin(), book.typeMeans.end(),
                    [](const BookTypeMean& type) { return type.wrestlers == 0; })) {
        // html_Chart tests for categories, so clearing them is enough to get its line of text; the
        // series may stay filled. A book with no types at all also ends up here.
        for (HtmlChart* chart : {&counts, &ratio, &championships}) chart->categories.clear();
    }
    heading3(out, kBookTypeMeansTitle);
    for (const HtmlChart* chart : {&counts, &ratio, &championships})
        html_Chart(out, *chart, kBookNoWrestlersChart);
}

// The bins of a histogram, as its chart labels them.
std::vector<std::string> binLabels(const BookHistogram& histogram) {
    std::vector<std::string> labels;
    // The grid shares export_BinLabel with the histograms, so a bin is worded alike in both.
    for (std::size_t i = 0; i < histogram.counts.size(); ++i) labels.push_back(export_BinLabel(histogram, i));
    return labels;
}

// 身長 against 体重, the book's grid of wrestlers.
void writeBodyChart(HtmlWriter& out, const RecordsBook& book) {
    const BookChartWords words = export_ChartWords(kBookBodyChart);
    // Weight runs across and height up, so a column is a weight bin and a row a height bin.
    HtmlGrid grid{.id = "chart-body",
                  .title = words.title,
                  .description = words.description,
                  .xTitle = book.weight.title,
                  .yTitle = book.height.title,
                  .xLabels = binLabels(book.weight),
                  .yLabels = binLabels(book.height),
                  .counts = {}};
    // The book's counts are taken over unchanged, so they must already be laid out as
    // html_GridChart reads them: all weight bins of the first height, then those of the next. With
    // 10 weight bins, height bin 2 and weight bin 3 are at index 23.
    grid.counts = book.body.counts;
    if (book.body.outside > 0) grid.note = export_OutsideBodiesNote(book.body.outside);
    html_GridChart(out, grid, kBookNoData);
}

void writeDistributions(HtmlWriter& out, const RecordsBook& book) {
    startPart(out, "distributions", kBookDistributionsTitle);
    // All the charts here, and the table after them, depend on the retired wrestlers having been
    // read, so a single test covers the whole part.
    if (!book.retiredRead) {
        line(out, kBookNoDistributions);
        html_Raw(out, "</section>\n");
        return;
    }
    writeHistogram(out, book.retireAge, "chart-retire-age");
    writeHistogram(out, book.ratio, "chart-ratio");
    writeHistogram(out, book.height, "chart-height");
    writeHistogram(out, book.weight, "chart-weight");
    writeBodyChart(out, book);
    writeTypeCharts(out, book);
    // One table that holds the figures of the three type charts together, a row per type. It is
    // written even when those charts gave way to a line of text.
    html_Raw(out, "<table class=\"book\">");
    headRow(out, titles({kBookTypeMeanColumns}));
    for (const BookTypeMean& type : book.typeMeans) {
        html_Raw(out, "<tr>");
        cell(out, typeName(type.type), true);
        cell(out, integer(static_cast<std::int64_t>(type.wrestlers)));
        cell(out, html_Number(type.meanRatio, kRatioDecimals));
        // Two decimals, as in the chart of the same means.
        cell(out, html_Number(type.meanChampionships, 2));
        html_Raw(out, "</tr>\n");
    }
    html_Raw(out, "</tbody></table>\n</section>\n");
}

}  // namespace

// Writes one book at a time: the names are kept in a variable of the whole file, so two calls must
// not overlap.
void html_WriteBook(HtmlWriter& out, const RecordsBook& book) {
    // Has to come before any part is written, as cells and chart labels look names up here. The
    // names stay in place after the return, until the next book replaces them.
    bookNames = book.about.names.names;
    html_Raw(out, "<div id=\"records\">\n");
    writeRankings(out, book);
    // The strongest wrestlers come from their own writer, placed between the rankings and the
    // stables as in the page's contents list.
    html_WriteStrongest(out, book);
    writeStables(out, book);
    writeChampions(out, book);
    writeDistributions(out, book);
    html_Raw(out, "</div>\n");
}
