// view_words.h - the words of the report page's views of one wrestler, one
// stable and of wrestlers side by side: the first word of each view's
// address inside the page (#力士/1012, #部屋/42, #比較/1012,1026), which the
// page's links and its script both spell.
#pragma once

constexpr const char* kViewWrestlerRoute = "力士";
constexpr const char* kViewStableRoute = "部屋";
constexpr const char* kViewCompareRoute = "比較";
