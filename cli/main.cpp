// main.cpp - velkart736-export: every slot's tables from the command line,
// byte for byte as the window writes them, into files named after their
// slot, or one table to standard output.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/options.h"
#include "cli/system.h"
#include "export/export.h"
#include "export/files.h"
#include "export/records.h"

namespace {

enum Table { kRdata, kYdata };

constexpr const char* kInputNames[] = {"retirerikisi.dat", "r_kiroku.dat", "rekidai_yuushourikisi.dat"};

int worse(int a, int b) {
    auto rank = [](int code) { return code == kExitFileFailed ? 2 : code == kExitStoppedEarly ? 1 : 0; };
    return rank(b) > rank(a) ? b : a;
}

void say(const std::string& message) {
    cli_WriteError(std::string(kProgram) + ": " + message + "\n");
}

std::string errorText(int error) {
    return error != 0 ? std::strerror(error) : "failed";
}

// Why `path` could not be opened or replaced, in plain words.
std::string pathFailure(const std::string& path, int error) {
    switch (export_PathKind(path)) {
        case kPathMissing: return "no such file";
        case kPathFolder:
        case kPathOther: return "not a regular file";
        case kPathRegular:
        case kPathUnknown: break;
    }
    return errorText(error);
}

// Why no file can be made in the output folder, or "" when one can: asked
// once, before any input is read, by making a file there and removing it.
std::string outputFolderFault(const std::string& folder) {
    switch (export_PathKind(folder)) {
        case kPathMissing: return "no such folder";
        case kPathRegular:
        case kPathOther: return "not a folder";
        case kPathFolder:
        case kPathUnknown: break;
    }
    std::string probe;
    std::FILE* file = export_CreateOutput(export_JoinPath(folder, kProgram), probe);
    if (file == nullptr) return errorText(errno);
    export_DiscardOutput(file, probe);
    return "";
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

// Runs one export and reports it on one line; answers its exit code. A file
// is written under a name of this run's own and renamed over its final name
// only when whole, so a failure, a signal or a run beside this one never
// leaves a cut or mixed file where a good one stood.
int exportTable(const Options& options, SaveSlot slot, Table table) {
    const char* tableName = table == kRdata ? "Rdata" : "Ydata";
    const std::string label = std::string(kSlotNames[slot]) + " " + (table == kRdata ? "rdata" : "ydata");
    const std::string finalPath =
        export_JoinPath(options.output, std::string(tableName) + "-" + kSlotNames[slot] + ".csv");
    const std::string target = options.toStdout ? "standard output" : cli_ShowPath(finalPath);

    std::string tempPath;
    std::FILE* output = options.toStdout ? stdout : export_CreateOutput(finalPath, tempPath);
    if (output == nullptr) {
        say(label + ": not written: cannot create " + target + ": " + errorText(errno));
        return kExitFileFailed;
    }
    const ExportPaths paths{.game = options.game, .output = "", .stream = output};
    const ExportOutcome out = table == kRdata ? export_WriteRdata(slot, paths, ExportHooks{})
                                              : export_WriteYdata(slot, paths, ExportHooks{});
    std::string how;
    int code = kExitFileFailed;
    const std::string input = cli_ShowPath(export_SlotPath(options.game, slot, out.file));
    switch (out.status) {
        case kExportFinished: code = describeEnd(out, input, how); break;
        case kExportInputFailed:
            how = "cannot open " + input + ": " + pathFailure(export_SlotPath(options.game, slot, out.file), out.error);
            break;
        case kExportOutputFailed: how = "cannot create " + target + ": " + errorText(out.error); break;
        case kExportWriteFailed: how = "cannot write " + target + ": " + errorText(out.error); break;
        case kExportQuit: how = "interrupted"; break;
    }
    // A table that stopped early keeps the rows before the stop; one that
    // failed leaves the file it would have replaced as it was.
    bool written = code != kExitFileFailed;
    if (!options.toStdout) {
        if (!written) {
            export_DiscardOutput(output, tempPath);
        } else if (!export_CommitOutput(output, tempPath, finalPath)) {
            how = "cannot replace " + target + ": " + pathFailure(finalPath, errno);
            code = kExitFileFailed;
            written = false;
        }
    }
    if (written || options.toStdout) {
        say(label + ": " + std::to_string(out.rows) + (out.rows == 1 ? " row" : " rows") + " written to " + target +
            "; " + how);
    } else {
        say(label + ": not written: " + how);
    }
    return code;
}

// A save slot none of whose three files exists has never been used.
bool unusedSaveSlot(const Options& options, SaveSlot slot) {
    if (slot == 0) return false;  // the game in progress is never skipped: its absence is an error
    for (SaveFile file : {kFileRetired, kFileCareer, kFileChampion}) {
        if (export_PathKind(export_SlotPath(options.game, slot, file)) != kPathMissing) return false;
    }
    return true;
}

}  // namespace

int cli_Main(const std::vector<std::string>& args) {
    Options options;
    if (const int code = cli_ParseArguments(args, options); code != -1) return code;
    cli_EndOnSignals();
    if (options.toStdout) {
        cli_BinaryStandardOutput();
    } else if (const std::string fault = outputFolderFault(options.output); !fault.empty()) {
        say("cannot write into " + cli_ShowPath(options.output) + ": " + fault);
        return kExitFileFailed;
    }
    int code = kExitOk;
    for (SaveSlot slot = options.firstSlot; slot <= options.lastSlot; ++slot) {
        if (options.allSlots && unusedSaveSlot(options, slot)) {
            say(std::string(kSlotNames[slot]) + ": skipped, an unused save slot (none of its three files exists)");
            continue;
        }
        if (options.rdata) code = worse(code, exportTable(options, slot, kRdata));
        if (options.ydata) code = worse(code, exportTable(options, slot, kYdata));
    }
    return code;
}
