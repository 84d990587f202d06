// outcome.h - how the command words what happened: a line per table on
// standard error, and the exit code each outcome earns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/options.h"
#include "export/export.h"
#include "export/tables.h"

// The worse of two exit codes: 2 over 3 over 0.
int cli_Worse(int a, int b);
// Writes "velkart736-export: `message`" as a line on standard error.
void cli_Say(const std::string& message);
// A system error in words; a failure without one is said as "failed".
std::string cli_ErrorText(int error);
// Why `path` could not be opened or replaced, in plain words.
std::string cli_PathFailure(const std::string& path, int error);
// A table of a slot as the lines name it: "save1 rdata" in English,
// 「保存スロット1の引退力士」 in Japanese, as the window and the workbook name them.
std::string cli_Label(SaveSlot slot, const TableDescription& table);
// A slot as the lines name it: "save1", 「保存スロット1」.
std::string cli_SlotLabel(SaveSlot slot);
// How one table's export into `target` went, in words (`how`), as its line
// on standard error says it, and its exit code.
int cli_DescribeOutcome(const Options& options, SaveSlot slot, const TableDescription& table,
                        const ExportOutcome& out, const std::string& target, std::string& how);
// The line of a table written into `target`, and how it ended.
void cli_SayWritten(const std::string& label, std::uint64_t rows, const std::string& target, const std::string& how);
// The line for a table that left no file, and why.
void cli_SayNotWritten(const std::string& label, const std::string& why);
// The bytes of a fragment shorter than one record at the end of a table's
// first input, when that fragment alone ended an export that read every
// whole record before it; 0 for any other end.
std::uint64_t cli_FragmentBytes(const Options& options, SaveSlot slot, const TableDescription& table,
                                const ExportOutcome& out);
// How a table that did not end normally ended (its exit code `code`), as
// a double-click's console tells it below the slot's line, short enough
// for 80 columns (no path, no byte offset): which table, the rows of it
// written, and why; a fragment that alone ended it (`fragment` bytes) is
// told as such. Empty when it ended normally.
std::vector<std::string> cli_ConsoleStory(const TableDescription& table, const ExportOutcome& out, int code,
                                          std::uint64_t fragment);
// A slot as the double-click window names it: "save slot 1", 「保存スロット1」.
std::string cli_SlotName(SaveSlot slot);
// A table as a double-click's console names it: "retired wrestlers",
// 「引退力士」, as the workbook names the table.
std::string cli_TableName(const TableDescription& table);
// A table's rows as a double-click's slot line says them: "40 retired",
// 「引退力士40行」, as the workbook names the table.
std::string cli_TableRows(const TableDescription& table, std::uint64_t rows);
