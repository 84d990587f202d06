// export.h - turns one save slot's binary files into "Rdata.csv" or
// "Ydata.csv" in the current folder. Standard library only: the caller
// supplies the message pump and the progress screen, and shows the outcome.
#pragma once

#include <functional>

// 0 is the game in progress, 1 to 5 the save slots.
using SaveSlot = int;

enum SaveFile { kFileRetired, kFileCareer, kFileChampion, kFileOutput };

enum ExportStatus {
    kExportFinished,     // ran to one of the end reasons; the CSV is whole and closed
    kExportOpenFailed,   // `file` could not be opened (kFileOutput: the CSV could not be created)
    kExportWriteFailed,  // writing, flushing or closing the CSV failed
    kExportQuit,         // the pump answered -1; the rows so far are on disk
};

enum ExportEndReason {
    kEndRetiredFile,   // retirerikisi.dat ran out (or could not be read whole)
    kEndCareerFile,    // r_kiroku.dat ran out first (or could not be read whole)
    kEndIdMismatch,    // the paired records name different wrestlers
    kEndChampionFile,  // rekidai_yuushourikisi.dat ran out
};

struct ExportOutcome {
    ExportStatus status;
    ExportEndReason reason;  // kExportFinished only
    SaveFile file;           // kExportOpenFailed only
};

struct ExportHooks {
    std::function<int()> pump;           // -1 ends the export at once
    std::function<void()> showProgress;  // called once, before the first open
};

// The relative path of one of a slot's input files ("" for a bad slot or kFileOutput).
const char* export_SlotPath(SaveSlot slot, SaveFile file);
// Writes "Rdata.csv" from the slot's retired-wrestler and career files.
ExportOutcome export_RetiredWrestlers(SaveSlot slot, const ExportHooks& hooks);
// Writes "Ydata.csv" from the slot's champion-history file.
ExportOutcome export_ChampionHistory(SaveSlot slot, const ExportHooks& hooks);
