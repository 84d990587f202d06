// exports.cpp - runs an exporter for the menu and turns its outcome into
// the screen the user sees. The exporters themselves know no screen.
#include "app/app.h"
#include "app/texts.h"

#include "export/export.h"
#include "screen/screen.h"

// The exporters' pump: a -1 ends the program as anywhere else.
static int exports_Pump() {
    if (PumpMessages() == -1) {
        appState.quitRequested = 1;
        return -1;
    }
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

static const char* exports_OpenFailedText(SaveFile file) {
    switch (file) {
    case kFileRetired: return kTextRetiredOpenFailed;
    case kFileCareer: return kTextCareerOpenFailed;
    case kFileChampion: return kTextChampionOpenFailed;
    case kFileOutput: return kTextOutputOpenFailed;
    }
    return kTextOutputOpenFailed;
}

static void exports_Report(const ExportOutcome& outcome, const char* doneText, const char* writeFailedText) {
    switch (outcome.status) {
    case kExportQuit:
        appState.quitRequested = 1;
        return;
    case kExportOpenFailed:
        // The career file's line is the one drawn in the 12-pixel font.
        ShowFailureScreen(exports_OpenFailedText(outcome.file), kTextHitAnyKey, outcome.file == kFileCareer);
        return;
    case kExportWriteFailed:
        ShowFailureScreen(writeFailedText, kTextHitAnyKey, false);
        return;
    case kExportFinished:
        // The files are closed already, so the CSV is whole while this shows.
        ShowCompletionScreen(exports_EndText(outcome.reason), doneText);
        if (PumpMessages() == -1) appState.quitRequested = 1;
        return;
    }
}

static const ExportHooks exportHooks = {exports_Pump, ShowProgressScreen};

void ExportRetiredWrestlers() {
    exports_Report(export_RetiredWrestlers(appState.slotIndex, exportHooks), kTextRdataDone,
                   kTextRdataWriteFailed);
}

void ExportChampionHistory() {
    exports_Report(export_ChampionHistory(appState.slotIndex, exportHooks), kTextYdataDone,
                   kTextYdataWriteFailed);
}
