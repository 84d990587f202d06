// records.h - the three record layouts of the game's files, decoded into
// host integers. Each reader reads one whole record or reports why there is
// none; a record cut short by the end of the file (or a read error) is not
// decoded, so half-read data never reaches a CSV row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "export/export.h"

constexpr std::size_t kRetiredRecordSize = 1205;
constexpr std::size_t kCareerLeadSize = 4;
constexpr std::size_t kCareerBlockSize = 19840;
constexpr std::size_t kCareerTailCount = 5;
constexpr std::size_t kCareerRecordSize = kCareerLeadSize + kCareerBlockSize + 4 * kCareerTailCount;
constexpr std::size_t kChampionRecordSize = 41;

// retirerikisi.dat: only the fields that feed the CSV or its gate.
struct RetiredWrestlerRecord {
    std::int32_t rikisiID;
    std::int8_t heyaID;
    std::int32_t exportGate1;
    std::int8_t exportGate2;
    std::int8_t rank;
    std::int32_t yuushousuu;
    std::int32_t kinbosisuu;
    std::int32_t shukunshousuu;
    std::int32_t kantoushousuu;
    std::int32_t ginoushousuu;
    std::int32_t winCount;
    std::int32_t lossCount;
    std::int32_t retireage;
};

// r_kiroku.dat: the block's used fields, then the five tail values.
struct CareerRecord {
    std::int32_t rikisiID;
    std::int32_t tokui;
    std::int32_t sinchou;
    std::int32_t taijuu;
    std::int32_t sekkyokusei;
    std::int32_t tossinnryoku;
    std::int32_t kerutikara;
    std::int32_t migiwanryoku;
    std::int32_t hidariwanryoku;
    std::int32_t baransu;
    std::int32_t tatiaijutu;
    std::int32_t tuki;
    std::int32_t migiwakikatasa;
    std::int32_t hidariwakikatasa;
    std::int32_t ategai;
    std::int32_t migikaesi;
    std::int32_t hidarikaesi;
    std::int32_t migisibori;
    std::int32_t hidarisibori;
    std::int32_t migikakaekomi;
    std::int32_t hidarikakaekomi;
    std::int32_t hikituke;
    std::int32_t migiakuryoku;
    std::int32_t hidariakuryoku;
    std::int32_t konjou;
    std::int32_t nebari;
    std::int32_t gankoStored;
    std::int32_t migiuwatenage;
    std::int32_t hidariuwatenage;
    std::int32_t migisitatenage;
    std::int32_t hidarisitatenage;
    std::int32_t migikotenage;
    std::int32_t hidarikotenage;
    std::int32_t migisukuinage;
    std::int32_t hidarisukuinage;
    std::int32_t asihakobi;
    std::int32_t juunansei;
    std::int32_t zaiisuu3;
    std::int32_t zaiisuu4;
    std::int32_t zaiisuu5;
    std::int32_t staminaAdjust;
    std::int32_t agilityAdjust;
};

// rekidai_yuushourikisi.dat: its two 12-byte fields are skipped, never kept.
struct ChampionRecord {
    std::int32_t year;
    std::int32_t month;
    std::int32_t win;
    std::int32_t lost;
    std::int8_t rank;
};

// Each reader fills `record` only when it answers kRecordWhole; any other
// answer ends the file for the exporters.
RecordRead export_ReadRetiredWrestler(std::FILE* file, RetiredWrestlerRecord& record);
// Records are large: give the file a buffer of many records (setvbuf).
RecordRead export_ReadCareer(std::FILE* file, CareerRecord& record);
RecordRead export_ReadChampion(std::FILE* file, ChampionRecord& record);
// The outcome of an export that the read answering `read` ended: the record
// at byte `offset` of `file`, with errno when the file could not be read.
ExportOutcome export_ReadEnded(ExportEndReason reason, RecordRead read, SaveFile file, std::uint64_t offset);
