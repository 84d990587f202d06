// main.cpp - velkart736-export: every slot's tables from the command line,
// byte for byte as the window writes them, into files named after their
// slot, or one table to standard output.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/double_click.h"
#include "cli/options.h"
#include "cli/system.h"
#include "export/export.h"
#include "export/files.h"
#include "export/tables.h"
#include "i18n/i18n.h"
#include "xlsx/xlsx.h"

namespace {

int worse(int a, int b) {
    auto rank = [](int code) { return code == kExitFileFailed ? 2 : code == kExitStoppedEarly ? 1 : 0; };
    return rank(b) > rank(a) ? b : a;
}

void say(const std::string& message) {
    cli_WriteError(std::string(kProgram) + ": " + message + "\n");
}

std::string errorText(int error) {
    return error != 0 ? i18n_SystemError(error) : _("failed");
}

// Why `path` could not be opened or replaced, in plain words.
std::string pathFailure(const std::string& path, int error) {
    switch (files_PathKind(path)) {
        case kPathMissing: return _("no such file");
        case kPathFolder:
        case kPathOther: return _("not a regular file");
        case kPathRegular:
        case kPathUnknown: break;
    }
    return errorText(error);
}

// Makes a missing output folder with its parents, as mkdir -p does, and
// says so: a player who names a new dated folder needs no mkdir first.
// Answers why it could not be made, or "".
std::string makeOutputFolder(const std::string& folder) {
    std::error_code error;
    // files_Path keeps Windows from reading the UTF-8 name in the ANSI code page.
    std::filesystem::create_directories(files_Path(folder), error);
    if (error) return error.category() == std::generic_category() ? i18n_SystemError(error.value()) : error.message();
    say(i18n_Format(_("made the folder %s"), {cli_ShowPath(folder)}));
    return "";
}

// Why no file can be made in the output folder, or "" when one can: asked
// once, before any input is read, by making a file there and removing it.
std::string outputFolderFault(const std::string& folder) {
    switch (files_PathKind(folder)) {
        case kPathMissing:
            if (std::string fault = makeOutputFolder(folder); !fault.empty()) return i18n_Format(_("cannot make it: %s"), {fault});
            break;
        case kPathRegular:
        case kPathOther: return _("not a folder");
        case kPathFolder:
        case kPathUnknown: break;
    }
    StagedOutput probe;
    if (!files_StageOutput(probe, export_JoinPath(folder, kProgram), kStagedFile)) return errorText(errno);
    files_DiscardOutput(probe);
    return "";
}

// How an export of `table` that ran to one of its ends ended, and its exit code.
int describeEnd(const TableDescription& table, const ExportOutcome& out, const std::string& inputPath,
                std::string& text) {
    const InputFileDescription& file = export_InputFile(out.file);
    // TRANSLATORS: "at byte 2410 (record 3) of ../data/dat/r_kiroku.dat"
    const std::string where = i18n_Format(_("at byte %s (record %s) of %s"),
                                          {std::to_string(out.offset),
                                           std::to_string(out.offset / file.recordSize + 1), inputPath});
    const char* first = export_InputFile(table.inputs.front()).name;
    if (out.last == kRecordFailed) {
        text = i18n_Format(_("cannot read %s: %s"),
                           {where, out.error != 0 ? i18n_SystemError(out.error) : _("read error")});
        return kExitFileFailed;
    }
    if (out.last == kRecordCut) {
        text = i18n_Format(_("stopped early: a record cut short %s"), {where});
        return kExitStoppedEarly;
    }
    switch (out.reason) {
        case kEndRetiredFile:
        case kEndChampionFile:
            text = i18n_Format(_("complete: %s read to its end"), {file.name});
            return kExitOk;
        case kEndCareerFile:
            text = i18n_Format(_("stopped early: %s ended before %s, %s"), {file.name, first, where});
            return kExitStoppedEarly;
        case kEndIdMismatch:
            text = i18n_Format(_("stopped early: the wrestler identifiers of %s and %s differ %s"),
                               {first, file.name, where});
            return kExitStoppedEarly;
    }
    return kExitStoppedEarly;
}

std::string labelOf(SaveSlot slot, const TableDescription& table) {
    return std::string(kSlotNames[slot]) + " " + cli_TableOption(table);
}

// How one table's export went, in words (`how`), and its exit code.
int describeOutcome(const Options& options, SaveSlot slot, const TableDescription& table, const ExportOutcome& out,
                    const std::string& target, std::string& how) {
    const std::string input = cli_ShowPath(export_SlotPath(options.game, slot, out.file));
    switch (out.status) {
        case kExportFinished: return describeEnd(table, out, input, how);
        case kExportInputFailed:
            how = i18n_Format(_("cannot open %s: %s"),
                              {input, pathFailure(export_SlotPath(options.game, slot, out.file), out.error)});
            break;
        case kExportOutputFailed: how = i18n_Format(_("cannot create %s: %s"), {target, errorText(out.error)}); break;
        case kExportWriteFailed: how = i18n_Format(_("cannot write %s: %s"), {target, errorText(out.error)}); break;
        case kExportQuit: how = _("interrupted"); break;
    }
    return kExitFileFailed;
}

void sayWritten(const std::string& label, std::uint64_t rows, const std::string& target, const std::string& how) {
    // TRANSLATORS: "save1 rdata: 120 rows written to Rdata-save1.csv; complete: ..."
    say(i18n_Format(i18n_Plural("%s: %s row written to %s; %s", "%s: %s rows written to %s; %s", rows),
                    {label, std::to_string(rows), target, how}));
}

// The line for a table that left no file, and why.
void sayNotWritten(const std::string& label, const std::string& why) {
    say(i18n_Format(_("%s: not written: %s"), {label, why}));
}

// Runs one export to CSV and reports it on one line; answers its exit code.
// A file is written under a name of this run's own and renamed over its
// final name only when whole, so a failure, a signal or a run beside this
// one never leaves a cut or mixed file where a good one stood.
int exportTable(const Options& options, SaveSlot slot, const TableDescription& table) {
    const std::string label = labelOf(slot, table);
    const std::string finalPath =
        export_JoinPath(options.output, std::string(table.name) + "-" + kSlotNames[slot] + ".csv");
    const std::string target = options.toStdout ? _("standard output") : cli_ShowPath(finalPath);

    StagedOutput staged;
    if (!options.toStdout && !files_StageOutput(staged, finalPath, kStagedFile)) {
        sayNotWritten(label, i18n_Format(_("cannot create %s: %s"), {target, errorText(errno)}));
        return kExitFileFailed;
    }
    const ExportPaths paths{.game = options.game, .output = "", .stream = options.toStdout ? stdout : staged.file};
    const ExportOutcome out = export_WriteCsv(table, slot, paths, ExportProgress{});
    std::string how;
    int code = describeOutcome(options, slot, table, out, target, how);
    // A table that stopped early keeps the rows before the stop; one that
    // failed leaves the file it would have replaced as it was.
    bool written = code != kExitFileFailed;
    if (!options.toStdout) {
        if (!written) {
            files_DiscardOutput(staged);
        } else if (!files_CommitOutput(staged)) {
            how = i18n_Format(_("cannot replace %s: %s"), {target, pathFailure(finalPath, errno)});
            code = kExitFileFailed;
            written = false;
        }
    }
    if (written || options.toStdout) sayWritten(label, out.rows, target, how);
    else sayNotWritten(label, how);
    return code;
}

// A table gets a sheet once its inputs are open and the sheet is made,
// even when it stops or fails later.
bool hasSheet(const ExportOutcome& out) {
    return out.status != kExportInputFailed && out.status != kExportOutputFailed;
}

struct SheetRun {
    const TableDescription* table;
    ExportOutcome out;
    std::string how;
    int code;
};

// Writes the slot's workbook, a sheet per table asked for, and reports each
// table on one line; answers the worst exit code. The workbook is written
// inside a folder of the run's own beside its final name, with the
// library's temporary files, read back, and put in place only when whole:
// a table that could not be opened has no sheet, but one that failed part
// way (or a workbook that could not be written) leaves the earlier
// workbook as it was, and the folder goes in every case.
int exportWorkbook(const Options& options, SaveSlot slot) {
    const std::string finalPath = export_JoinPath(options.output, std::string("velkart736-") + kSlotNames[slot] + ".xlsx");
    const std::string target = cli_ShowPath(finalPath);
    std::string failure;
    StagedOutput staged;
    const bool folderMade = files_StageOutput(staged, finalPath, kStagedFolder);
    XlsxWorkbook* workbook = nullptr;
    if (!folderMade) {
        failure = i18n_Format(_("cannot create %s: %s"), {target, errorText(errno)});
    } else {
        workbook = xlsx_Open(files_LibraryPath(staged.path), files_LibraryPath(staged.folder), failure);
        if (workbook == nullptr) failure = i18n_Format(_("cannot write %s: %s"), {target, failure});
    }
    std::vector<SheetRun> runs;
    bool anySheet = false, sheetFailed = false;
    for (const TableDescription* table : options.tables) {
        SheetRun run{table, {}, failure, kExitFileFailed};
        // Once a sheet failed there will be no workbook: the tables after it are not read.
        if (workbook != nullptr && !sheetFailed) {
            run.out = export_WriteTable(*table, slot, options.game, xlsx_TableSink(*workbook), ExportProgress{});
            run.code = describeOutcome(options, slot, *table, run.out, target, run.how);
            if (xlsx_TooManyRows(*workbook))
                run.how = _("more rows than an Excel sheet holds (1,048,576 with the header), so no workbook; "
                            "--format csv has no such limit");
            anySheet = anySheet || hasSheet(run.out);
            if (hasSheet(run.out) && run.code == kExitFileFailed) {
                sheetFailed = true;
                failure = i18n_Format(_("%s failed, so %s is left as it was"), {labelOf(slot, *table), target});
            }
        }
        runs.push_back(run);
    }
    int code = kExitOk;
    if (workbook != nullptr && (sheetFailed || !anySheet)) {
        // Nothing to put in place: the workbook is not even written.
        xlsx_Discard(workbook);
        files_DiscardOutput(staged);
        if (failure.empty()) failure = i18n_Format(_("no table to write into %s"), {target});
    } else if (workbook != nullptr) {
        std::string message;
        if (!xlsx_Close(workbook, message)) {
            failure = i18n_Format(_("cannot write %s: %s"), {target, message});
            files_DiscardOutput(staged);
        } else if (!files_CommitOutput(staged)) {
            failure = i18n_Format(_("cannot replace %s: %s"), {target, pathFailure(finalPath, errno)});
        }
    } else {
        files_DiscardOutput(staged);
    }
    const bool written = workbook != nullptr && failure.empty();
    for (const SheetRun& run : runs) {
        const std::string label = labelOf(slot, *run.table);
        if (written && hasSheet(run.out)) {
            sayWritten(label, run.out.rows, target, run.how);
            code = worse(code, run.code);
        } else {
            const bool ownFault = run.code == kExitFileFailed && !run.how.empty();
            sayNotWritten(label, ownFault ? run.how : failure);
            code = worse(code, kExitFileFailed);
        }
    }
    return code;
}

// A save slot none of whose three files exists has never been used.
bool unusedSaveSlot(const Options& options, SaveSlot slot) {
    if (slot == 0) return false;  // the game in progress is never skipped: its absence is an error
    for (const TableDescription* table : export_Tables()) {
        for (SaveFile file : table->inputs)
            if (files_PathKind(export_SlotPath(options.game, slot, file)) != kPathMissing) return false;
    }
    return true;
}

// The command on its arguments; answers its exit code.
int runCommand(const std::vector<std::string>& args) {
    Options options;
    if (const int code = cli_ParseArguments(args, options); code != -1) return code;
    cli_EndOnSignals();
    if (options.toStdout) {
        cli_BinaryStandardOutput();
    } else if (const std::string fault = outputFolderFault(options.output); !fault.empty()) {
        say(i18n_Format(_("cannot write into %s: %s"), {cli_ShowPath(options.output), fault}));
        return kExitFileFailed;
    }
    if (options.format == kFormatXlsx) cli_SilenceLibraries();
    int code = kExitOk;
    for (SaveSlot slot = options.firstSlot; slot <= options.lastSlot; ++slot) {
        if (options.allSlots && unusedSaveSlot(options, slot)) {
            say(i18n_Format(_("%s: skipped, an unused save slot (none of its three files exists)"), {kSlotNames[slot]}));
            continue;
        }
        if (options.format == kFormatXlsx) {
            code = worse(code, exportWorkbook(options, slot));
            continue;
        }
        for (const TableDescription* table : options.tables) code = worse(code, exportTable(options, slot, *table));
    }
    return code;
}

}  // namespace

int cli_Main(const std::vector<std::string>& args) {
    i18n_Init();
    if (std::string programFolder; cli_StartedAlone(programFolder))
        return cli_RunDoubleClicked(args, programFolder, runCommand);
    return runCommand(args);
}
