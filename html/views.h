// views.h - what the page's C++ side writes for the views its script draws
// (one wrestler, one stable, wrestlers side by side): the links that open
// them, and the words and rules the script takes from the page.
#pragma once

#include <string_view>

#include "html/writer.h"

// A link to the view of the wrestler or stable whose ID reads `id`, as the
// table writes it: <a href="#力士/1012">1012</a>.
void html_WrestlerLink(HtmlWriter& out, std::string_view id);
void html_StableLink(HtmlWriter& out, std::string_view id);
// The views' words as a JSON block of the page (id "view-words"): each
// route's first word, the 型 names in the game's order, and the bouts that
// put a wrestler in the 勝率 ranking.
void html_WriteViewWords(HtmlWriter& out);
