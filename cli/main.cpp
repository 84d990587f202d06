// main.cpp - velkart736-export: every slot's tables from the command line,
// byte for byte as the window writes them, into files named after their
// slot, or one table to standard output.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "export/export.h"
#include "export/records.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

enum Table { kRdata, kYdata };

struct Options {
    std::string game = "..";
    SaveSlot firstSlot = 0, lastSlot = kSlotCount - 1;
    bool allSlots = true;
    bool rdata = true, ydata = true;
    std::string output = ".";
    bool toStdout = false, outputGiven = false;
};

// Exit codes; a worse one wins: 2 over 3 over 0.
constexpr int kExitOk = 0, kExitUsage = 1, kExitFileFailed = 2, kExitStoppedEarly = 3;

constexpr const char* kProgram = "velkart736-export";
constexpr const char* kSlotNames[kSlotCount] = {"current", "save1", "save2", "save3", "save4", "save5"};
constexpr const char* kInputNames[] = {"retirerikisi.dat", "r_kiroku.dat", "rekidai_yuushourikisi.dat"};

constexpr const char* kUsage =
    "Usage: velkart736-export [--game DIR] [--slot SLOT] [--table TABLE] [--output DIR | --stdout]\n"
    "Writes the save data's tables as the Velkart736 window does, one file per slot and table:\n"
    "Rdata-current.csv, Rdata-save1.csv ... Rdata-save5.csv, Ydata-current.csv ... Ydata-save5.csv.\n"
    "\n"
    "  --game DIR     the game folder holding data/ and save/ (default: .., as the window tool finds it)\n"
    "  --slot SLOT    current, save1 ... save5, or all (default all); 0 to 5 are accepted too\n"
    "  --table TABLE  rdata, ydata or all (default all)\n"
    "  --output DIR   where the files go (default: the current folder)\n"
    "  --stdout       write the one table of the one slot to standard output\n"
    "  --help, --version\n"
    "\n"
    "With --slot all, a save slot none of whose three files exists is skipped.\n"
    "One line per table on standard error: slot, table, rows written and how it ended.\n"
    "Exit status: 0 every export ran to its normal end; 1 a usage error; 2 a file could not be\n"
    "opened, created, read or written; 3 an export stopped early (the rows before it are kept).\n"
    "The worst wins: 2 over 3 over 0.\n";

int worse(int a, int b) {
    auto rank = [](int code) { return code == kExitFileFailed ? 2 : code == kExitStoppedEarly ? 1 : 0; };
    return rank(b) > rank(a) ? b : a;
}

int usageError(const std::string& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", kProgram, message.c_str(), kProgram);
    return kExitUsage;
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
    options.rdata = text == "rdata" || text == "all";
    options.ydata = text == "ydata" || text == "all";
    return options.rdata || options.ydata;
}

// Reads the command line into `options`. Answers -1 to go on, or the exit
// code to end with at once (--help, --version, a usage error).
int parseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view value;
        bool hasValue = false;
        if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
            hasValue = true;
        }
        const bool takesValue = arg == "--game" || arg == "--slot" || arg == "--table" || arg == "--output";
        if (takesValue && !hasValue) {
            if (i + 1 >= argc) return usageError("option '" + std::string(arg) + "' needs a value");
            value = argv[++i];
        } else if (!takesValue && hasValue) {
            return usageError("option '" + std::string(arg) + "' takes no value");
        }
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return std::fflush(stdout) == 0 ? kExitOk : kExitFileFailed;
        }
        if (arg == "--version") {
            std::printf("%s %s\n", kProgram, VELKART_VERSION);
            return std::fflush(stdout) == 0 ? kExitOk : kExitFileFailed;
        }
        if (arg == "--game") {
            if (value.empty()) return usageError("--game needs a folder");
            options.game = value;
        } else if (arg == "--slot") {
            if (!parseSlot(value, options)) return usageError("bad slot '" + std::string(value) +
                                                              "' (current, save1 ... save5, all, or 0 to 5)");
        } else if (arg == "--table") {
            if (!parseTable(value, options)) return usageError("bad table '" + std::string(value) +
                                                               "' (rdata, ydata or all)");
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
    if (options.toStdout && (options.allSlots || (options.rdata && options.ydata)))
        return usageError("--stdout writes one table: name one --slot and one --table");
    return -1;
}

enum PathKind { kPathMissing, kPathRegular, kPathOther, kPathUnknown };

// What stands at `path`, asked without opening it. Narrow paths go to the
// system as they are (the ANSI code page on Windows, as argv gave them),
// never through std::filesystem's own conversion.
PathKind pathKind(const std::string& path) {
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? kPathMissing : kPathUnknown;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? kPathOther : kPathRegular;
#else
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? kPathMissing : kPathUnknown;
    return S_ISREG(info.st_mode) ? kPathRegular : kPathOther;
#endif
}

std::string errorText(int error) {
    return error != 0 ? std::strerror(error) : "failed";
}

// Why `path` could not be opened, in plain words.
std::string openFailure(const std::string& path, int error) {
    switch (pathKind(path)) {
        case kPathMissing: return "no such file";
        case kPathOther: return "not a regular file";
        case kPathRegular:
        case kPathUnknown: break;
    }
    return errorText(error);
}

// Puts the finished file in place of its final name, replacing an older copy.
bool replaceFile(const std::string& from, const std::string& to) {
#ifdef _WIN32
    // Narrow names are in the ANSI code page here, as argv gave them.
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    errno = EACCES;
    return false;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

std::uint64_t recordSize(SaveFile file) {
    switch (file) {
        case kFileRetired: return kRetiredRecordSize;
        case kFileCareer: return kCareerRecordSize;
        case kFileChampion: return kChampionRecordSize;
    }
    return 1;
}

// How an export that ran to one of its ends ended, and its exit code.
int describeEnd(const ExportOutcome& out, const std::string& inputPath, std::string& text) {
    const std::string where = "at byte " + std::to_string(out.offset) + " (record " +
                              std::to_string(out.offset / recordSize(out.file) + 1) + ") of " + inputPath;
    if (out.last == kRecordFailed) {
        text = "cannot read " + where + ": " + (out.error != 0 ? std::strerror(out.error) : "read error");
        return kExitFileFailed;
    }
    if (out.last == kRecordCut) {
        text = "stopped early: a record cut short " + where;
        return kExitStoppedEarly;
    }
    switch (out.reason) {
        case kEndRetiredFile:
        case kEndChampionFile:
            text = std::string("complete: ") + kInputNames[out.file] + " read to its end";
            return kExitOk;
        case kEndCareerFile:
            text = "stopped early: r_kiroku.dat ended before retirerikisi.dat, " + where;
            return kExitStoppedEarly;
        case kEndIdMismatch:
            text = "stopped early: the wrestler identifiers of retirerikisi.dat and r_kiroku.dat differ " + where;
            return kExitStoppedEarly;
    }
    return kExitStoppedEarly;
}

// Runs one export and reports it on one line; answers its exit code.
int exportTable(const Options& options, SaveSlot slot, Table table) {
    const char* tableName = table == kRdata ? "Rdata" : "Ydata";
    const std::string label = std::string(kSlotNames[slot]) + " " + (table == kRdata ? "rdata" : "ydata");
    const std::string finalPath = export_JoinPath(options.output, std::string(tableName) + "-" + kSlotNames[slot] + ".csv");
    // Written beside its final name and put in place when whole, so a
    // failure never leaves a cut file where a good one stood.
    const ExportPaths paths{options.game, finalPath + ".part", options.toStdout};
    const std::string target = options.toStdout ? "standard output" : finalPath;

    const ExportOutcome out = table == kRdata ? export_WriteRdata(slot, paths, ExportHooks{})
                                              : export_WriteYdata(slot, paths, ExportHooks{});
    std::string how;
    int code = kExitFileFailed;
    switch (out.status) {
        case kExportFinished: code = describeEnd(out, export_SlotPath(options.game, slot, out.file), how); break;
        case kExportInputFailed: {
            const std::string input = export_SlotPath(options.game, slot, out.file);
            how = "cannot open " + input + ": " + openFailure(input, out.error);
            break;
        }
        case kExportOutputFailed: how = "cannot create " + paths.output + ": " + errorText(out.error); break;
        case kExportWriteFailed:
            how = "cannot write " + (options.toStdout ? target : paths.output) + ": " + errorText(out.error);
            break;
        case kExportQuit: how = "interrupted"; break;
    }
    // A table that stopped early keeps the rows before the stop; one that
    // failed leaves the file it would have replaced as it was.
    bool written = code != kExitFileFailed;
    if (!options.toStdout) {
        if (written && !replaceFile(paths.output, finalPath)) {
            how = "cannot replace " + finalPath + ": " + errorText(errno);
            code = kExitFileFailed;
            written = false;
        }
        if (!written) std::remove(paths.output.c_str());
    }
    if (written || options.toStdout) {
        std::fprintf(stderr, "%s: %s: %llu row%s written to %s; %s\n", kProgram, label.c_str(),
                     static_cast<unsigned long long>(out.rows), out.rows == 1 ? "" : "s", target.c_str(),
                     how.c_str());
    } else {
        std::fprintf(stderr, "%s: %s: not written: %s\n", kProgram, label.c_str(), how.c_str());
    }
    return code;
}

// A save slot none of whose three files exists has never been used.
bool unusedSaveSlot(const Options& options, SaveSlot slot) {
    if (slot == 0) return false;  // the game in progress is never skipped: its absence is an error
    for (SaveFile file : {kFileRetired, kFileCareer, kFileChampion}) {
        if (pathKind(export_SlotPath(options.game, slot, file)) != kPathMissing) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int code = parseArguments(argc, argv, options); code != -1) return code;
#ifdef _WIN32
    // The bytes as they are: no "\r" added before each "\n".
    if (options.toStdout) _setmode(_fileno(stdout), _O_BINARY);
#endif
    int code = kExitOk;
    for (SaveSlot slot = options.firstSlot; slot <= options.lastSlot; ++slot) {
        if (options.allSlots && unusedSaveSlot(options, slot)) {
            std::fprintf(stderr, "%s: %s: skipped, an unused save slot (none of its three files exists)\n", kProgram,
                         kSlotNames[slot]);
            continue;
        }
        if (options.rdata) code = worse(code, exportTable(options, slot, kRdata));
        if (options.ydata) code = worse(code, exportTable(options, slot, kYdata));
    }
    return code;
}
