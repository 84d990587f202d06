// main.cpp - velkart736-export: every slot's tables from the command line,
// byte for byte as the window writes them, into files named after their
// slot, or one table to standard output: the output folder made ready once,
// then a file of each format asked for, slot after slot.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "cli/double_click.h"
#include "cli/game_folder.h"
#include "cli/names_file.h"
#include "cli/options.h"
#include "cli/outcome.h"
#include "cli/output_file.h"
#include "cli/system.h"
#include "export/export.h"
#include "export/files.h"
#include "export/tables.h"
#include "i18n/i18n.h"

namespace {

// Makes a missing output folder with its parents, as mkdir -p does, and
// says so: a player who names a new dated folder needs no mkdir first.
// Answers why it could not be made, or "".
std::string makeOutputFolder(const std::string& folder) {
    std::error_code error;
    // files_Path keeps Windows from reading the UTF-8 name in the ANSI code page.
    std::filesystem::create_directories(files_Path(folder), error);
    if (error) return error.category() == std::generic_category() ? i18n_SystemError(error.value()) : error.message();
    cli_Say(i18n_Format(_("made the folder %s"), {cli_ShowPath(folder)}));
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
    if (!files_StageOutput(probe, export_JoinPath(folder, kProgram), kStagedFile)) return cli_ErrorText(errno);
    files_DiscardOutput(probe);
    return "";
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

// `folder` as a whole path, so that ".." says where it is.
std::string wholePath(const std::string& folder) {
    std::error_code error;
    std::filesystem::path whole = std::filesystem::absolute(files_Path(folder), error).lexically_normal();
    if (whole.has_relative_path() && whole.filename().empty()) whole = whole.parent_path();  // "/games/" as "/games"
    return cli_ShowPath(error ? folder : files_Utf8(whole));
}

// The command on its arguments; answers its exit code.
int runCommand(const std::vector<std::string>& args, bool doubleClick) {
    Options options;
    if (const int code = cli_ParseArguments(args, options); code != -1) return code;
    options.doubleClick = doubleClick;
    cli_EndOnSignals();
    // Said once, before anything is made: run in the game's own folder, the
    // default ".." is the folder above the game, and every slot would fail.
    if (!cli_HoldsGame(options.game)) {
        cli_Say(i18n_Format(_("no game in %s: none of the slots' folders (data, save/save1 ... save/save5) is there; "
                              "--game names the game's folder, the one that holds them"),
                            {wholePath(options.game)}));
        return kExitFileFailed;
    }
    if (options.toStdout) {
        cli_BinaryStandardOutput();
    } else if (const std::string fault = outputFolderFault(options.output); !fault.empty()) {
        if (options.doubleClick)
            cli_WriteError(i18n_Format(_("cannot write into the tool folder: %s"), {fault}) + "\n");
        else
            cli_Say(i18n_Format(_("cannot write into %s: %s"), {cli_ShowPath(options.output), fault}));
        return kExitFileFailed;
    }
    for (const OutputFormat* format : options.formats)
        if (format->quietLibrary) cli_SilenceLibraries();
    // Once, before the first slot: its lines come before the tables', and
    // whatever it holds, the exit code is the exports' alone.
    if (!options.namesFile.empty()) options.names = cli_ReadNames(options.namesFile, options.doubleClick);
    int code = kExitOk;
    for (SaveSlot slot = options.firstSlot; slot <= options.lastSlot; ++slot) {
        if (options.allSlots && unusedSaveSlot(options, slot)) {
            if (options.doubleClick)
                cli_WriteError(i18n_Format(_("%s: unused"), {cli_SlotName(slot)}) + "\n");
            else
                cli_Say(i18n_Format(_("%s: skipped, an unused save slot (none of its three files exists)"), {cli_SlotLabel(slot)}));
            continue;
        }
        for (const OutputFormat* format : options.formats) {
            if (format->wholeSlot) {
                code = cli_Worse(code, cli_WriteFile(options, *format, slot, options.tables));
                continue;
            }
            for (const TableDescription* const& table : options.tables)
                code = cli_Worse(code, cli_WriteFile(options, *format, slot, {&table, 1}));
        }
        if (options.doubleClick) cli_SaySlotSummary(slot);
    }
    return code;
}

}  // namespace

int cli_Main(const std::vector<std::string>& args) {
    // Memory that runs out anywhere else: the run's staged outputs go and
    // one line says why, rather than the C++ runtime's abort.
    try {
        if (std::string programFolder; cli_StartedAlone(programFolder))
            return cli_RunDoubleClicked(args, programFolder, runCommand);
        return runCommand(args, false);
    } catch (const std::bad_alloc&) {
        files_RemoveStagedOutputs();
        cli_Say(i18n_SystemError(ENOMEM));
        return kExitFileFailed;
    }
}
