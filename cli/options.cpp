// options.cpp - reading velkart736-export's command line.
#include "cli/options.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "cli/system.h"

namespace {

// The tables' names as the command takes them: "rdata, ydata".
std::string tableNames() {
    std::string names;
    for (const TableDescription* table : export_Tables()) {
        if (!names.empty()) names += ", ";
        names += cli_TableOption(*table);
    }
    return names;
}

// "Rdata-current.csv, Rdata-save1.csv ... Rdata-save5.csv, Ydata-current.csv ... Ydata-save5.csv"
std::string fileNames() {
    std::string names;
    for (const TableDescription* table : export_Tables()) {
        const std::string stem = table->name;
        if (!names.empty()) names += ", ";
        names += stem + "-current.csv, " + stem + "-save1.csv ... " + stem + "-save5.csv";
    }
    return names;
}

std::string usage() {
    return "Usage: velkart736-export [--game DIR] [--slot SLOT] [--table TABLE] [--format FORMAT] "
           "[--output DIR | --stdout]\n"
           "Writes the save data's tables as the Velkart736 window does, one file per slot and table:\n" +
           fileNames() +
           ".\n"
           "With --format xlsx, one Excel workbook per slot instead, a sheet per table:\n"
           "velkart736-current.xlsx, velkart736-save1.xlsx ... velkart736-save5.xlsx.\n"
           "\n"
           "  --game DIR       the game folder holding data/ and save/ (default: .., as the window tool finds it)\n"
           "  --slot SLOT      current, save1 ... save5, or all (default all); 0 to 5 are accepted too\n"
           "  --table TABLE    " + tableNames() + " or all (default all)\n"
           "  --format FORMAT  csv (default) or xlsx\n"
           "  --output DIR     where the files go (default: the current folder)\n"
           "  --stdout         write the one table of the one slot to standard output, as CSV\n"
           "  --help, --version\n"
           "\n"
           "With --slot all, a save slot none of whose three files exists is skipped.\n"
           "Each file appears whole or not at all: an export that fails or is interrupted leaves the\n"
           "earlier file as it was, and runs side by side into one folder each write whole files.\n"
           "One line per table on standard error: slot, table, rows written and how it ended.\n"
           "Exit status: 0 every export ran to its normal end; 1 a usage error; 2 a file could not be\n"
           "opened, created, read or written; 3 an export stopped early (the rows before it are kept);\n"
           "128 + N ended by signal N. The worst wins: 2 over 3 over 0.\n";
}

int usageError(const std::string& message) {
    cli_WriteError(std::string(kProgram) + ": " + message + "\nTry '" + kProgram + " --help'.\n");
    return kExitUsage;
}

// Writes --help's or --version's text; a standard output that does not take
// it is said on standard error.
int writeText(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return kExitOk;
    const int error = errno;
    cli_WriteError(std::string(kProgram) + ": cannot write to standard output: " +
                   (error != 0 ? std::strerror(error) : "write error") + "\n");
    return kExitFileFailed;
}

bool parseSlot(std::string_view text, Options& options) {
    options.allSlots = text == "all";
    if (options.allSlots) {
        options.firstSlot = 0;
        options.lastSlot = kSlotCount - 1;
        return true;
    }
    for (SaveSlot slot = 0; slot < kSlotCount; ++slot) {
        if (text == kSlotNames[slot] || (text.size() == 1 && text[0] == '0' + slot)) {
            options.firstSlot = options.lastSlot = slot;
            return true;
        }
    }
    return false;
}

bool parseTable(std::string_view text, Options& options) {
    options.tables.clear();
    for (const TableDescription* table : export_Tables()) {
        if (text == "all" || text == cli_TableOption(*table)) options.tables.push_back(table);
    }
    return !options.tables.empty();
}

bool parseFormat(std::string_view text, Options& options) {
    if (text != "csv" && text != "xlsx") return false;
    options.format = text == "csv" ? kFormatCsv : kFormatXlsx;
    return true;
}

}  // namespace

std::string cli_TableOption(const TableDescription& table) {
    std::string option = table.name;
    for (char& c : option) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return option;
}

int cli_ParseArguments(const std::vector<std::string>& args, Options& options) {
    options.tables.assign(export_Tables().begin(), export_Tables().end());
    const std::size_t count = args.size();
    for (std::size_t i = 1; i < count; ++i) {
        std::string_view arg = args[i];
        std::string_view value;
        bool hasValue = false;
        if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
            hasValue = true;
        }
        const bool takesValue =
            arg == "--game" || arg == "--slot" || arg == "--table" || arg == "--format" || arg == "--output";
        if (takesValue && !hasValue) {
            if (i + 1 >= count) return usageError("option '" + std::string(arg) + "' needs a value");
            value = args[++i];
        } else if (!takesValue && hasValue) {
            return usageError("option '" + std::string(arg) + "' takes no value");
        }
        if (arg == "--help") return writeText(usage());
        if (arg == "--version") return writeText(std::string(kProgram) + " " + VELKART_VERSION + "\n");
        if (arg == "--game") {
            if (value.empty()) return usageError("--game needs a folder");
            options.game = value;
        } else if (arg == "--slot") {
            if (!parseSlot(value, options)) return usageError("bad slot '" + std::string(value) +
                                                              "' (current, save1 ... save5, all, or 0 to 5)");
        } else if (arg == "--table") {
            if (!parseTable(value, options)) return usageError("bad table '" + std::string(value) + "' (" +
                                                               tableNames() + " or all)");
        } else if (arg == "--format") {
            if (!parseFormat(value, options)) return usageError("bad format '" + std::string(value) + "' (csv or xlsx)");
        } else if (arg == "--output") {
            if (value.empty()) return usageError("--output needs a folder");
            options.output = value;
            options.outputGiven = true;
        } else if (arg == "--stdout") {
            options.toStdout = true;
        } else if (arg.starts_with("-")) {
            return usageError("unknown option '" + std::string(arg) + "'");
        } else {
            return usageError("unexpected argument '" + std::string(arg) + "'");
        }
    }
    if (options.toStdout && options.outputGiven) return usageError("--output and --stdout exclude each other");
    if (options.toStdout && options.format == kFormatXlsx)
        return usageError("--stdout writes CSV only: a workbook goes to a file");
    if (options.toStdout && (options.allSlots || options.tables.size() != 1))
        return usageError("--stdout writes one table: name one --slot and one --table");
    return -1;
}
