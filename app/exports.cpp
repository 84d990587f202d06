// exports.cpp - runs an exporter for the menu and turns its outcome into
// the screen the user sees. The exporters themselves know no screen.
#include "app/app.h"
#include "app/texts.h"

#include "export/export.h"
#include "export/tables.h"
#include "screen/screen.h"

#include <string>

// The window's part in an export: one message pump at every record step,
// the clearing pumps (`context` holds their count) and the progress screen
// at the start. A -1 ends the program as anywhere else.
static int exports_Step(void* context, const ExportStep& step) {
    const int pumps = step.kind == kStepStart ? *static_cast<const int*>(context) : 1;
    for (int i = 0; i < pumps; ++i) {
        if (PumpMessages() == -1) {
            appState.quitRequested = 1;
            return -1;
        }
    }
    if (step.kind == kStepStart) ShowProgressScreen();
    return 0;
}

static const char* exports_EndText(ExportEndReason reason) {
    switch (reason) {
    case kEndRetiredFile: return kTextEndRetired;
    case kEndCareerFile: return kTextEndCareer;
    case kEndIdMismatch: return kTextEndMismatch;
    case kEndChampionFile: return kTextEndChampion;
    }
    return kTextEndRetired;
}

static const char* exports_InputFailedText(SaveFile file) {
    switch (file) {
    case kFileRetired: return kTextRetiredOpenFailed;
    case kFileCareer: return kTextCareerOpenFailed;
    case kFileChampion: return kTextChampionOpenFailed;
    }
    return kTextRetiredOpenFailed;
}

static void exports_Report(const ExportOutcome& outcome, const char* doneText, const char* writeFailedText) {
    switch (outcome.status) {
    case kExportQuit:
        appState.quitRequested = 1;
        return;
    case kExportInputFailed:
        // The career file's line is the one drawn in the 12-pixel font.
        ShowFailureScreen(exports_InputFailedText(outcome.file), kTextHitAnyKey, outcome.file == kFileCareer);
        return;
    case kExportOutputFailed:
        ShowFailureScreen(kTextOutputOpenFailed, kTextHitAnyKey, false);
        return;
    case kExportWriteFailed:
        ShowFailureScreen(writeFailedText, kTextHitAnyKey, false);
        return;
    case kExportFinished:
        // The files are closed already, so the CSV is whole while this shows.
        // A record cut short ends the export as the end of its file does.
        ShowCompletionScreen(exports_EndText(outcome.reason), doneText);
        if (PumpMessages() == -1) appState.quitRequested = 1;
        return;
    }
}

void ExportTable(const TableDescription& table, SaveSlot slot) {
    // The CSV goes into the tool folder.
    const ExportPaths paths = {kGameFolder, table.fileName};
    const std::string done = std::string(table.fileName) + kTextDoneAfterFileName;
    const std::string writeFailed = std::string(table.fileName) + kTextWriteFailedAfterFileName;
    // As the game does while it clears its buffers, before the progress screen.
    int clearingPumps = table.clearingPumps;
    const ExportProgress progress = {&clearingPumps, exports_Step};
    const ExportOutcome outcome = export_WriteCsv(table, slot, paths, progress);
    log_ExportFailure(table.fileName, kGameFolder, slot, outcome);
    exports_Report(outcome, done.c_str(), writeFailed.c_str());
}
