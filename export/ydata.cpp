// ydata.cpp - the Ydata table: every champion record, field by field.
#include "export/tables.h"

namespace {

constexpr ColumnInput champion(std::uint32_t offset, FieldType type = kFieldInt32) {
    return export_Field(kFileChampion, offset, type);
}

// Name, Japanese title, meaning, unit or range, kind, role, the field it copies.
constexpr ColumnDescription kColumns[] = {
    {"year", "年", "場所が開かれた年（ゲーム内の年）", "ゲーム内の値", kValueInteger, kRoleYear, {champion(0)}},
    {"month", "月", "場所が開かれた月", "ゲーム内の値", kValueInteger, kRoleMonth, {champion(4)}},
    {"win", "勝ち数", "優勝力士の勝ち数", "勝", kValueInteger, kRoleWins, {champion(8)}},
    {"lost", "負け数", "優勝力士の負け数", "敗", kValueInteger, kRoleLosses, {champion(12)}},
    {"rank", "番付", "優勝力士の番付のコード", "-128〜127", kValueInteger, kRoleRank, {champion(28, kFieldInt8)}},
};

constexpr SaveFile kInputs[] = {kFileChampion};

}  // namespace

const TableDescription kYdataTable = {
    .name = "Ydata",
    .title = "優勝力士",
    .fileName = "Ydata.csv",
    .inputs = kInputs,
    .columns = kColumns,
    .pairedBy = {},
    .gate = {},
    .passes = nullptr,
    .subject = kRowsTournaments,
    .clearingPumps = 0,  // the game's champion export clears its fields without pumping
};
