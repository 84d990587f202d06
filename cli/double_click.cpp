// double_click.cpp - what velkart736-export.exe does when Explorer starts it.
#include "cli/double_click.h"

#include <filesystem>

#include "cli/formats.h"
#include "cli/game_folder.h"
#include "cli/options.h"
#include "cli/outcome.h"
#include "cli/output_file.h"
#include "cli/system.h"
#include "export/files.h"
#include "i18n/i18n.h"

namespace {

namespace fs = std::filesystem;

// The names file a double-click reads when it stands beside the .exe.
constexpr const char* kNamesFileName = "velkart736-names.txt";

// The game a double-click reads: the folder dropped on the .exe; else the
// .exe's own folder when the game's slots are there (the zip extracted
// "here", into the game's folder), or the one the .exe's folder stands in,
// as the window tool finds it.
bool gameToRead(const std::vector<std::string>& args, const std::string& programFolder, std::string& game) {
    if (args.size() == 1) {
        game = cli_HoldsGame(programFolder) ? programFolder : files_Utf8(files_Path(programFolder).parent_path());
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

// What a double-click writes, as its closing line says it: "workbooks
// (.xlsx) and report pages (.html)".
std::string fileKinds(const std::vector<const OutputFormat*>& formats) {
    auto kindOf = [](const OutputFormat* format) {
        return i18n_Format(_(format->kind), {cli_FormatExtension(*format)});
    };
    if (formats.empty()) return "";
    std::string kinds = kindOf(formats.front());
    for (std::size_t i = 1; i + 1 < formats.size(); ++i) {
        kinds += _(", ");
        kinds += kindOf(formats[i]);
    }
    // TRANSLATORS: the last two kinds of files a double-click writes:
    // "workbooks (.xlsx) and report pages (.html)"; not "%s and %s", which
    // joins a slot's file names, so that a language may join words otherwise.
    if (formats.size() > 1) kinds = i18n_Format(_("%1$s and %2$s"), {kinds, kindOf(formats.back())});
    return kinds;
}

}  // namespace

int cli_RunDoubleClicked(const std::vector<std::string>& args, const std::string& programFolder,
                         int (*run)(const std::vector<std::string>& args, bool doubleClick)) {
    std::string game;
    int code;
    // A console is 80 columns wide: every line but a folder's fits them,
    // without the program's name in front, and says no path of its own.
    auto say = [](const std::string& line) { cli_WriteError(line + "\n"); };
    if (!gameToRead(args, programFolder, game)) {
        code = run(args, false);
    } else if (!cli_HoldsGame(game)) {
        say(_("no game found: this folder has no data or save folder:"));
        say("  " + cli_ShowPath(game));
        say(_("put the tool's folder beside the game's data and save folders,"));
        say(i18n_Format(_("or drop the game's folder on %s"), {std::string(kProgram) + ".exe"}));
        code = kExitFileFailed;
    } else {
        // The files go beside the .exe, which may be in the game's folder itself.
        const bool inGame = game == programFolder;
        say(i18n_Format(_("game folder: %s"), {cli_ShowPath(game)}));
        if (inGame)
            say(_("the tool is in the game folder, so its files are written there too"));
        else
            say(i18n_Format(_("tool folder: %s"), {cli_ShowPath(programFolder)}));
        const std::vector<const OutputFormat*> formats = cli_DoubleClickFormats();
        std::vector<std::string> command{args[0], "--format", cli_FormatList(formats), "--game", game, "--output",
                                         programFolder};
        // A names file beside the .exe is read when it is there; none is no fault.
        const std::string names = export_JoinPath(programFolder, kNamesFileName);
        if (files_PathKind(names) != kPathMissing) command.insert(command.end(), {"--names", names});
        code = run(command, true);
        // Where the files are only when they were written; after a failure,
        // that it failed and that the earlier files are as they were.
        if (code == kExitOk || code == kExitStoppedEarly) {
            // TRANSLATORS: %s is the kinds of files: "workbooks (.xlsx) and report pages (.html)".
            const char* where = inGame ? _("the %s are in the game folder")
                                       // TRANSLATORS: %s is the kinds of files, as above.
                                       : _("the %s are in the tool folder");
            say(i18n_Format(where, {fileKinds(formats)}));
        } else if (code == kExitFileFailed && cli_FilesWritten() == 0) {
            say(_("no file was written; the earlier files are left as they were"));
        } else if (code == kExitFileFailed) {
            say(_("some files could not be written; their earlier copies are left as they were"));
            say(inGame ? _("the others are in the game folder") : _("the others are in the tool folder"));
        }
    }
    cli_WaitForKey(_("Press any key to close"));
    return code;
}
