// book_words.h - the records book's words, in Japanese (UTF-8), for every
// document alike: the workbook and the page read each sheet, block, column
// and chart title, empty-state sentence, note, label and ending here, and
// only lay them out. Notes that state a rule are built from the rule's
// constant; an outcome is worded here from the ExportOutcome itself, never
// from the console's words, so a document reads the same in any language.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "export/derive.h"
#include "export/records_book.h"

// ------------------------------------------------------------ parts and sheets

constexpr const char* kBookAboutTitle = "このブックについて";
constexpr const char* kBookPageAboutTitle = "このページについて";
constexpr const char* kBookRankingsTitle = "歴代ランキング";
constexpr const char* kBookStablesTitle = "部屋別";
constexpr const char* kBookChampionsTitle = "優勝の記録";
constexpr const char* kBookDistributionsTitle = "分布";
constexpr const char* kBookDictionaryTitle = "列の説明";
constexpr const char* kBookChartsTitle = "グラフ";
// The page's list of its parts, and the link to the records book at its top.
constexpr const char* kBookContentsTitle = "目次";
constexpr const char* kBookRecordsLink = "記録集";

// ------------------------------------------------------------ about

// The facts above the about block's table.
constexpr const char* kBookSlotFact = "保存スロット";
constexpr const char* kBookGameFact = "ゲームのフォルダー";
constexpr const char* kBookCreatedFact = "書き出した日時";
constexpr const char* kBookVersionFact = "バージョン";
// The fact of the names file, when one was given, and what came of it:
// its name as given, the names read and the lines skipped, or why it was
// not read.
constexpr const char* kBookNamesFact = "名前のファイル";
std::string export_BookNamesSource(const BookNames& names);
// The about block's table, one row per table.
constexpr const char* kBookAboutColumns[] = {"表", "行数", "書き出しの対象外", "終わり方"};

// True when an export of `table` that ran to an end stopped before its first input's end.
bool export_StoppedEarly(const TableDescription& table, const ExportOutcome& outcome);
// 終わり方: how the table ended, or why it was not read, in Japanese: the
// input by its file name, the record, and the rows still written.
std::string export_BookEnding(const BookTable& table);
// The line a document opens with when a table stopped early ("注意: ...",
// naming each such table); empty when every table read was read to its end.
std::string export_BookWarning(std::span<const BookTable> tables);
// What the system error `error` (an errno) means, in Japanese; a number
// without a wording of its own is named by its number.
std::string export_SystemErrorJa(int error);

// ------------------------------------------------------------ titles

// Values the rankings, stables and distributions are titled by.
constexpr const char* kBookChampionshipsTitle = "優勝回数";
constexpr const char* kBookCareerWinsTitle = "通算勝ち数";
constexpr const char* kBookRatioTitle = "勝率";
constexpr const char* kBookWinsTitle = "勝ち数";
constexpr const char* kBookLossesTitle = "負け数";
constexpr const char* kBookGoldStarsTitle = "金星";
constexpr const char* kBookPrizesTitle = "三賞";
constexpr const char* kBookOutstandingTitle = "殊勲賞";
constexpr const char* kBookFightingSpiritTitle = "敢闘賞";
constexpr const char* kBookTechniqueTitle = "技能賞";
constexpr const char* kBookTenure3Title = "在位数3";
constexpr const char* kBookTenure4Title = "在位数4";
constexpr const char* kBookTenure5Title = "在位数5";
constexpr const char* kBookRetireAgeTitle = "引退年齢";
constexpr const char* kBookHeightTitle = "身長";
constexpr const char* kBookWeightTitle = "体重";
constexpr const char* kBookStanceTitle = "型";
constexpr const char* kBookWrestlersTitle = "人数";

// The groups of rankings after 歴代ランキング's own, each with whom its
// rankings take, and their rankings' titles (the value columns are titled
// as above).
constexpr const char* kBookUncrownedTitle = "無冠の記録";
constexpr const char* kBookUncrownedNote = "優勝のない力士";
constexpr const char* kBookUncrownedPrizesTitle = "無冠の三賞";
constexpr const char* kBookUncrownedGoldStarsTitle = "無冠の金星";
constexpr const char* kBookUncrownedWinsTitle = "無冠の通算勝ち数";
constexpr const char* kBookChampionBodiesTitle = "優勝力士の体格";
constexpr const char* kBookChampionAgesTitle = "優勝力士の引退年齢";
constexpr const char* kBookChampionsNote = "優勝 1 回以上の力士";
constexpr const char* kBookTallestTitle = "優勝力士の身長（高い順）";
constexpr const char* kBookShortestTitle = "優勝力士の身長（低い順）";
constexpr const char* kBookHeaviestTitle = "優勝力士の体重（重い順）";
constexpr const char* kBookLightestTitle = "優勝力士の体重（軽い順）";
constexpr const char* kBookYoungestTitle = "優勝力士の引退年齢（若い順）";
constexpr const char* kBookOldestTitle = "優勝力士の引退年齢（高い順）";

// The columns every ranking entry starts with, before its values.
constexpr const char* kBookRankingColumns[] = {"順位", "力士ID", "部屋ID", "番付", "型"};
// 部屋別's columns before the one per 型 (titled by the 型's Japanese name).
constexpr const char* kBookStableColumns[] = {"部屋ID", "人数", "優勝回数", "優勝した力士", "金星", "三賞",
                                              "平均勝率", "平均引退年齢", "最多優勝力士"};
// 優勝の記録's blocks and their columns. 年代別 goes on with one column
// per 番付 code in BookChampions::ranks.
constexpr const char* kBookScoresTitle = "成績別";
constexpr const char* kBookScoreColumns[] = {"勝ち数", "負け数", "回数"};
constexpr const char* kBookRanksTitle = "番付別";
constexpr const char* kBookRankColumns[] = {"番付", "回数"};
constexpr const char* kBookDecadesTitle = "年代別";
constexpr const char* kBookDecadeColumns[] = {"年代", "場所数", "全勝優勝", "平均勝ち数"};
constexpr const char* kBookPerfectTitle = "全勝優勝";
constexpr const char* kBookPerfectColumns[] = {"年", "月", "勝ち数", "番付"};
// 分布's per-型 block.
constexpr const char* kBookTypeMeansTitle = "型ごとの平均";
constexpr const char* kBookTypeMeanColumns[] = {"型", "人数", "平均勝率", "平均優勝回数"};
// 分布's block of one histogram: its bins' bounds, their label and count.
constexpr const char* kBookBinColumns[] = {"以上", "未満", "人数", "区間"};

// The note beside the 勝率 ranking: its rule of kBookRatioMinimumBouts.
std::string export_RatioRuleNote();
// A 番付 code as a column or series is titled by it: "番付3".
std::string export_RankLabel(std::int32_t rank);
// The same with the players' names: "関脇（3）" for a code with a name.
std::string export_RankLabel(const Names& names, std::int32_t rank);
// A decade by its first year: "1950年代".
std::string export_DecadeLabel(std::int64_t firstYear);
// The spreadsheet number format that shows a decade's first year as
// export_DecadeLabel words it, the cell keeping the number.
std::string export_DecadeNumberFormat();
// Bin `bin` of `histogram`, in the one wording of a bin: the integers it
// holds ("180〜184", "180" for a bin of one), or for a ratio its bounds
// ("0.500〜0.502"), with as many decimals as the bin's width needs.
std::string export_BinLabel(const BookHistogram& histogram, std::size_t bin);

// ------------------------------------------------------------ empty blocks and notes

constexpr const char* kBookNoneRanked = "該当する力士はいません。";
// A ranking of the champions when no wrestler won.
constexpr const char* kBookNoChampionsRanked = "優勝した力士がいないので、該当する力士はいません。";
constexpr const char* kBookNoRecords = "記録はありません";
constexpr const char* kBookNoPerfect = "全勝優勝はありません。";
constexpr const char* kBookNoData = "データがないので、グラフはありません。";
constexpr const char* kBookNoWrestlersChart = "引退力士がいないので、グラフはありません。";
constexpr const char* kBookNoChampionsChart = "優勝の記録がないので、グラフはありません。";
constexpr const char* kBookNoStableChart = "優勝した力士のいる部屋がないので、グラフはありません。";
// A part of the page whose table was not written, or that has nothing.
constexpr const char* kBookNoRankings = "引退力士の表を書き出していないので、ランキングはありません。";
constexpr const char* kBookNoStables = "引退力士の表を書き出していないので、部屋の表はありません。";
constexpr const char* kBookNoStablesWrestlers = "引退力士がいないので、部屋の表はありません。";
constexpr const char* kBookNoChampionRecords = "優勝力士の表を書き出していないので、優勝の記録はありません。";
constexpr const char* kBookNoTournaments = "優勝の記録がありません。";
constexpr const char* kBookNoDistributions = "引退力士の表を書き出していないので、分布はありません。";

// Under a ranking: the wrestlers not listed who tie with its last row.
std::string export_MoreTiedNote(std::uint64_t count);
// Under a block of 優勝の記録: the tournaments past what the block keeps.
std::string export_LeftOutNote(std::uint64_t count);
// Under a histogram: its values outside the chart's bins.
std::string export_OutsideBinsNote(const BookHistogram& histogram);
// Under the mean wins per decade: the decades outside its value axis.
std::string export_OutsideDecadesNote(std::uint64_t count);
// Under the chart of 身長 against 体重: wrestlers outside it.
std::string export_OutsideBodiesNote(std::uint64_t count);
// Under the workbook's scatter of 身長 against 体重: the wrestlers outside
// each axis, and both together.
std::string export_OutsideScatterNote(const BookHistogram& height, const BookHistogram& weight);

// ------------------------------------------------------------ charts

// Bars in the stables' chart: the stables with the most 優勝回数.
constexpr std::size_t kBookStablesCharted = 10;

enum BookChart {
    kBookStablesChart,        // 優勝回数 of the first kBookStablesCharted stables
    kBookDecadeRanksChart,    // champions per decade, stacked by 番付
    kBookDecadeWinsChart,     // the champions' mean wins per decade
    kBookTypeCountsChart,     // retired wrestlers per 型
    kBookTypeRatioChart,      // mean 勝率 per 型
    kBookTypeChampionsChart,  // mean 優勝回数 per 型
    kBookBodyChart,           // 身長 against 体重
};

// A chart's words: its title, what it shows in a sentence (a screen
// reader's description), its axes, and the name of its one series.
struct BookChartWords {
    std::string title, description, across, up, series;
};

BookChartWords export_ChartWords(BookChart chart);
// The chart of a histogram: its bins across, the wrestlers in each up.
BookChartWords export_HistogramWords(const BookHistogram& histogram);

// ------------------------------------------------------------ the page

// The page's title and heading, after the slot's name: "現在のゲームの記録".
std::string export_PageHeading(const std::string& slotTitle);
// A table's line under its title, before its script draws the count:
// "全 450 行", with "のうち最初の 100 行（…）" when only the first page is in the document.
std::string export_TableCountLine(std::uint64_t rows, std::uint64_t firstPage);
// A chart's table of numbers: "身長の分布の数値"; a grid's says its rows and columns.
std::string export_NumbersCaption(const std::string& chartTitle);
std::string export_GridNumbersCaption(const std::string& chartTitle, const std::string& rows,
                                      const std::string& columns);

// ------------------------------------------------------------ the workbook's guide sheets

// 列の説明's headings, and a column kind's words.
constexpr const char* kBookDictionaryColumns[] = {"表", "番号", "見出し", "列名", "意味", "単位・範囲",
                                                  "元の値（ファイル、バイト位置）", "種類"};
// The 番号 of a column the CSV leaves out.
constexpr const char* kBookNotInCsv = "CSVなし";
const char* export_KindWords(ValueKind kind);
// The tokui a stance covers: "3", "4〜8".
std::string export_TokuiRange(const StanceGroup& stance);
// The stance names' block: its headings, by column (null: none).
constexpr const char* kBookStanceNamesColumns[] = {"型の名前", nullptr, "ブックでの表示", "CSV での値",
                                                   "tokui（得意の型のコード）"};
// What each sheet of the workbook holds: its name and its contents.
constexpr const char* kBookSheetGuideColumns[] = {"シート", "内容"};
std::vector<std::pair<std::string, std::string>> export_SheetGuide();
