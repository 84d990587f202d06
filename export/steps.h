// steps.h - the pieces both exporters share: the caller's hooks, opening an
// input file, and the outcomes they hand back.
#pragma once

#include <cstdio>

#include "export/csv.h"
#include "export/export.h"

// Asks the caller's pump; true when it answers -1 (a missing pump never does).
bool export_PumpQuits(const ExportHooks& hooks);
// Shows the caller's progress screen, if it gave one.
void export_ShowProgress(const ExportHooks& hooks);
// Opens one of a slot's input files for binary reading; null when it cannot.
std::FILE* export_OpenInput(SaveSlot slot, SaveFile file);
// Closes an input file that may not have been opened.
void export_CloseInput(std::FILE* file);
// An outcome that carries only its status.
ExportOutcome export_StatusOutcome(ExportStatus status);
// The outcome of an export that ran to one of its ends.
ExportOutcome export_FinishedOutcome(ExportEndReason reason);
// Closes the CSV, even after a quit so the rows so far reach the disk, and
// answers the export's outcome: quit, a failed write, or finished for `reason`.
ExportOutcome export_CloseCsv(CsvFile& csv, bool quit, ExportEndReason reason);
// The outcome of a file that could not be opened or created.
ExportOutcome export_OpenFailedOutcome(SaveFile file);
