// views.cpp - the links to the page's views and the words block their
// script reads, so that the routes are spelt in one place (export/) for the
// links written here and for those the script draws.
#include "html/views.h"

#include "export/derive.h"
#include "export/records_book.h"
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

}  // namespace

std::string html_RankingBlockId(std::size_t number) {
    return "ranking-" + std::to_string(number);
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
    html_Raw(out, "},\"types\":[");
    bool first = true;
    for (const StanceGroup& stance : export_StanceGroups()) {
        if (!first) html_Raw(out, ",");
        first = false;
        html_JsonString(out, stance.title);
    }
    html_Raw(out, "],\"ratioMinimumBouts\":");
    html_Integer(out, kBookRatioMinimumBouts);
    html_Raw(out, "}</script>\n");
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
