// views.cpp - the links to the page's views and the words block their
// script reads, so that the routes are spelt in one place (export/) for the
// links written here and for those the script draws.
#include "html/views.h"

#include "export/derive.h"
#include "export/records_book.h"
#include "export/view_words.h"

namespace {

// An <a> to `route`'s view of `id`; the route's word is ours, the ID digits.
void routeLink(HtmlWriter& out, const char* route, std::string_view id) {
    html_Raw(out, "<a href=\"#");
    html_Raw(out, route);
    html_Wrapped(out, "/", id, "\">");
    html_Text(out, id);
    html_Raw(out, "</a>");
}

}  // namespace

void html_WrestlerLink(HtmlWriter& out, std::string_view id) {
    routeLink(out, kViewWrestlerRoute, id);
}

void html_StableLink(HtmlWriter& out, std::string_view id) {
    routeLink(out, kViewStableRoute, id);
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
