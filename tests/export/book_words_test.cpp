// book_words_test.cpp - the records book's words: notes and labels built
// from the rules' constants.
#include <gtest/gtest.h>

#include <string>

#include "export/book_words.h"

namespace {

TEST(BookWords, LabelsAndNotesComeFromTheRules) {
    EXPECT_EQ(export_RatioRuleNote(), "規定: " + std::to_string(kBookRatioMinimumBouts) + " 番以上");
    EXPECT_EQ(export_DecadeLabel(1950), "1950年代");
    EXPECT_EQ(export_DecadeNumberFormat(), "0\"年代\"");
    EXPECT_EQ(export_RankLabel(-1), "番付-1");
    const auto guide = export_SheetGuide();
    const std::string rankings = guide[3].second;
    for (const std::string& rule : {export_RatioRuleNote(), std::to_string(kBookRankingPlaces) + " 位",
                                    "最大 " + std::to_string(kBookRankingRows) + " 行"})
        EXPECT_NE(rankings.find(rule), std::string::npos) << rankings;
    EXPECT_NE(guide[4].second.find("上位 " + std::to_string(kBookStablesCharted) + " 部屋"), std::string::npos);
    EXPECT_NE(export_ChartWords(kBookStablesChart).title.find("上位" + std::to_string(kBookStablesCharted)),
              std::string::npos);
}

}  // namespace
