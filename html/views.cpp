// views.cpp - the links to the page's views and the words block their
// script reads, so that the routes are spelt in one place (export/) for the
// links written here and for those the script draws; and the records
// book's rankings as measures the script ranks a stable's wrestlers by.
#include "html/views.h"

#include "export/derive.h"
#include "export/records_book.h"
#include "export/tables.h"
#include "export/view_words.h"

namespace {

// An <a> to `route`'s view of `id`, its text `shown`; the route's word is
// ours, the ID digits, and `shown` outside text, escaped.
void routeLink(HtmlWriter& out, const char* route, std::string_view id, std::string_view shown) {
    html_Raw(out, "<a href=\"#");
    html_Raw(out, route);
    html_Wrapped(out, "/", id, "\">");
    html_Text(out, shown);
    html_Raw(out, "</a>");
}

const char* rankedName(BookRankedValue ranked) {
    switch (ranked) {
        case kBookRankCount: return "count";
        case kBookRankSum: return "sum";
        case kBookRankRatio: return "ratio";
        case kBookRankMeasure: return "measure";
    }
    return "count";
}

// One ranking's measure: {"block":…,"title":…,"ranked":…,"roles":[…],…}.
void writeMeasure(HtmlWriter& out, const BookRanking& ranking, std::size_t number) {
    html_Raw(out, "{\"block\":");
    html_JsonString(out, html_RankingBlockId(number));
    html_Raw(out, ",\"title\":");
    html_JsonString(out, ranking.title);
    html_Raw(out, ",\"ranked\":\"");
    html_Raw(out, rankedName(ranking.ranked));
    html_Raw(out, "\",\"roles\":[");
    bool first = true;
    for (std::size_t v = 0; v < ranking.valueCount; ++v) {
        if (ranking.valueRoles[v] == kRoleNone) continue;  // a sum's own column
        if (!first) html_Raw(out, ",");
        first = false;
        html_JsonString(out, export_RoleKey(ranking.valueRoles[v]));
    }
    html_Raw(out, "]");
    if (ranking.ranked == kBookRankRatio) {
        html_Raw(out, ",\"minimumBouts\":");
        html_Integer(out, kBookRatioMinimumBouts);
    }
    // Whom it takes: the bounds of the role their 優勝 are in.
    if (ranking.wrestlers != kBookRankEveryone) {
        html_Raw(out, ",\"wrestlers\":{\"role\":");
        html_JsonString(out, export_RoleKey(kRoleChampionships));
        html_Raw(out, ranking.wrestlers == kBookRankChampions ? ",\"min\":" : ",\"max\":");
        html_Integer(out, ranking.wrestlers == kBookRankChampions ? kBookChampionMinimum : kBookChampionMinimum - 1);
        html_Raw(out, "}");
    }
    html_Raw(out, ranking.lowestFirst ? ",\"lowestFirst\":true}" : ",\"lowestFirst\":false}");
}

}  // namespace

std::string html_RankingBlockId(std::size_t number) {
    return "ranking-" + std::to_string(number);
}

void html_WriteRankingMeasures(HtmlWriter& out, const RecordsBook& book) {
    html_Raw(out, "<script type=\"application/json\" id=\"ranking-measures\">[");
    std::size_t number = 0;
    auto write = [&out, &number](const BookRanking& ranking) {
        if (number > 0) html_Raw(out, ",\n");
        writeMeasure(out, ranking, ++number);
    };
    for (const BookRanking& ranking : book.rankings) write(ranking);
    for (const BookRankingGroup& group : book.rankingGroups)
        for (const BookRanking& ranking : group.rankings) write(ranking);
    html_Raw(out, "]</script>\n");
}

void html_WrestlerLink(HtmlWriter& out, std::string_view id) {
    routeLink(out, kViewWrestlerRoute, id, id);
}

void html_StableLink(HtmlWriter& out, std::string_view id) {
    routeLink(out, kViewStableRoute, id, id);
}

void html_StableLinkShown(HtmlWriter& out, std::string_view id, std::string_view shown) {
    routeLink(out, kViewStableRoute, id, shown);
}

void html_WriteViewWords(HtmlWriter& out) {
    html_Raw(out, "<script type=\"application/json\" id=\"view-words\">{\"routes\":{\"wrestler\":");
    html_JsonString(out, kViewWrestlerRoute);
    html_Raw(out, ",\"stable\":");
    html_JsonString(out, kViewStableRoute);
    html_Raw(out, ",\"compare\":");
    html_JsonString(out, kViewCompareRoute);
    html_Raw(out, "},\"types\":");
    html_Raw(out, html_StanceOrder());
    html_Raw(out, "}</script>\n");
}

std::string html_StanceOrder() {
    HtmlWriter list{nullptr, "[", 0};
    for (const StanceGroup& stance : export_StanceGroups()) {
        if (list.buffer.size() > 1) html_Raw(list, ",");
        html_JsonString(list, stance.title);
    }
    html_Raw(list, "]");
    return list.buffer;
}

void html_WriteNames(HtmlWriter& out, const Names& names) {
    static constexpr const char* kKeys[kNameKinds] = {"rank", "stable"};  // as the script's column roles
    if (names.codes[kNameRank].empty() && names.codes[kNameStable].empty()) return;
    html_Raw(out, "<script type=\"application/json\" id=\"names\">{");
    for (std::size_t kind = 0; kind < kNameKinds; ++kind) {
        if (kind > 0) html_Raw(out, ",");
        html_JsonString(out, kKeys[kind]);
        html_Raw(out, ":{");
        bool first = true;
        for (const auto& [code, name] : names.codes[kind]) {
            if (!first) html_Raw(out, ",");
            first = false;
            html_JsonString(out, std::to_string(code));
            html_Raw(out, ":");
            html_JsonString(out, names_Shown(names, static_cast<NameKind>(kind), code));
        }
        html_Raw(out, "}");
    }
    html_Raw(out, "}</script>\n");
}
