// options.h - velkart736-export's command line: what it asks for.
#pragma once

#include <string>
#include <vector>

#include "export/export.h"
#include "export/records_book.h"
#include "export/tables.h"

struct OutputFormat;

struct Options {
    std::string game = "..";
    SaveSlot firstSlot = 0, lastSlot = kSlotCount - 1;
    bool allSlots = true;
    std::vector<const TableDescription*> tables;  // asked for, in the order export_Tables() gives them
    std::vector<const OutputFormat*> formats;  // asked for: the default format unless --format names another
    std::string output = ".";
    bool toStdout = false, outputGiven = false;
    bool doubleClick = false;  // one short line per slot instead of a line per table
    std::string namesFile;     // --names: the players' names file; "": none
    BookNames names;           // read from `namesFile` before the first slot, for every document
};

// Exit codes; a worse one wins: 2 over 3 over 0.
constexpr int kExitOk = 0, kExitUsage = 1, kExitFileFailed = 2, kExitStoppedEarly = 3;

constexpr const char* kProgram = "velkart736-export";
constexpr const char* kSlotNames[kSlotCount] = {"current", "save1", "save2", "save3", "save4", "save5"};

// A table's name on the command line: its name in lower case ("rdata").
std::string cli_TableOption(const TableDescription& table);

// Reads the command line (UTF-8, the program's name first) into `options`.
// Answers -1 to go on, or the exit code to end with at once (--help,
// --version, a usage error).
int cli_ParseArguments(const std::vector<std::string>& args, Options& options);
