// views.h - what the page's C++ side writes for the views its script draws
// (one wrestler, one stable, wrestlers side by side): the links that open
// them, and the words and rules the script takes from the page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "export/names.h"
#include "export/records_book.h"
#include "html/writer.h"

// A link to the view of the wrestler or stable whose ID reads `id`, as the
// table writes it: <a href="#力士/1012">1012</a>.
void html_WrestlerLink(HtmlWriter& out, std::string_view id);
void html_StableLink(HtmlWriter& out, std::string_view id);
// The same link shown as `shown`: the stable's name beside its ID, 宮城野（42）.
void html_StableLinkShown(HtmlWriter& out, std::string_view id, std::string_view shown);
// The views' words as a JSON block of the page (id "view-words"): each
// route's first word and the 型 names in the game's order.
void html_WriteViewWords(HtmlWriter& out);
// The 型 names in the game's order as a JSON list, which the view words and
// the 型 column's header (its sorting and filter) both give the script.
std::string html_StanceOrder();
// The players' names as a JSON block of the page (id "names"), by kind and
// code, each as names_Shown gives it: {"rank":{"3":"関脇（3）"},"stable":{…}},
// for the script to show beside the codes it draws, as text. Nothing when
// there is no name.
void html_WriteNames(HtmlWriter& out, const Names& names);
// The id of the records book's `number`th ranking block (from 1, through
// 歴代ランキング's own and then the groups'): "ranking-1".
std::string html_RankingBlockId(std::size_t number);
// What each ranking of `book` ranks by, numbered as its block, as a JSON
// block of the page (id "ranking-measures"), so that the script ranks a
// stable's wrestlers by the book's own rules: its block's id and title, the
// roles of its values' columns, how they make the value ranked ("count",
// "sum", "ratio" with its bouts, "measure"), whom it takes by which role's
// bounds, and which way it runs.
void html_WriteRankingMeasures(HtmlWriter& out, const RecordsBook& book);
