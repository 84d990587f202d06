// ydata.cpp - the Ydata table: every champion record, field by field.
#include "export/hooks.h"
#include "export/records.h"
#include "export/tables.h"

namespace {

// Name, Japanese title, meaning, unit or range, source, computed, kind.
constexpr ColumnDescription kColumns[] = {
    {"year", "年", "場所が開かれた年（ゲーム内の年）", "ゲーム内の値", "rekidai_yuushourikisi.dat 0", false, kValueInteger},
    {"month", "月", "場所が開かれた月", "ゲーム内の値", "rekidai_yuushourikisi.dat 4", false, kValueInteger},
    {"win", "勝ち数", "優勝力士の勝ち数", "勝", "rekidai_yuushourikisi.dat 8", false, kValueInteger},
    {"lost", "負け数", "優勝力士の負け数", "敗", "rekidai_yuushourikisi.dat 12", false, kValueInteger},
    {"rank", "番付", "優勝力士の番付のコード", "-128〜127", "rekidai_yuushourikisi.dat 28", false, kValueInteger},
};

constexpr SaveFile kInputs[] = {kFileChampion};

bool readYdata(TableReading& reading) {
    std::FILE* championFile = reading.inputs[0];
    ChampionRecord champion{};
    CellValue cells[std::size(kColumns)];
    std::uint64_t records = 0;
    // Each record: read it, then write its row.
    return export_PumpEachStep(*reading.hooks, 2, [&](int step) {
        if (step == 0) {
            const RecordRead read = export_ReadChampion(championFile, champion);
            reading.end = export_ReadEnded(kEndChampionFile, read, kFileChampion, records * kChampionRecordSize);
            return read == kRecordWhole;
        }
        ++records;
        const std::int32_t values[] = {champion.year, champion.month, champion.win, champion.lost, champion.rank};
        static_assert(std::size(values) == std::size(kColumns), "one value per column");
        for (std::size_t i = 0; i < std::size(values); ++i)
            cells[i] = CellValue{.kind = kValueInteger, .integer = values[i], .ratio = 0, .text = nullptr};
        return reading.sink->row(reading.sink->context, std::span<const CellValue>(cells));
    });
}

}  // namespace

const TableDescription kYdataTable = {
    .name = "Ydata",
    .title = "優勝力士",
    .fileName = "Ydata.csv",
    .inputs = kInputs,
    .columns = kColumns,
    .pumpsBeforeStart = 0,
    .read = readYdata,
};
