// ydata.cpp - "Ydata.csv": every champion record, field by field.
#include "export/csv.h"
#include "export/export.h"
#include "export/records.h"
#include "export/steps.h"

namespace {

constexpr char kHeader[] = "year,month,win,lost,rank\r\n";

}  // namespace

// Writes "Ydata.csv" from the slot's champion-history file.
ExportOutcome export_ChampionHistory(SaveSlot slot, const ExportHooks& hooks) {
    export_ShowProgress(hooks);

    std::FILE* championFile = export_OpenInput(slot, kFileChampion);
    if (championFile == nullptr) return export_OpenFailedOutcome(kFileChampion);
    CsvFile csv;
    if (!export_CsvCreate(csv, "Ydata.csv")) {
        export_CloseInput(championFile);
        return export_OpenFailedOutcome(kFileOutput);
    }
    export_CsvWrite(csv, kHeader, sizeof kHeader - 1);

    ChampionRecord champion{};
    CsvLine line;
    bool quit = false;
    while (!csv.failed) {
        if (export_PumpQuits(hooks)) {
            quit = true;
            break;
        }
        if (!export_ReadChampion(championFile, champion)) break;
        if (export_PumpQuits(hooks)) {
            quit = true;
            break;
        }
        export_LineClear(line);
        for (std::int32_t value :
             {champion.year, champion.month, champion.win, champion.lost, std::int32_t{champion.rank}})
            export_LineAddInt(line, value);
        export_LineEnd(line);
        export_CsvWriteLine(csv, line);
    }

    export_CloseInput(championFile);
    return export_CloseCsv(csv, quit, kEndChampionFile);
}
