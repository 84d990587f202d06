// strongest.cpp - 歴代最強's part of the page. The score is worked out by
// the page's script as the sliders move, from the rows already in the page;
// what it takes (the measures, their weights and words, and the columns by
// their role) is written here once, from export/strongest.h.
#include "html/strongest.h"

#include <charconv>

#include "export/book_words.h"
#include "export/strongest.h"
#include "html/page.h"

namespace {

// The table of retired wrestlers the page holds; null when it was not read.
const TableDescription* retiredTable(const RecordsBook& book) {
    // The first match wins, and a table counts only if its read flag is set, so a description
    // whose rows were not read is passed over. The pointer returned is the one the book entry
    // holds.
    for (const BookTable& table : book.about.tables)
        if (table.read && table.table->subject == kRowsRetiredWrestlers) return table.table;
    return nullptr;
}

void number(HtmlWriter& out, double value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    // to_chars ends its output with no null, so the length comes from the end pointer it returns.
    html_Raw(out, std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
}

// Writes the quoted name and its colon only; the commas between members are left to the caller.
void key(HtmlWriter& out, const char* name) {
    html_JsonString(out, name);
    html_Raw(out, ":");
}

// The script's block: the table its rows are in, the measures, and the words.
void writeWords(HtmlWriter& out, const TableDescription& table, const StrongestColumns& columns) {
    // The object is put together by hand: each member up to "top" is followed by its comma, so a
    // new one goes before "top" or has to move the closing brace.
    html_Raw(out, "<script type=\"application/json\" id=\"strongest-words\">{");
    // The same id html_TableSink builds the table's section and its "-data" rows block from, so
    // the two must keep using html_TableId.
    key(out, "table");
    html_JsonString(out, html_TableId(table));
    html_Raw(out, ",");
    key(out, "rows");
    html_Integer(out, static_cast<std::int64_t>(kStrongestRows));
    html_Raw(out, ",");
    key(out, "weightMax");
    html_Integer(out, kStrongestWeightMax);
    html_Raw(out, ",");
    key(out, "minimumBouts");
    html_Integer(out, kBookRatioMinimumBouts);
    html_Raw(out, ",");
    key(out, "columns");
    const std::pair<const char*, int> places[] = {{"wrestler", columns.wrestler}, {"stable", columns.stable},
                                                  {"rank", columns.rank},         {"stance", columns.stance},
                                                  {"wins", columns.wins},         {"losses", columns.losses}};
    html_Raw(out, "{");
    for (std::size_t i = 0; i < std::size(places); ++i) {
        if (i > 0) html_Raw(out, ",");
        key(out, places[i].first);
        html_Integer(out, places[i].second);
    }
    html_Raw(out, "},");
    key(out, "measures");
    html_Raw(out, "[");
    const std::span<const StrongestMeasure> measures = export_StrongestMeasures();
    // The index m serves both the measures and columns.parts, so the two must stay in the same
    // order.
    for (std::size_t m = 0; m < measures.size(); ++m) {
        html_Raw(out, m > 0 ? ",{" : "{");
        key(out, "title");
        html_JsonString(out, measures[m].title);
        html_Raw(out, ",");
        key(out, "parts");
        html_Raw(out, "[");
        // A measure's columns end at the first negative entry or at kStrongestMaxParts: 4, 7, -1
        // is written as [4,7]. The bound is tested first, so the array is not read past its end.
        for (std::size_t p = 0; p < kStrongestMaxParts && columns.parts[m][p] >= 0; ++p) {
            if (p > 0) html_Raw(out, ",");
            html_Integer(out, columns.parts[m][p]);
        }
        html_Raw(out, "],");
        key(out, "ratio");
        html_Raw(out, measures[m].ratio ? "true," : "false,");
        key(out, "weight");
        number(out, measures[m].weight);
        html_Raw(out, ",");
        key(out, "why");
        html_JsonString(out, measures[m].why);
        html_Raw(out, "}");
    }
    html_Raw(out, "],");
    key(out, "headings");
    html_Raw(out, "[");
    // Each ranking title brings its own comma because the score's title always follows as the last
    // heading.
    for (const char* title : kBookRankingColumns) {
        html_JsonString(out, title);
        html_Raw(out, ",");
    }
    html_JsonString(out, kStrongestScoreTitle);
    html_Raw(out, "],");
    for (const auto& [name, text] : {std::pair{"weights", kStrongestWeightTitle}, std::pair{"reset", kStrongestResetTitle},
                                     std::pair{"nobody", kStrongestNobody}}) {
        key(out, name);
        html_JsonString(out, text);
        html_Raw(out, ",");
    }
    // Last member, so no comma comes after it.
    key(out, "top");
    html_JsonString(out, export_StrongestTopTitle());
    html_Raw(out, "}</script>\n");
}

}  // namespace

void html_WriteStrongest(HtmlWriter& out, const RecordsBook& book) {
    html_Raw(out, "<section class=\"book-part\" id=\"strongest\" aria-labelledby=\"strongest-heading\">\n");
    html_Wrapped(out, "<h2 id=\"strongest-heading\">", kStrongestTitle, "</h2>\n");
    const TableDescription* table = retiredTable(book);
    StrongestColumns columns{};
    ColumnRole missing = kRoleNone;
    // The null test has to come first, as the second half reads the table's columns. That call
    // also fills in the columns writeWords needs; without them neither the rules nor the JSON
    // block is written.
    if (table == nullptr || !export_StrongestColumnsOf(table->columns, columns, missing)) {
        // This path returns early, so it closes the section itself.
        html_Wrapped(out, "<p class=\"empty\">", kStrongestNoTable, "</p>\n</section>\n");
        return;
    }
    for (const std::string& rule : export_StrongestRules()) html_Wrapped(out, "<p>", rule, "</p>\n");
    // Written hidden, while the next paragraph is written visible, so a page whose script never
    // runs shows only the latter.
    html_Wrapped(out, "<p class=\"strongest-how\" hidden>", kStrongestPageHow, "</p>\n");
    html_Wrapped(out, "<p class=\"empty strongest-noscript\">", kStrongestNoScript, "</p>\n");
    writeWords(out, *table, columns);
    html_Raw(out, "</section>\n");
}
