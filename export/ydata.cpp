// ydata.cpp - the Ydata table: every champion record, field by field.
#include "export/csv.h"
#include "export/export.h"
#include "export/files.h"
#include "export/hooks.h"
#include "export/records.h"

#include <cerrno>

namespace {

constexpr char kHeader[] = "year,month,win,lost,rank\r\n";

}  // namespace

ExportOutcome export_WriteYdata(SaveSlot slot, const ExportPaths& paths, const ExportHooks& hooks) {
    export_ShowProgress(hooks);

    std::FILE* championFile = export_OpenInput(export_SlotPath(paths.game, slot, kFileChampion));
    if (championFile == nullptr)
        return ExportOutcome{.status = kExportInputFailed, .file = kFileChampion, .error = errno};
    CsvFile csv;
    if (!export_CsvOpen(csv, paths)) {
        export_CloseInput(championFile);
        return ExportOutcome{.status = kExportOutputFailed, .error = csv.error};
    }
    export_CsvWriteHeader(csv, kHeader, sizeof kHeader - 1);

    ChampionRecord champion{};
    CsvLine line;
    std::uint64_t records = 0;
    ExportOutcome end;
    // Each record: read it, then write its row.
    const bool quit = export_PumpEachStep(hooks, 2, [&](int step) {
        if (step == 0) {
            const RecordRead read = export_ReadChampion(championFile, champion);
            end = export_ReadEnded(kEndChampionFile, read, kFileChampion, records * kChampionRecordSize);
            return read == kRecordWhole;
        }
        ++records;
        export_LineClear(line);
        for (std::int32_t value :
             {champion.year, champion.month, champion.win, champion.lost, std::int32_t{champion.rank}})
            export_LineAddInt(line, value);
        export_LineEnd(line);
        export_CsvWriteLine(csv, line);
        return !csv.failed;
    });

    export_CloseInput(championFile);
    return export_CsvFinish(csv, quit, end);
}
