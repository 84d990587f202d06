// rdata.cpp - the Rdata table: one row per retired wrestler who passes the
// gate, pairing retirerikisi.dat with r_kiroku.dat record by record.
#include "export/csv.h"
#include "export/derive.h"
#include "export/export.h"
#include "export/files.h"
#include "export/hooks.h"
#include "export/records.h"

#include <cerrno>

namespace {

constexpr char kHeader[] =
    "rikisiID,heyaID,rank,retireage,winritu,tokui,type,yuushousuu,kinbosisuu,shukunshousuu,"
    "kantoushousuu,ginoushousuu,zaiisuu3,zaiisuu4,zaiisuu5,sinchou,taijuu,sekkyokusei,binnshousei,"
    "tossinnryoku,kerutikara,migiwanryoku,hidariwanryoku,baransu,tatiaijutu,tuki,migiwakikatasa,"
    "hidariwakikatasa,ategai,migikaesi,hidarikaesi,migisibori,hidarisibori,migikakaekomi,"
    "hidarikakaekomi,hikituke,migiakuryoku,hidariakuryoku,sutamina,konjou,nebari,asihakobi,"
    "juunansei,ganko,migiuwatenage,hidariuwatenage,migisitatenage,hidarisitatenage,migikotenage,"
    "hidarikotenage,migisukuinage,hidarisukuinage\r\n";

// The game pumps once per byte position while clearing its buffers: 180 for the
// six 180-byte arrays (cleared side by side) and 260 for the path buffer.
constexpr int kClearingPumps = 440;

// The game's own test for a wrestler worth listing; both sides are signed.
bool passesGate(const RetiredWrestlerRecord& retired) {
    return retired.exportGate1 > 1 || retired.exportGate2 > 1;
}

void buildRow(CsvLine& line, const RetiredWrestlerRecord& r, const CareerRecord& c) {
    const std::int32_t tokui = export_Tokui(c.tokui);
    const std::int32_t agility = export_Agility(c.sinchou, c.taijuu, c.agilityAdjust);
    export_LineClear(line);
    for (std::int32_t value : {r.rikisiID, std::int32_t{r.heyaID}, std::int32_t{r.rank}, r.retireage})
        export_LineAddInt(line, value);
    export_LineAddRatio(line, export_WinRatio(r.winCount, r.lossCount));
    export_LineAddInt(line, tokui);
    export_LineAddText(line, export_StanceType(tokui));
    for (std::int32_t value : {r.yuushousuu, r.kinbosisuu, r.shukunshousuu, r.kantoushousuu, r.ginoushousuu,
                               c.zaiisuu3, c.zaiisuu4, c.zaiisuu5, c.sinchou, c.taijuu, c.sekkyokusei, agility,
                               c.tossinnryoku, c.kerutikara, c.migiwanryoku, c.hidariwanryoku, c.baransu,
                               c.tatiaijutu, c.tuki, c.migiwakikatasa, c.hidariwakikatasa, c.ategai, c.migikaesi,
                               c.hidarikaesi, c.migisibori, c.hidarisibori, c.migikakaekomi, c.hidarikakaekomi,
                               c.hikituke, c.migiakuryoku, c.hidariakuryoku, export_Stamina(agility, c.staminaAdjust),
                               c.konjou, c.nebari, c.asihakobi, c.juunansei, export_Ganko(c.gankoStored),
                               c.migiuwatenage, c.hidariuwatenage, c.migisitatenage, c.hidarisitatenage,
                               c.migikotenage, c.hidarikotenage, c.migisukuinage, c.hidarisukuinage})
        export_LineAddInt(line, value);
    export_LineEnd(line);
}

}  // namespace

ExportOutcome export_WriteRdata(SaveSlot slot, const ExportPaths& paths, const ExportHooks& hooks) {
    for (int i = 0; i < kClearingPumps; ++i) {
        if (export_PumpQuits(hooks)) return ExportOutcome{.status = kExportQuit};
    }
    export_ShowProgress(hooks);

    std::FILE* retiredFile = export_OpenInput(export_SlotPath(paths.game, slot, kFileRetired));
    if (retiredFile == nullptr) return ExportOutcome{.status = kExportInputFailed, .file = kFileRetired, .error = errno};
    std::FILE* careerFile = export_OpenInput(export_SlotPath(paths.game, slot, kFileCareer));
    if (careerFile == nullptr) {
        const int error = errno;
        export_CloseInput(retiredFile);
        return ExportOutcome{.status = kExportInputFailed, .file = kFileCareer, .error = error};
    }
    // Large buffers: one read per fifty career records instead of one each.
    // stdio ignores a size given without a buffer, so the buffers are ours.
    static char retiredBuffer[1 << 16], careerBuffer[1 << 20];
    std::setvbuf(retiredFile, retiredBuffer, _IOFBF, sizeof retiredBuffer);
    std::setvbuf(careerFile, careerBuffer, _IOFBF, sizeof careerBuffer);
    CsvFile csv;
    if (!export_CsvOpen(csv, paths)) {
        export_CloseInput(retiredFile);
        export_CloseInput(careerFile);
        return ExportOutcome{.status = kExportOutputFailed, .error = csv.error};
    }
    export_CsvWriteHeader(csv, kHeader, sizeof kHeader - 1);

    RetiredWrestlerRecord retired{};
    CareerRecord career{};
    CsvLine line;
    std::uint64_t pairs = 0;  // whole pairs read so far
    ExportOutcome end;
    // Each pair: read the retired record, read the career record, compare and write.
    const bool quit = export_PumpEachStep(hooks, 3, [&](int step) {
        if (step == 0) {
            const RecordRead read = export_ReadRetiredWrestler(retiredFile, retired);
            end = export_ReadEnded(kEndRetiredFile, read, kFileRetired, pairs * kRetiredRecordSize);
            return read == kRecordWhole;
        }
        if (step == 1) {
            const RecordRead read = export_ReadCareer(careerFile, career);
            end = export_ReadEnded(kEndCareerFile, read, kFileCareer, pairs * kCareerRecordSize);
            return read == kRecordWhole;
        }
        if (career.rikisiID != retired.rikisiID) {
            end = ExportOutcome{.reason = kEndIdMismatch, .file = kFileCareer, .offset = pairs * kCareerRecordSize};
            return false;
        }
        ++pairs;
        if (passesGate(retired)) {
            buildRow(line, retired, career);
            export_CsvWriteLine(csv, line);
        }
        return !csv.failed;
    });

    export_CloseInput(retiredFile);
    export_CloseInput(careerFile);
    return export_CsvFinish(csv, quit, end);
}
