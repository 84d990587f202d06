// book_words.cpp - the records book's words: the labels, notes and endings
// worked out from the book's numbers and the rules' constants, and the
// system's errors in Japanese for the documents.
#include "export/book_words.h"
#include "export/strongest.h"

#include "export/statistics.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>

namespace {

// The one wording of a range of values: "180〜184".
constexpr const char* kRangeSign = "〜";
// Shared by the text label and the number format of a decade, so 1990 reads "1990年代" whether a
// place holds text or a number.
constexpr const char* kDecadeSuffix = "年代";

std::string count(std::uint64_t value) {
    return std::to_string(value);
}

// `value` with `decimals` decimals; a value that rounds to zero is "0", never "-0".
std::string fixed(double value, int decimals) {
    // Infinities and NaN show as a dash; std::to_chars would spell them out as "inf" or "nan".
    if (!std::isfinite(value)) return "—";
    // The limit is half a unit of the last decimal shown. With one decimal it is 0.05, so -0.04
    // becomes 0 and prints "0.0" where "-0.0" would have come out.
    if (std::fabs(value) < 0.5 * std::pow(10, -decimals)) value = 0;
    // Room for the longest result: a double has at most 309 digits before the point, and a sign,
    // the point and the 12 decimals that decimalsOf can ask for still fit. That is why the error
    // code of to_chars is not looked at; a caller wanting many more decimals would need a larger
    // buffer.
    char digits[400];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals).ptr;
    return std::string(digits, end);
}

// The fewest decimals that write `width` exactly (up to a double's error).
int decimalsOf(double width) {
    constexpr int kMostDecimals = 12;
    // Scales by a further power of ten until the result is a whole number. A width of 0.05 gives
    // 0.05, 0.5, then 5, so the answer is 2.
    for (int decimals = 0; decimals < kMostDecimals; ++decimals) {
        const double scaled = width * std::pow(10, decimals);
        // The tolerance is absolute up to 1 and relative above it. A plain comparison would fail
        // on products that miss the whole number by a rounding error, and a width such as 1/3
        // settles after about ten decimals instead of running to the cap.
        if (std::fabs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, std::fabs(scaled))) return decimals;
    }
    return kMostDecimals;
}

// An input file's record, numbered from 1, at `offset` bytes into it.
std::uint64_t recordAt(const ExportOutcome& outcome) {
    // Whole records before the offset, plus one. With records of 32 bytes, offset 0 is record 1
    // and offset 70 is record 3, so an offset inside a record names that same record.
    return outcome.offset / export_InputFile(outcome.file).recordSize + 1;
}

// Why an input did not open: the file's own state where the error tells
// it (the reader fails a folder or a pipe with EISDIR or EINVAL itself).
std::string openFailure(int error) {
    // Worded for opening an input, so three codes differ from export_SystemErrorJa: a path that
    // runs through something that is no folder counts as a missing file, and EISDIR and EINVAL
    // both say it is no ordinary file.
    switch (error) {
        case ENOENT:
        case ENOTDIR: return "ファイルがありません";
        case EISDIR:
        case EINVAL: return "通常のファイルではありません";
        default: return export_SystemErrorJa(error);
    }
}

// How a table that was read stopped, without the rows it still wrote.
std::string stopOf(const TableDescription& table, const ExportOutcome& outcome) {
    // The file the outcome points at, which may be a different one from the table's first input;
    // the record number is worked out with that file's record size.
    const std::string file = export_InputFile(outcome.file).name;
    const std::string record = count(recordAt(outcome));
    // A failed write or a quit is told first, whatever the last record read was. The other
    // statuses go on to the reading side below; naming them instead of using a default lets a
    // compiler warn when a status is added.
    switch (outcome.status) {
        case kExportWriteFailed: return "書き込めませんでした（" + export_SystemErrorJa(outcome.error) + "）";
        case kExportQuit: return "中断しました";
        case kExportInputFailed:
        case kExportOutputFailed:
        case kExportFinished: break;
    }
    if (outcome.last == kRecordCut) return file + " の " + record + " 件目のレコードが途切れています";
    if (outcome.last == kRecordFailed)
        return file + " の " + record + " 件目を読めません（" +
               (outcome.error != 0 ? export_SystemErrorJa(outcome.error) : std::string("読み込みエラー")) + "）";
    // The table's first input is the one the others are compared with. The table must have at
    // least one input, since front() on an empty list is undefined.
    const std::string first = export_InputFile(table.inputs.front()).name;
    if (outcome.reason == kEndIdMismatch)
        return record + " 件目で " + first + " と " + file + " の力士IDが食い違っています";
    // What is left once a cut record, a failed read and an ID mismatch are ruled out: this input
    // ran out while the first still had a record of that number.
    return file + " が " + first + " より先に終わっています（" + record + " 件目がありません）";
}

}  // namespace

// ------------------------------------------------------------ about

bool export_StoppedEarly(const TableDescription& table, const ExportOutcome& outcome) {
    // The end reason counts only when the last record was neither cut nor failed. Any status but
    // finished answers false, so a failed write or a quit is not reported through this function.
    return outcome.status == kExportFinished &&
           (outcome.last == kRecordCut || outcome.last == kRecordFailed || !export_IsNormalEnd(table, outcome.reason));
}

// The flags are asked in order: whether the table ran, whether it was read, whether it stopped
// early. Each later answer makes sense only after the earlier ones, and stopOf is reached only for
// the last.
std::string export_BookEnding(const BookTable& table) {
    const ExportOutcome& outcome = table.outcome;
    if (!table.ran) return "読みませんでした（書き出す表に選ばれていません）";
    if (!table.read) {
        // Only a failed input names a file and takes the wording for opening; any other status of
        // an unread table is told as a failure to write.
        if (outcome.status == kExportInputFailed)
            return std::string("読めませんでした: ") + export_InputFile(outcome.file).name + " を開けません（" +
                   openFailure(outcome.error) + "）";
        return "書き出せませんでした（" + export_SystemErrorJa(outcome.error) + "）";
    }
    if (!table.stoppedEarly) return "最後まで読みました";
    // Rows written before the stop stay in the output, so their number is told; zero gets a
    // sentence of its own.
    const std::string written = outcome.rows == 0 ? "書き出した行はありません。"
                                                  : "それまでの " + count(outcome.rows) + " 行を書き出しました。";
    return "途中で止まりました: " + stopOf(*table.table, outcome) + "。" + written;
}

std::string export_BookNamesSource(const BookNames& names) {
    // Added to each failure below: a names file that cannot be used costs the names, not the
    // export.
    constexpr const char* kWithout = "。名前なしで書き出しました";
    switch (names.status) {
        case kNamesFileRead: break;
        case kNamesFileCannotOpen: return names.file + " を開けません（" + openFailure(names.error) + "）" + kWithout;
        case kNamesFileTooLarge:
            // The limit is shown in whole KiB, rounded down, so it reads exactly only while the
            // constant is a multiple of 1024.
            return names.file + " は " + count(kNamesMaxFileSize / 1024) + " KiB より大きいので読んでいません" + kWithout;
        case kNamesFileCannotRead:
            return names.file + " を読めません（" + export_SystemErrorJa(names.error) + "）" + kWithout;
    }
    // The bracket opened here is closed in the return, so the clause on skipped lines falls inside
    // it when there is one.
    std::string source = names.file + "（番付と部屋の名前 " + count(names.read) + " 件";
    if (names.skipped > 0) source += "。読めない " + count(names.skipped) + " 行は飛ばしました";
    return source + "）";
}

// Joins the titles of the stopped tables with "と" into one sentence. An empty answer means that no
// table stopped, so callers can test for it.
std::string export_BookWarning(std::span<const BookTable> tables) {
    std::string stopped;
    for (const BookTable& table : tables) {
        if (!table.stoppedEarly) continue;
        if (!stopped.empty()) stopped += "と";
        stopped += table.table->title;
    }
    if (stopped.empty()) return "";
    return "注意: " + stopped + "の表は途中で止まりました。書き出した行と集計は、止まるまでに読んだ分だけです。";
}

std::string export_SystemErrorJa(int error) {
    switch (error) {
        // Zero means that no error code was recorded, which is not the same as success here.
        case 0: return "原因はわかりません";
        case ENOENT: return "ファイルがありません";
        case ENOTDIR: return "フォルダーがありません";
        case EISDIR: return "フォルダーです";
        case EACCES: return "アクセスが許可されていません";
        case EPERM: return "操作が許可されていません";
        case EBUSY: return "ほかのプログラムが使っています";
        case EEXIST: return "すでにあります";
        case EIO: return "入出力エラー";
        case ENOSPC: return "ディスクの空きがありません";
#ifdef EDQUOT
        case EDQUOT: return "ディスクの割り当てを使い切りました";
#endif
        case EFBIG: return "ファイルが大きすぎます";
        case EROFS: return "書き込みのできないディスクです";
        case ENAMETOOLONG: return "名前が長すぎます";
        case EMFILE:
        case ENFILE: return "開いているファイルが多すぎます";
        case ENOMEM: return "メモリが足りません";
        case EINVAL: return "正しくない指定です";
        // Codes without wording of their own keep their number, so the reader still has something
        // to look up.
        default: return "エラー番号 " + std::to_string(error);
    }
}

// ------------------------------------------------------------ titles and labels

std::string export_RatioRuleNote() {
    return "規定: " + std::to_string(kBookRatioMinimumBouts) + " 番以上";
}

std::string export_RankLabel(std::int32_t rank) {
    return "番付" + std::to_string(rank);
}

// Uses the name from the names file when the rank has one, and otherwise the numbered label of the
// other overload, so a rank never lacks a label.
std::string export_RankLabel(const Names& names, std::int32_t rank) {
    return names_Find(names, kNameRank, rank) != nullptr ? names_Shown(names, kNameRank, rank) : export_RankLabel(rank);
}

std::string export_DecadeLabel(std::int64_t firstYear) {
    return std::to_string(firstYear) + kDecadeSuffix;
}

// A spreadsheet number format, 0"年代": the cell keeps the plain number 1990, which still sorts and
// charts as a number, and shows it with the suffix.
std::string export_DecadeNumberFormat() {
    return std::string("0\"") + kDecadeSuffix + "\"";
}

std::string export_BinLabel(const BookHistogram& histogram, std::size_t bin) {
    // Worked out from the bin's index rather than by adding widths one after another, so rounding
    // errors do not pile up along the bins.
    const double low = histogram.first + histogram.width * static_cast<double>(bin);
    if (histogram.kind == kValueRatio) {
        // Ratios run on through a bin: its two bounds, as precise as its width.
        const int decimals = decimalsOf(histogram.width);
        // From 0.4 with a width of 0.05, bin 2 reads "0.50〜0.55". The upper bound is also the
        // lower bound of the next bin.
        return fixed(low, decimals) + kRangeSign + fixed(low + histogram.width, decimals);
    }
    // Integers: the first and the last the bin holds.
    if (histogram.width <= 1) return fixed(low, 0);
    // One less than the next bin's start, so that neighbours do not overlap: from 180 with a width
    // of 5, bin 0 is "180〜184" and bin 1 is "185〜189".
    return fixed(low, 0) + kRangeSign + fixed(low + histogram.width - 1, 0);
}

// ------------------------------------------------------------ notes

std::string export_MoreTiedNote(std::uint64_t tied) {
    return "ほか " + count(tied) + " 人が同順位";
}

std::string export_LeftOutNote(std::uint64_t tournaments) {
    return "ほか " + count(tournaments) + " 場所は、値が多すぎるため載せていません";
}

std::string export_OutsideBinsNote(const BookHistogram& histogram) {
    return "グラフの範囲外: 小さい側 " + count(histogram.below) + " 人、大きい側 " + count(histogram.above) + " 人";
}

std::string export_OutsideDecadesNote(std::uint64_t decades) {
    return "グラフの範囲外の年代: " + count(decades);
}

std::string export_OutsideBodiesNote(std::uint64_t wrestlers) {
    return "グラフの範囲外: " + count(wrestlers) + " 人";
}

std::string export_OutsideScatterNote(const BookHistogram& height, const BookHistogram& weight) {
    // A wrestler outside both ranges is in both counts. With 3 for height and 5 for weight the sum
    // is 8, though fewer people may be meant; "のべ" in the text says so.
    const std::uint64_t heights = height.below + height.above, weights = weight.below + weight.above;
    return std::string("グラフの範囲外: ") + height.title + " " + count(heights) + " 人、" + weight.title + " " +
           count(weights) + " 人（のべ " + count(heights + weights) + "）";
}

// ------------------------------------------------------------ charts

BookChartWords export_ChartWords(BookChart chart) {
    // The numbers in brackets below are positions in the column title arrays, so reordering those
    // columns means changing them here too. There is no default, so a compiler can point out a
    // chart without words.
    switch (chart) {
        case kBookStablesChart: {
            const std::string charted = std::to_string(kBookStablesCharted);
            return {std::string(kBookChampionshipsTitle) + "の多い部屋（上位" + charted + "）",
                    "優勝回数の合計が多い" + charted + "の部屋の、部屋ごとの優勝回数の棒グラフ。", "部屋ID",
                    kBookChampionshipsTitle, kBookChampionshipsTitle};
        }
        case kBookDecadeRanksChart:
            return {"年代ごとの優勝力士（番付別）", "年代ごとの優勝の数を、優勝力士の番付のコードで積み上げた棒グラフ。",
                    kBookDecadeColumns[0], kBookDecadeColumns[1], ""};
        case kBookDecadeWinsChart:
            return {"優勝力士の平均勝ち数（年代ごと）", "年代ごとの、優勝力士の勝ち数の平均の折れ線グラフ。",
                    kBookDecadeColumns[0], kBookDecadeColumns[3], kBookDecadeColumns[3]};
        case kBookTypeCountsChart:
            return {"型ごとの引退力士の人数", "引退力士の人数を型ごとに数えた棒グラフ。", kBookStanceTitle,
                    kBookWrestlersTitle, kBookWrestlersTitle};
        case kBookTypeRatioChart:
            return {"型ごとの平均勝率", "型ごとの、引退力士の勝率の平均の棒グラフ。", kBookStanceTitle,
                    kBookTypeMeanColumns[2], kBookTypeMeanColumns[2]};
        case kBookTypeChampionsChart:
            return {"型ごとの平均優勝回数", "型ごとの、引退力士の優勝回数の平均の棒グラフ。", kBookStanceTitle,
                    kBookTypeMeanColumns[3], kBookTypeMeanColumns[3]};
        case kBookBodyChart:
            // Its axes are the two histograms' (or the two columns') titles.
            return {"引退力士の身長と体重", "引退力士を身長と体重の区間で数えた図。色が濃いほど人数が多い。", "", "", ""};
    }
    // Reached only by a value outside the cases above; it gives empty words.
    return {};
}

BookChartWords export_HistogramWords(const BookHistogram& histogram) {
    const std::string title = histogram.title;
    return {title + "の分布", "引退力士の" + title + "を区間に分けた、区間ごとの人数の棒グラフ。", title + "（区間）",
            kBookWrestlersTitle, kBookWrestlersTitle};
}

// ------------------------------------------------------------ the page

std::string export_PageHeading(const std::string& slotTitle) {
    return slotTitle + "の記録";
}

std::string export_TableCountLine(std::uint64_t rows, std::uint64_t firstPage) {
    std::string line = "全 " + count(rows) + " 行";
    // Added only when rows are left over: 250 rows with 100 on the first page get the clause,
    // exactly 100 do not.
    if (rows > firstPage) line += "のうち最初の " + count(firstPage) + " 行（すべての行はスクリプトを有効にすると見られます）";
    return line;
}

std::string export_NumbersCaption(const std::string& chartTitle) {
    return chartTitle + "の数値";
}

std::string export_GridNumbersCaption(const std::string& chartTitle, const std::string& rows,
                                      const std::string& columns) {
    return chartTitle + "の数値（行: " + rows + "、列: " + columns + "）";
}

// ------------------------------------------------------------ the workbook's guide sheets

const char* export_KindWords(ValueKind kind) {
    switch (kind) {
        case kValueInteger: return "整数";
        case kValueRatio: return "小数（小数点以下3桁で表示）";
        case kValueText: return "文字列";
    }
    return "";
}

std::string export_TokuiRange(const StanceGroup& stance) {
    const std::string first = std::to_string(stance.firstTokui);
    // A group of a single value shows that value alone, not a range from it to itself.
    return stance.firstTokui == stance.lastTokui ? first : first + kRangeSign + std::to_string(stance.lastTokui);
}

// Pairs of a sheet's title and its description. Titles, limits and percentiles come from the
// constants, so those parts follow a change of the constant, while the rest of the prose must be
// kept in step by hand. The percentiles are rounded with lround because a product such as 0.29 *
// 100 falls just below 29 and a cast would cut it to 28.
std::vector<std::pair<std::string, std::string>> export_SheetGuide() {
    const std::string places = std::to_string(kBookRankingPlaces), rows = std::to_string(kBookRankingRows);
    // The bulk's ends as percentiles: "1〜99".
    const std::string bulk = std::to_string(std::lround(kBulkLow * 100)) + kRangeSign +
                             std::to_string(std::lround(kBulkHigh * 100));
    return {
        {kBookAboutTitle, "書き出した保存スロット、ゲームのフォルダー、日時、バージョンと、表ごとの行数、"
                          "書き出しの対象外（ゲームの規則で書き出さない力士）、終わり方。表が途中で止まったときは先頭に「注意」"},
        {kRdataTable.title, std::string(kRdataTable.fileName) + " と同じ行。勝率の横に勝ち数と負け数（CSV にはない列）"},
        {kYdataTable.title, std::string(kYdataTable.fileName) + " と同じ行"},
        {kBookRankingsTitle, "優勝回数・通算勝ち数・勝率（" + export_RatioRuleNote() + "）・金星・三賞・在位数の歴代順位。" +
                                 places + " 位までの全員（最大 " + rows + " 行、同じ値は同順位で力士IDの小さい順）。続いて" +
                                 kBookUncrownedTitle + "（" + kBookUncrownedNote + "の三賞・金星・通算勝ち数）、" +
                                 kBookChampionBodiesTitle + "（身長・体重の高い順と低い順）、" + kBookChampionAgesTitle +
                                 "（若い順と高い順）"},
        {kBookStablesTitle, "部屋ごとの人数、優勝回数、優勝した力士、金星、三賞、平均勝率、平均引退年齢、"
                            "最多優勝力士と型ごとの人数。優勝回数の多い順。優勝回数上位 " +
                                std::to_string(kBookStablesCharted) + " 部屋のグラフつき"},
        {kBookChampionsTitle, "優勝力士の成績別・番付別・年代別の回数と全勝優勝の一覧。年代ごとの番付別グラフつき"},
        {kBookDistributionsTitle, "引退年齢・勝率・身長・体重の分布と型ごとの平均。グラフの範囲は値の大半"
                                  "（" + bulk + " パーセンタイルを少し広げた範囲）で、範囲外の数を添えます"},
        {kStrongestTitle, export_StrongestSheetGuide()},
        {kBookDictionaryTitle, "この表: 各列の意味と元の値、型の名前、各シートの内容"},
        {kBookChartsTitle, "型ごとの人数、身長と体重、年代ごとの優勝力士の平均勝ち数"},
    };
}
