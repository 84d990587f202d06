// rdata.cpp - the Rdata table: one row per retired wrestler who passes the
// gate, pairing retirerikisi.dat with r_kiroku.dat record by record.
#include "export/derive.h"
#include "export/hooks.h"
#include "export/records.h"
#include "export/tables.h"

namespace {

// Name, Japanese title, meaning, unit or range, source, computed, kind.
constexpr ColumnDescription kColumns[] = {
    {"rikisiID", "力士ID", "力士ID（力士の識別番号）", "ゲーム内の値", "retirerikisi.dat 0", false, kValueInteger},
    {"heyaID", "部屋ID", "部屋ID（所属部屋の識別番号）", "-128〜127", "retirerikisi.dat 56", false, kValueInteger},
    {"rank", "番付", "番付のコード", "-128〜127", "retirerikisi.dat 70", false, kValueInteger},
    {"retireage", "引退年齢", "引退したときの年齢", "ゲーム内の値", "retirerikisi.dat 1201", false, kValueInteger},
    {"winritu", "勝率", "勝率（勝ち数 ÷ (勝ち数 + 負け数)）", "ふつうは 0.000000〜1.000000", "retirerikisi.dat 100, 104", true, kValueRatio},
    {"tokui", "得意の型", "得意の型のコード", "3〜19", "r_kiroku.dat 19368", true, kValueInteger},
    {"type", "型", "tokui から決まる型の分類", "5種類の文字列", "tokui", true, kValueText},
    {"yuushousuu", "優勝回数", "優勝回数", "回", "retirerikisi.dat 80", false, kValueInteger},
    {"kinbosisuu", "金星", "金星の数", "個", "retirerikisi.dat 84", false, kValueInteger},
    {"shukunshousuu", "殊勲賞", "殊勲賞の受賞回数", "回", "retirerikisi.dat 88", false, kValueInteger},
    {"kantoushousuu", "敢闘賞", "敢闘賞の受賞回数", "回", "retirerikisi.dat 92", false, kValueInteger},
    {"ginoushousuu", "技能賞", "技能賞の受賞回数", "回", "retirerikisi.dat 96", false, kValueInteger},
    {"zaiisuu3", "在位数3", "番付コード3での在位場所数", "場所", "r_kiroku.dat 19844", false, kValueInteger},
    {"zaiisuu4", "在位数4", "番付コード4での在位場所数", "場所", "r_kiroku.dat 19848", false, kValueInteger},
    {"zaiisuu5", "在位数5", "番付コード5での在位場所数", "場所", "r_kiroku.dat 19852", false, kValueInteger},
    {"sinchou", "身長", "身長", "ゲーム内の値", "r_kiroku.dat 19456", false, kValueInteger},
    {"taijuu", "体重", "体重", "ゲーム内の値", "r_kiroku.dat 19464", false, kValueInteger},
    {"sekkyokusei", "積極性", "積極性", "ゲーム内の値", "r_kiroku.dat 19468", false, kValueInteger},
    {"binnshousei", "敏捷性", "敏捷性（身長・体重から計算）", "10〜99", "sinchou, taijuu, r_kiroku.dat 19860", true, kValueInteger},
    {"tossinnryoku", "突進力", "突進力", "ゲーム内の値", "r_kiroku.dat 19484", false, kValueInteger},
    {"kerutikara", "蹴る力", "蹴る力", "ゲーム内の値", "r_kiroku.dat 19492", false, kValueInteger},
    {"migiwanryoku", "右腕力", "右の腕力", "ゲーム内の値", "r_kiroku.dat 19500", false, kValueInteger},
    {"hidariwanryoku", "左腕力", "左の腕力", "ゲーム内の値", "r_kiroku.dat 19508", false, kValueInteger},
    {"baransu", "バランス", "バランス", "ゲーム内の値", "r_kiroku.dat 19516", false, kValueInteger},
    {"tatiaijutu", "立ち合い", "立ち合いの技術", "ゲーム内の値", "r_kiroku.dat 19524", false, kValueInteger},
    {"tuki", "突き", "突き", "ゲーム内の値", "r_kiroku.dat 19532", false, kValueInteger},
    {"migiwakikatasa", "右脇の固さ", "右脇の固さ", "ゲーム内の値", "r_kiroku.dat 19540", false, kValueInteger},
    {"hidariwakikatasa", "左脇の固さ", "左脇の固さ", "ゲーム内の値", "r_kiroku.dat 19548", false, kValueInteger},
    {"ategai", "あてがい", "あてがい", "ゲーム内の値", "r_kiroku.dat 19556", false, kValueInteger},
    {"migikaesi", "右の返し", "右の返し", "ゲーム内の値", "r_kiroku.dat 19564", false, kValueInteger},
    {"hidarikaesi", "左の返し", "左の返し", "ゲーム内の値", "r_kiroku.dat 19572", false, kValueInteger},
    {"migisibori", "右の絞り", "右の絞り", "ゲーム内の値", "r_kiroku.dat 19580", false, kValueInteger},
    {"hidarisibori", "左の絞り", "左の絞り", "ゲーム内の値", "r_kiroku.dat 19588", false, kValueInteger},
    {"migikakaekomi", "右抱え込み", "右の抱え込み", "ゲーム内の値", "r_kiroku.dat 19596", false, kValueInteger},
    {"hidarikakaekomi", "左抱え込み", "左の抱え込み", "ゲーム内の値", "r_kiroku.dat 19604", false, kValueInteger},
    {"hikituke", "引きつけ", "引きつけ", "ゲーム内の値", "r_kiroku.dat 19612", false, kValueInteger},
    {"migiakuryoku", "右握力", "右の握力", "ゲーム内の値", "r_kiroku.dat 19620", false, kValueInteger},
    {"hidariakuryoku", "左握力", "左の握力", "ゲーム内の値", "r_kiroku.dat 19628", false, kValueInteger},
    {"sutamina", "スタミナ", "スタミナ（敏捷性から計算）", "上限・下限なし", "binnshousei, r_kiroku.dat 19856", true, kValueInteger},
    {"konjou", "根性", "根性", "ゲーム内の値", "r_kiroku.dat 19640", false, kValueInteger},
    {"nebari", "粘り", "粘り", "ゲーム内の値", "r_kiroku.dat 19648", false, kValueInteger},
    {"asihakobi", "足運び", "足運び", "ゲーム内の値", "r_kiroku.dat 19724", false, kValueInteger},
    {"juunansei", "柔軟性", "柔軟性", "ゲーム内の値", "r_kiroku.dat 19728", false, kValueInteger},
    {"ganko", "頑固さ", "頑固さ", "ゲーム内の値", "r_kiroku.dat 19652", true, kValueInteger},
    {"migiuwatenage", "右上手投げ", "右上手投げ", "ゲーム内の値", "r_kiroku.dat 19660", false, kValueInteger},
    {"hidariuwatenage", "左上手投げ", "左上手投げ", "ゲーム内の値", "r_kiroku.dat 19668", false, kValueInteger},
    {"migisitatenage", "右下手投げ", "右下手投げ", "ゲーム内の値", "r_kiroku.dat 19676", false, kValueInteger},
    {"hidarisitatenage", "左下手投げ", "左下手投げ", "ゲーム内の値", "r_kiroku.dat 19684", false, kValueInteger},
    {"migikotenage", "右小手投げ", "右小手投げ", "ゲーム内の値", "r_kiroku.dat 19692", false, kValueInteger},
    {"hidarikotenage", "左小手投げ", "左小手投げ", "ゲーム内の値", "r_kiroku.dat 19700", false, kValueInteger},
    {"migisukuinage", "右掬い投げ", "右掬い投げ", "ゲーム内の値", "r_kiroku.dat 19708", false, kValueInteger},
    {"hidarisukuinage", "左掬い投げ", "左掬い投げ", "ゲーム内の値", "r_kiroku.dat 19716", false, kValueInteger},
};

constexpr SaveFile kInputs[] = {kFileRetired, kFileCareer};

// The game pumps once per byte position while clearing its buffers: 180 for the
// six 180-byte arrays (cleared side by side) and 260 for the path buffer.
constexpr int kClearingPumps = 440;

// The game's own test for a wrestler worth listing; both sides are signed.
bool passesGate(const RetiredWrestlerRecord& retired) {
    return retired.exportGate1 > 1 || retired.exportGate2 > 1;
}

CellValue integer(std::int32_t value) {
    return CellValue{.kind = kValueInteger, .integer = value, .ratio = 0, .text = nullptr};
}

// The row's cells, in the order of kColumns.
void buildRow(CellValue (&cells)[std::size(kColumns)], const RetiredWrestlerRecord& r, const CareerRecord& c) {
    const std::int32_t tokui = export_Tokui(c.tokui);
    const std::int32_t agility = export_Agility(c.sinchou, c.taijuu, c.agilityAdjust);
    const std::int32_t values[] = {
        r.rikisiID, r.heyaID, r.rank, r.retireage, 0, tokui, 0, r.yuushousuu, r.kinbosisuu, r.shukunshousuu,
        r.kantoushousuu, r.ginoushousuu, c.zaiisuu3, c.zaiisuu4, c.zaiisuu5, c.sinchou, c.taijuu, c.sekkyokusei,
        agility, c.tossinnryoku, c.kerutikara, c.migiwanryoku, c.hidariwanryoku, c.baransu, c.tatiaijutu, c.tuki,
        c.migiwakikatasa, c.hidariwakikatasa, c.ategai, c.migikaesi, c.hidarikaesi, c.migisibori, c.hidarisibori,
        c.migikakaekomi, c.hidarikakaekomi, c.hikituke, c.migiakuryoku, c.hidariakuryoku,
        export_Stamina(agility, c.staminaAdjust), c.konjou, c.nebari, c.asihakobi, c.juunansei,
        export_Ganko(c.gankoStored), c.migiuwatenage, c.hidariuwatenage, c.migisitatenage, c.hidarisitatenage,
        c.migikotenage, c.hidarikotenage, c.migisukuinage, c.hidarisukuinage};
    static_assert(std::size(values) == std::size(kColumns), "one value per column");
    for (std::size_t i = 0; i < std::size(values); ++i) cells[i] = integer(values[i]);
    cells[4] = CellValue{.kind = kValueRatio, .integer = 0, .ratio = export_WinRatio(r.winCount, r.lossCount),
                         .text = nullptr};
    cells[6] = CellValue{.kind = kValueText, .integer = 0, .ratio = 0, .text = export_StanceType(tokui)};
}

bool readRdata(TableReading& reading) {
    std::FILE* retiredFile = reading.inputs[0];
    std::FILE* careerFile = reading.inputs[1];
    RetiredWrestlerRecord retired{};
    CareerRecord career{};
    CellValue cells[std::size(kColumns)];
    std::uint64_t pairs = 0;  // whole pairs read so far
    // Each pair: read the retired record, read the career record, compare and write.
    return export_PumpEachStep(*reading.hooks, 3, [&](int step) {
        if (step == 0) {
            const RecordRead read = export_ReadRetiredWrestler(retiredFile, retired);
            reading.end = export_ReadEnded(kEndRetiredFile, read, kFileRetired, pairs * kRetiredRecordSize);
            return read == kRecordWhole;
        }
        if (step == 1) {
            const RecordRead read = export_ReadCareer(careerFile, career);
            reading.end = export_ReadEnded(kEndCareerFile, read, kFileCareer, pairs * kCareerRecordSize);
            return read == kRecordWhole;
        }
        if (career.rikisiID != retired.rikisiID) {
            reading.end =
                ExportOutcome{.reason = kEndIdMismatch, .file = kFileCareer, .offset = pairs * kCareerRecordSize};
            return false;
        }
        ++pairs;
        if (!passesGate(retired)) return true;
        buildRow(cells, retired, career);
        return reading.sink->row(reading.sink->context, std::span<const CellValue>(cells));
    });
}

}  // namespace

const TableDescription kRdataTable = {
    .name = "Rdata",
    .title = "引退力士",
    .fileName = "Rdata.csv",
    .inputs = kInputs,
    .columns = kColumns,
    .pumpsBeforeStart = kClearingPumps,
    .read = readRdata,
};
