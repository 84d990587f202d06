// output_file.h - one file of an output format, from its staging to its
// tables' lines.
#pragma once

#include <span>

#include "cli/formats.h"
#include "cli/options.h"

// Writes `tables` of `slot` into one file of `format` (or standard output,
// when the options ask for it) and says each table's line; answers the
// worst exit code. The file is staged beside its final name and put in
// place only when whole: a table that could not be opened has no part in
// it, but one that failed part way (or a file that could not be finished)
// leaves the earlier file as it was.
int cli_WriteFile(const Options& options, const OutputFormat& format, SaveSlot slot,
                  std::span<const TableDescription* const> tables);
// How many files cli_WriteFile has put in place in this run.
int cli_FilesWritten();
// Double-click mode: the slot's line (its files, each table's rows, how it
// ended) from what cli_WriteFile gathered, then forgets it.
void cli_SaySlotSummary(SaveSlot slot);
