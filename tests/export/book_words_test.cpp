// book_words_test.cpp - the records book's words: every way a table can
// end worded in Japanese with the input by its file name, the record and
// the rows still written; the system's errors in Japanese; and bin labels,
// one for each bin whatever its width.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "export/book_words.h"
#include "export/statistics.h"
#include "export/tables.h"

namespace {

// The record size of r_kiroku.dat, so that offsets name whole records.
std::uint64_t careerRecord() {
    return export_InputFile(kFileCareer).recordSize;
}

// `text` without the input files' names and the book's 力士ID: what is
// left must be no English.
std::string withoutFileNames(std::string text) {
    // The names come from export_InputFile, so a renamed input needs no change here. The 力士ID
    // entry is there because its "ID" would otherwise count as English.
    std::vector<std::string> names{"力士ID"};
    for (const SaveFile file : {kFileRetired, kFileCareer, kFileChampion}) names.push_back(export_InputFile(file).name);
    // Each search starts again from the beginning after an erase, so repeated names all go. The
    // names must not be empty: find would match an empty one at 0 forever.
    for (const std::string& name : names)
        for (std::size_t at; (at = text.find(name)) != std::string::npos;) text.erase(at, name.size());
    return text;
}

// Looks at single bytes, which suits UTF-8: each byte of a Japanese character is 0x80 or above and
// cannot pass for an ASCII letter. Full-width Latin letters are not noticed for the same reason.
bool hasLatinLetter(const std::string& text) {
    for (const char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

// A table that ran and was read, for outcomes that got past opening their files. The table is
// kRdataTable in every case; a test that wants another changes it afterwards.
BookTable readTable(const ExportOutcome& outcome) {
    BookTable table{.table = &kRdataTable, .ran = true, .read = true, .stoppedEarly = false, .outcome = outcome};
    // A quit or a failed write counts as stopped whatever the reason says. Only a finished export
    // is put to export_StoppedEarly, which tells a full read from one that ended on a cut, failed
    // or mismatched record.
    table.stoppedEarly = outcome.status != kExportFinished || export_StoppedEarly(kRdataTable, outcome);
    return table;
}

TEST(BookWords, EveryEndingIsJapaneseAndNamesTheFileTheRecordAndTheRows) {
    struct Case {
        BookTable table;
        std::vector<std::string> says;
    };
    // The offset where record 9998 begins, counting from one: 9997 whole records lie before it.
    // The wording must turn the offset back into 9998, so an answer of 9997 or 9999 fails.
    const std::uint64_t at9998 = careerRecord() * 9997;
    // The first case never ran; the next four ran but read nothing, so they are built by hand with
    // read false; the rest go through readTable. kRecordNone appears with two reasons: with
    // kEndRetiredFile it is the normal end, with kEndCareerFile it means the career file ran out
    // first.
    const Case cases[] = {
        {BookTable{.table = &kRdataTable}, {"読みませんでした"}},
        {BookTable{.table = &kRdataTable, .ran = true, .read = false, .stoppedEarly = false,
                   .outcome = {.status = kExportInputFailed, .file = kFileCareer, .error = ENOENT}},
         {"読めませんでした", "r_kiroku.dat を開けません", "ファイルがありません"}},
        {BookTable{.table = &kRdataTable, .ran = true, .read = false, .stoppedEarly = false,
                   .outcome = {.status = kExportInputFailed, .file = kFileRetired, .error = EISDIR}},
         {"retirerikisi.dat を開けません", "通常のファイルではありません"}},
        {BookTable{.table = &kRdataTable, .ran = true, .read = false, .stoppedEarly = false,
                   .outcome = {.status = kExportInputFailed, .file = kFileRetired, .error = EACCES}},
         {"retirerikisi.dat を開けません", "アクセスが許可されていません"}},
        {BookTable{.table = &kRdataTable, .ran = true, .read = false, .stoppedEarly = false,
                   .outcome = {.status = kExportOutputFailed, .error = ENOSPC}},
         {"書き出せませんでした", "ディスクの空きがありません"}},
        {readTable({.status = kExportFinished, .reason = kEndRetiredFile, .last = kRecordNone, .rows = 12}),
         {"最後まで読みました"}},
        {readTable({.status = kExportFinished, .reason = kEndCareerFile, .last = kRecordCut, .file = kFileCareer,
                    .offset = at9998, .rows = 9000}),
         {"途中で止まりました", "r_kiroku.dat の 9998 件目", "途切れています", "それまでの 9000 行を書き出しました"}},
        {readTable({.status = kExportFinished, .reason = kEndCareerFile, .last = kRecordFailed, .file = kFileCareer,
                    .offset = at9998, .rows = 9000, .error = EIO}),
         {"r_kiroku.dat の 9998 件目を読めません", "入出力エラー", "9000 行"}},
        {readTable({.status = kExportFinished, .reason = kEndCareerFile, .last = kRecordNone, .file = kFileCareer,
                    .offset = at9998, .rows = 1}),
         {"r_kiroku.dat が retirerikisi.dat より先に終わっています", "9998 件目", "それまでの 1 行"}},
        {readTable({.status = kExportFinished, .reason = kEndIdMismatch, .last = kRecordWhole, .file = kFileCareer,
                    .offset = at9998, .rows = 0}),
         {"9998 件目で retirerikisi.dat と r_kiroku.dat の力士IDが食い違っています", "書き出した行はありません"}},
        {readTable({.status = kExportWriteFailed, .rows = 40, .error = EFBIG}),
         {"途中で止まりました", "書き込めませんでした", "ファイルが大きすぎます", "40 行"}},
        {readTable({.status = kExportQuit, .rows = 7}), {"中断しました", "7 行"}},
    };
    for (const Case& c : cases) {
        const std::string ending = export_BookEnding(c.table);
        for (const std::string& part : c.says) EXPECT_NE(ending.find(part), std::string::npos) << ending << " / " << part;
        EXPECT_FALSE(hasLatinLetter(withoutFileNames(ending))) << ending;
        // A slash would mean that a path had slipped in where only the file name belongs.
        EXPECT_EQ(ending.find('/'), std::string::npos) << ending;
    }
}

TEST(BookWords, TheWarningNamesEachTableThatStopped) {
    const ExportOutcome cut{.status = kExportFinished, .reason = kEndCareerFile, .last = kRecordCut};
    std::vector<BookTable> tables{readTable(cut), readTable(cut)};
    // Only the name changes: stoppedEarly keeps the value readTable worked out for the first
    // table.
    tables[1].table = &kYdataTable;
    EXPECT_EQ(export_BookWarning(tables),
              "注意: 引退力士と優勝力士の表は途中で止まりました。書き出した行と集計は、止まるまでに読んだ分だけです。");
    // The outcomes still say the record was cut, so the empty answer shows that the warning goes
    // by stoppedEarly alone.
    tables[0].stoppedEarly = tables[1].stoppedEarly = false;
    EXPECT_EQ(export_BookWarning(tables), "");
}

TEST(BookWords, SystemErrorsHaveJapaneseWordsAndOthersTheirNumber) {
    std::set<std::string> words;
    for (const int error : {ENOENT, ENOTDIR, EISDIR, EACCES, EPERM, EBUSY, EEXIST, EIO, ENOSPC, EFBIG, EROFS,
                            ENAMETOOLONG, EMFILE, ENOMEM, EINVAL}) {
        const std::string text = export_SystemErrorJa(error);
        EXPECT_FALSE(hasLatinLetter(text)) << text;
        // エラー番号 is the wording for errors without words of their own, so none of the listed ones
        // may fall back to it.
        EXPECT_EQ(text.find("エラー番号"), std::string::npos) << error << ": " << text;
        words.insert(text);
    }
    // The set drops repeats, so 15 is reached only if no two errors share a text. An error added
    // to the list above raises this number too.
    EXPECT_EQ(words.size(), 15u) << "each error its own words";
    EXPECT_EQ(export_SystemErrorJa(12345), "エラー番号 12345");
}

TEST(BookWords, BinLabelsSayTheRangeWithTheDecimalsTheWidthNeeds) {
    const auto label = [](ValueKind kind, double first, double width, std::size_t bin) {
        // Has bin + 1 empty counts, just enough for the index asked for to exist.
        const BookHistogram histogram{"", kind, 0, first, width, std::vector<std::uint64_t>(bin + 1, 0), 0, 0};
        return export_BinLabel(histogram, bin);
    };
    // Integer bins name the last value they hold, not the next bin's start: bin 2 begins at 180 +
    // 2 × 5 = 190 and ends at 194. With width 1 both ends are equal and one number is left.
    EXPECT_EQ(label(kValueInteger, 180, 5, 0), "180〜184");
    EXPECT_EQ(label(kValueInteger, 180, 5, 2), "190〜194");
    EXPECT_EQ(label(kValueInteger, 180, 1, 3), "183");
    EXPECT_EQ(label(kValueInteger, -10, 5, 0), "-10〜-6");
    // Ratio bins name both edges, so the upper one is also the next bin's lower one. The width
    // sets the decimals for both: 0.05 needs two, hence 0.60 and not 0.6.
    EXPECT_EQ(label(kValueRatio, 0.5, 0.002, 0), "0.500〜0.502");
    EXPECT_EQ(label(kValueRatio, 0.5, 0.05, 1), "0.55〜0.60");
    EXPECT_EQ(label(kValueRatio, 0.3, 0.1, 0), "0.3〜0.4");
    // The upper edge, -0.002 + 0.002, must come out without a minus sign.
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
                // The first edge is a whole number of widths, so 150 at width 0.002 starts at 0.3.
                // The largest integer case starts at 36 × 100000000, past what 32 bits hold, so
                // labels made through an int would go wrong here.
                BookHistogram histogram{"", row.kind, 0, first * width, width, std::vector<std::uint64_t>(40, 0), 0, 0};
                std::set<std::string> labels;
                for (std::size_t i = 0; i < histogram.counts.size(); ++i) labels.insert(export_BinLabel(histogram, i));
                // Too few decimals would show up here: at width 0.005, two decimals give
                // neighbouring bins the same text.
                EXPECT_EQ(labels.size(), histogram.counts.size()) << "width " << width << ", first " << first * width;
            }
        }
    }
}

TEST(BookWords, LabelsAndNotesComeFromTheRules) {
    EXPECT_EQ(export_RatioRuleNote(), "規定: " + std::to_string(kBookRatioMinimumBouts) + " 番以上");
    EXPECT_EQ(export_DecadeLabel(1950), "1950年代");
    // A spreadsheet number format with the suffix as quoted text, so the cell can hold the plain
    // number 1950 and still read 1950年代.
    EXPECT_EQ(export_DecadeNumberFormat(), "0\"年代\"");
    // A rank with no name of its own is labelled 番付 and its number.
    EXPECT_EQ(export_RankLabel(-1), "番付-1");
    const auto guide = export_SheetGuide();
    // The guide is read by position here and below, so adding or moving a sheet shifts these
    // indexes.
    const std::string rankings = guide[3].second;
    for (const std::string& rule : {export_RatioRuleNote(), std::to_string(kBookRankingPlaces) + " 位",
                                    "最大 " + std::to_string(kBookRankingRows) + " 行"})
        EXPECT_NE(rankings.find(rule), std::string::npos) << rankings;
    for (const char* group : {kBookUncrownedTitle, kBookChampionBodiesTitle, kBookChampionAgesTitle})
        EXPECT_NE(rankings.find(group), std::string::npos) << rankings;
    EXPECT_NE(guide[4].second.find("上位 " + std::to_string(kBookStablesCharted) + " 部屋"), std::string::npos);
    // 分布's range, the bulk the statistics keep: 「1〜99 パーセンタイル」.
    const std::string bulk = std::to_string(std::lround(kBulkLow * 100)) + "〜" +
                             std::to_string(std::lround(kBulkHigh * 100)) + " パーセンタイル";
    EXPECT_EQ(guide[6].first, kBookDistributionsTitle);
    // The bounds are fractions; lround keeps a product such as 0.99 × 100 from being cut down to
    // 98 if it lands just below 99.
    EXPECT_NE(guide[6].second.find(bulk), std::string::npos) << guide[6].second;
    EXPECT_NE(export_ChartWords(kBookStablesChart).title.find("上位" + std::to_string(kBookStablesCharted)),
              std::string::npos);
}

}  // namespace
