// double_click.cpp - what velkart736-export.exe does when Explorer starts it.
#include "cli/double_click.h"

#include <filesystem>

#include "cli/options.h"
#include "cli/outcome.h"
#include "cli/output_file.h"
#include "cli/system.h"
#include "export/files.h"
#include "i18n/i18n.h"

namespace {

namespace fs = std::filesystem;

// A game's folder holds its data folder, its save folder, or both.
bool holdsGame(const std::string& game) {
    return files_PathKind(export_JoinPath(game, "data")) == kPathFolder ||
           files_PathKind(export_JoinPath(game, "save")) == kPathFolder;
}

// The game a double-click reads: the folder dropped on the .exe, or the
// one the .exe's folder stands in, as the window tool finds it.
bool gameToRead(const std::vector<std::string>& args, const std::string& programFolder, std::string& game) {
    if (args.size() == 1) {
        game = files_Utf8(files_Path(programFolder).parent_path());
        return true;
    }
    if (args.size() == 2 && !args[1].starts_with("-") && files_PathKind(args[1]) == kPathFolder) {
        std::error_code error;
        const fs::path absolute = fs::absolute(files_Path(args[1]), error);
        game = error ? args[1] : files_Utf8(absolute.lexically_normal());
        return true;
    }
    return false;
}

}  // namespace

int cli_RunDoubleClicked(const std::vector<std::string>& args, const std::string& programFolder,
                         int (*run)(const std::vector<std::string>& args)) {
    std::string game;
    int code;
    if (!gameToRead(args, programFolder, game)) {
        code = run(args);
    } else if (!holdsGame(game)) {
        cli_Say(i18n_Format(_("no game found in %s: it has no data or save folder. Put this folder beside the "
                          "game's data and save folders, or drop the game's folder on %s"),
                        {cli_ShowPath(game), std::string(kProgram) + ".exe"}));
        code = kExitFileFailed;
    } else {
        code = run({args[0], "--format", "xlsx,html", "--game", game, "--output", programFolder});
        // Where the files are only when they were written; after a failure,
        // that it failed and that the earlier files are as they were.
        if (code == kExitOk || code == kExitStoppedEarly)
            cli_Say(i18n_Format(_("the workbooks (.xlsx) and report pages (.html) are in %s"),
                                {cli_ShowPath(programFolder)}));
        else if (code == kExitFileFailed && cli_FilesWritten() == 0)
            cli_Say(_("no file was written, as the lines above say; the earlier files are left as they were"));
        else if (code == kExitFileFailed)
            cli_Say(i18n_Format(_("some files could not be written, as the lines above say, and their earlier "
                                  "copies are left as they were; the others are in %s"),
                                {cli_ShowPath(programFolder)}));
    }
    cli_WaitForKey(_("Press any key to close"));
    return code;
}
