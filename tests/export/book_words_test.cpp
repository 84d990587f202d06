// book_words_test.cpp - the records book's words: notes and labels built
// from the rules' constants, and bin labels, one for each bin whatever its
// width.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "export/book_words.h"

namespace {

TEST(BookWords, BinLabelsSayTheRangeWithTheDecimalsTheWidthNeeds) {
    const auto label = [](ValueKind kind, double first, double width, std::size_t bin) {
        const BookHistogram histogram{"", kind, 0, first, width, std::vector<std::uint64_t>(bin + 1, 0), 0, 0};
        return export_BinLabel(histogram, bin);
    };
    EXPECT_EQ(label(kValueInteger, 180, 5, 0), "180〜184");
    EXPECT_EQ(label(kValueInteger, 180, 5, 2), "190〜194");
    EXPECT_EQ(label(kValueInteger, 180, 1, 3), "183");
    EXPECT_EQ(label(kValueInteger, -10, 5, 0), "-10〜-6");
    EXPECT_EQ(label(kValueRatio, 0.5, 0.002, 0), "0.500〜0.502");
    EXPECT_EQ(label(kValueRatio, 0.5, 0.05, 1), "0.55〜0.60");
    EXPECT_EQ(label(kValueRatio, 0.3, 0.1, 0), "0.3〜0.4");
    EXPECT_EQ(label(kValueRatio, -0.002, 0.002, 0), "-0.002〜0.000");
    EXPECT_EQ(label(kValueRatio, 0, 1, 2), "2〜3");
}

TEST(BookWords, DistinctBinsHaveDistinctLabelsForEveryWidth) {
    struct Widths {
        ValueKind kind;
        std::vector<double> widths;
        std::vector<double> firsts;  // in widths
    };
    const Widths table[] = {
        {kValueInteger, {1, 2, 5, 10, 20, 50, 100, 1000, 100000000}, {-3, 0, 7, 36}},
        {kValueRatio, {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2}, {-7, 0, 3, 150, 499}},
    };
    for (const Widths& row : table) {
        for (const double width : row.widths) {
            for (const double first : row.firsts) {
                BookHistogram histogram{"", row.kind, 0, first * width, width, std::vector<std::uint64_t>(40, 0), 0, 0};
                std::set<std::string> labels;
                for (std::size_t i = 0; i < histogram.counts.size(); ++i) labels.insert(export_BinLabel(histogram, i));
                EXPECT_EQ(labels.size(), histogram.counts.size()) << "width " << width << ", first " << first * width;
            }
        }
    }
}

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
