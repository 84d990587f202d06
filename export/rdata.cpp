// rdata.cpp - "Rdata.csv": one row per retired wrestler who passes the gate,
// pairing retirerikisi.dat with r_kiroku.dat record by record.
#include "export/csv.h"
#include "export/derive.h"
#include "export/export.h"
#include "export/records.h"
#include "export/steps.h"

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

// Writes "Rdata.csv" from the slot's retired-wrestler and career files.
ExportOutcome export_RetiredWrestlers(SaveSlot slot, const ExportHooks& hooks) {
    for (int i = 0; i < kClearingPumps; ++i) {
        if (export_PumpQuits(hooks)) return export_StatusOutcome(kExportQuit);
    }
    export_ShowProgress(hooks);

    std::FILE* retiredFile = export_OpenInput(slot, kFileRetired);
    if (retiredFile == nullptr) return export_OpenFailedOutcome(kFileRetired);
    std::FILE* careerFile = export_OpenInput(slot, kFileCareer);
    if (careerFile == nullptr) {
        export_CloseInput(retiredFile);
        return export_OpenFailedOutcome(kFileCareer);
    }
    // A stdio buffer would only copy each 19,864-byte record a second time.
    std::setvbuf(careerFile, nullptr, _IONBF, 0);
    CsvFile csv;
    if (!export_CsvCreate(csv, "Rdata.csv")) {
        export_CloseInput(retiredFile);
        export_CloseInput(careerFile);
        return export_OpenFailedOutcome(kFileOutput);
    }
    export_CsvWrite(csv, kHeader, sizeof kHeader - 1);

    RetiredWrestlerRecord retired{};
    CareerRecord career{};
    CsvLine line;
    bool quit = false;
    ExportEndReason reason = kEndRetiredFile;
    while (!csv.failed) {
        if (export_PumpQuits(hooks)) {
            quit = true;
            break;
        }
        if (!export_ReadRetiredWrestler(retiredFile, retired)) {
            reason = kEndRetiredFile;
            break;
        }
        if (export_PumpQuits(hooks)) {
            quit = true;
            break;
        }
        if (!export_ReadCareer(careerFile, career)) {
            reason = kEndCareerFile;
            break;
        }
        if (export_PumpQuits(hooks)) {
            quit = true;
            break;
        }
        if (career.rikisiID != retired.rikisiID) {
            reason = kEndIdMismatch;
            break;
        }
        if (passesGate(retired)) {
            buildRow(line, retired, career);
            export_CsvWriteLine(csv, line);
        }
    }

    export_CloseInput(retiredFile);
    export_CloseInput(careerFile);
    return export_CloseCsv(csv, quit, reason);
}
