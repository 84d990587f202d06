// rdata.cpp - the Rdata table: one row per retired wrestler who passes the
// gate, pairing retirerikisi.dat with r_kiroku.dat record by record.
#include "export/derive.h"
#include "export/tables.h"

namespace {

// Offsets here are plain byte positions in the retired record, and the type defaults to a 32-bit
// integer. The stable, the rank and the gate's second value pass kFieldInt8 instead, which is read
// as one signed byte; that is why those two columns give their range as -128 to 127.
constexpr ColumnInput retired(std::uint32_t offset, FieldType type = kFieldInt32) {
    return export_Field(kFileRetired, offset, type);
}

// Offsets count from the record's start, its 4-byte lead word included.
constexpr ColumnInput career(std::uint32_t offset) {
    // No type can be passed, so a career field has the type export_Field takes by default.
    // career(4), used for the pairing, is the first field after the lead word.
    return export_Field(kFileCareer, offset);
}

// Fills the members that don't apply with 0 and null. The records book reads .integer without
// looking at the kind, so a whole number has to be stored there.
CellValue integer(std::int32_t value) {
    return CellValue{.kind = kValueInteger, .integer = value, .ratio = 0, .text = nullptr};
}

// The computed columns, from their inputs in the order their descriptions name them.
CellValue winRatio(const std::int32_t* in) {
    // in[0] is the wins at 100 and in[1] the losses at 104, the order of winritu's inputs;
    // swapping them there would change the ratio without an error. The result need not be finite,
    // and the records book tests it with isfinite before using it.
    return CellValue{.kind = kValueRatio, .integer = 0, .ratio = export_WinRatio(in[0], in[1]), .text = nullptr};
}
// Turns the raw code at 19368 into the column's value. The type column takes this result as its
// input, not the raw field, so a change here also moves wrestlers between the 型 groups.
CellValue tokui(const std::int32_t* in) { return integer(export_Tokui(in[0])); }
CellValue stanceType(const std::int32_t* in) {
    // The cell gets pointers to the group's name and title, not copies, so those strings must
    // outlive the row. The records book later finds the group again by comparing the name's text.
    const StanceGroup& stance = export_StanceOf(in[0]);
    return CellValue{.kind = kValueText, .integer = 0, .ratio = 0, .text = stance.name, .title = stance.title};
}
// in[0] and in[1] are the sinchou and taijuu columns of the same row, in[2] is the career field at
// 19860.
CellValue agility(const std::int32_t* in) { return integer(export_Agility(in[0], in[1], in[2])); }
// in[0] is the agility already computed for this row, so stamina depends on height and weight
// through it: sinchou and taijuu give binnshousei, which gives sutamina. Each column named as an
// input stands earlier in kColumns than the column that uses it; keep that order when moving rows.
CellValue stamina(const std::int32_t* in) { return integer(export_Stamina(in[0], in[1])); }
// Unlike the neighbouring abilities, which are copied, the field at 19652 passes through
// export_Ganko first.
CellValue ganko(const std::int32_t* in) { return integer(export_Ganko(in[0])); }

// Name, Japanese title, meaning, unit or range, kind, role, inputs, and how it is computed (none: copied).
constexpr ColumnDescription kColumns[] = {
    {"rikisiID", "力士ID", "力士ID（力士の識別番号）", "ゲーム内の値", kValueInteger, kRoleWrestler, {retired(0)}},
    {"heyaID", "部屋ID", "部屋ID（所属部屋の識別番号）", "-128〜127", kValueInteger, kRoleStable, {retired(56, kFieldInt8)}},
    {"rank", "番付", "番付のコード", "-128〜127", kValueInteger, kRoleRank, {retired(70, kFieldInt8)}},
    {"retireage", "引退年齢", "引退したときの年齢", "ゲーム内の値", kValueInteger, kRoleRetireAge, {retired(1201)}},
    {"winritu", "勝率", "勝率（勝ち数 ÷ (勝ち数 + 負け数)）", "ふつうは 0.000000〜1.000000", kValueRatio, kRoleWinRatio, {retired(100), retired(104)}, winRatio},
    // The two counts 勝率 is made of: the workbook's and the report's, not the CSV's.
    {"katisuu", "勝ち数", "通算の勝ち数（勝率の分子）", "勝", kValueInteger, kRoleWins, {retired(100)}, nullptr, false},
    {"makesuu", "負け数", "通算の負け数", "敗", kValueInteger, kRoleLosses, {retired(104)}, nullptr, false},
    {"tokui", "得意の型", "得意の型のコード", "3〜19", kValueInteger, kRoleTechniqueCode, {career(19368)}, tokui},
    {"type", "型", "tokui から決まる型の分類", "5種類の文字列", kValueText, kRoleStance, {export_Column("tokui")}, stanceType},
    {"yuushousuu", "優勝回数", "優勝回数", "回", kValueInteger, kRoleChampionships, {retired(80)}},
    {"kinbosisuu", "金星", "金星の数", "個", kValueInteger, kRoleGoldStars, {retired(84)}},
    {"shukunshousuu", "殊勲賞", "殊勲賞の受賞回数", "回", kValueInteger, kRoleOutstandingPrize, {retired(88)}},
    {"kantoushousuu", "敢闘賞", "敢闘賞の受賞回数", "回", kValueInteger, kRoleFightingSpiritPrize, {retired(92)}},
    {"ginoushousuu", "技能賞", "技能賞の受賞回数", "回", kValueInteger, kRoleTechniquePrize, {retired(96)}},
    {"zaiisuu3", "在位数3", "番付コード3での在位場所数", "場所", kValueInteger, kRoleTenure3, {career(19844)}},
    {"zaiisuu4", "在位数4", "番付コード4での在位場所数", "場所", kValueInteger, kRoleTenure4, {career(19848)}},
    {"zaiisuu5", "在位数5", "番付コード5での在位場所数", "場所", kValueInteger, kRoleTenure5, {career(19852)}},
    {"sinchou", "身長", "身長", "ゲーム内の値", kValueInteger, kRoleHeight, {career(19456)}},
    {"taijuu", "体重", "体重", "ゲーム内の値", kValueInteger, kRoleWeight, {career(19464)}},
    {"sekkyokusei", "積極性", "積極性", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19468)}},
    {"binnshousei", "敏捷性", "敏捷性（身長・体重から計算）", "10〜99", kValueInteger, kRoleAbility, {export_Column("sinchou"), export_Column("taijuu"), career(19860)}, agility},
    {"tossinnryoku", "突進力", "突進力", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19484)}},
    {"kerutikara", "蹴る力", "蹴る力", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19492)}},
    {"migiwanryoku", "右腕力", "右の腕力", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19500)}},
    {"hidariwanryoku", "左腕力", "左の腕力", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19508)}},
    {"baransu", "バランス", "バランス", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19516)}},
    {"tatiaijutu", "立ち合い", "立ち合いの技術", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19524)}},
    {"tuki", "突き", "突き", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19532)}},
    {"migiwakikatasa", "右脇の固さ", "右脇の固さ", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19540)}},
    {"hidariwakikatasa", "左脇の固さ", "左脇の固さ", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19548)}},
    {"ategai", "あてがい", "あてがい", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19556)}},
    {"migikaesi", "右の返し", "右の返し", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19564)}},
    {"hidarikaesi", "左の返し", "左の返し", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19572)}},
    {"migisibori", "右の絞り", "右の絞り", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19580)}},
    {"hidarisibori", "左の絞り", "左の絞り", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19588)}},
    {"migikakaekomi", "右抱え込み", "右の抱え込み", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19596)}},
    {"hidarikakaekomi", "左抱え込み", "左の抱え込み", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19604)}},
    {"hikituke", "引きつけ", "引きつけ", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19612)}},
    {"migiakuryoku", "右握力", "右の握力", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19620)}},
    {"hidariakuryoku", "左握力", "左の握力", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19628)}},
    {"sutamina", "スタミナ", "スタミナ（敏捷性から計算）", "上限・下限なし", kValueInteger, kRoleAbility, {export_Column("binnshousei"), career(19856)}, stamina},
    {"konjou", "根性", "根性", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19640)}},
    {"nebari", "粘り", "粘り", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19648)}},
    {"asihakobi", "足運び", "足運び", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19724)}},
    {"juunansei", "柔軟性", "柔軟性", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19728)}},
    {"ganko", "頑固さ", "頑固さ", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19652)}, ganko},
    {"migiuwatenage", "右上手投げ", "右上手投げ", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19660)}},
    {"hidariuwatenage", "左上手投げ", "左上手投げ", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19668)}},
    {"migisitatenage", "右下手投げ", "右下手投げ", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19676)}},
    {"hidarisitatenage", "左下手投げ", "左下手投げ", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19684)}},
    {"migikotenage", "右小手投げ", "右小手投げ", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19692)}},
    {"hidarikotenage", "左小手投げ", "左小手投げ", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19700)}},
    {"migisukuinage", "右掬い投げ", "右掬い投げ", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19708)}},
    {"hidarisukuinage", "左掬い投げ", "左掬い投げ", "ゲーム内の値", kValueInteger, kRoleAbility, {career(19716)}},
};

// Same order as kPairedBy: the retired record first, then the career record. The gate reads fields
// of the retired record alone.
constexpr SaveFile kInputs[] = {kFileRetired, kFileCareer};

// Both records name their wrestler.
constexpr ColumnInput kPairedBy[] = {retired(0), career(4)};

// The game's own test for a wrestler worth listing; both sides are signed.
constexpr ColumnInput kGate[] = {retired(57), retired(61, kFieldInt8)};
// gate[0] is the 32-bit value in bytes 57 to 60, gate[1] the signed byte right after it at 61.
// Either one above 1 is enough: 1 and 1 fail, 0 and 2 pass. A byte of 0xFF counts as -1 and fails,
// where an unsigned reading would make it 255 and let the record through.
bool passesGate(const std::int32_t* gate) {
    return gate[0] > 1 || gate[1] > 1;
}

}  // namespace

// The record reader derives what to read from the columns, the pairing and the gate, so a new
// field needs no other entry. The retired fields lie close enough to be read as one range, bytes 0
// to 1205; the career fields make two, the ID at 4 and the block from 19368 on. The subject makes
// the records book treat the rows as retired wrestlers, whose columns it finds by role, so a
// changed role affects the book even when the CSV stays the same.
const TableDescription kRdataTable = {
    .name = "Rdata",
    .title = "引退力士",
    .fileName = "Rdata.csv",
    .inputs = kInputs,
    .columns = kColumns,
    .pairedBy = kPairedBy,
    .gate = kGate,
    .passes = passesGate,
    .subject = kRowsRetiredWrestlers,
    // One pump per byte position cleared: the six 180-byte arrays side by
    // side, then the 260-byte path buffer.
    .clearingPumps = 180 + 260,
};
