// steps.cpp - shared exporter steps.
#include "export/steps.h"

// Asks the caller's pump; true when it answers -1 (a missing pump never does).
bool export_PumpQuits(const ExportHooks& hooks) {
    return hooks.pump && hooks.pump() == -1;
}

// Shows the caller's progress screen, if it gave one.
void export_ShowProgress(const ExportHooks& hooks) {
    if (hooks.showProgress) hooks.showProgress();
}

// Opens one of a slot's input files for binary reading; null when it cannot.
std::FILE* export_OpenInput(SaveSlot slot, SaveFile file) {
    const char* path = export_SlotPath(slot, file);
    if (path[0] == '\0') return nullptr;
    return std::fopen(path, "rb");
}

// Closes an input file that may not have been opened.
void export_CloseInput(std::FILE* file) {
    // Nothing was written to it, so a failing close loses nothing.
    if (file != nullptr) std::fclose(file);
}

// An outcome that carries only its status.
ExportOutcome export_StatusOutcome(ExportStatus status) {
    return ExportOutcome{status, kEndRetiredFile, kFileRetired};
}

// The outcome of an export that ran to one of its ends.
ExportOutcome export_FinishedOutcome(ExportEndReason reason) {
    return ExportOutcome{kExportFinished, reason, kFileRetired};
}

// The outcome of a file that could not be opened or created.
ExportOutcome export_OpenFailedOutcome(SaveFile file) {
    return ExportOutcome{kExportOpenFailed, kEndRetiredFile, file};
}

// Closes the CSV and answers the export's outcome.
ExportOutcome export_CloseCsv(CsvFile& csv, bool quit, ExportEndReason reason) {
    const bool written = export_CsvClose(csv);
    if (quit) return export_StatusOutcome(kExportQuit);
    if (!written) return export_StatusOutcome(kExportWriteFailed);
    return export_FinishedOutcome(reason);
}
