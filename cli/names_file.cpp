// names_file.cpp - a names file read for the records book, and its lines.
#include "cli/names_file.h"

#include <cstdint>
#include <filesystem>

#include "cli/outcome.h"
#include "cli/system.h"
#include "export/files.h"
#include "i18n/i18n.h"

namespace {

// Why a line was skipped, in the user's language; what the line held is
// never repeated, so a hostile file can put nothing on the terminal.
std::string problemText(NamesProblem problem, NamesEncoding encoding) {
    switch (problem) {
        case kNamesNotDecodable: return encoding == kNamesCp932 ? _("not Shift-JIS text") : _("not UTF-8 text");
        case kNamesNoEquals: return _("no \"=\" between the code and the name");
        // TRANSLATORS: the two %s are the words a line starts with, 番付 and 部屋.
        case kNamesUnknownKind: return i18n_Format(_("it starts with neither %s nor %s"), {kNameKindWords[0], kNameKindWords[1]});
        case kNamesBadNumber: return _("the code is no whole number");
        case kNamesCodeOutOfRange:
            // TRANSLATORS: "the code is not within -128 to 127"
            return i18n_Format(_("the code is not within %s to %s"),
                               {std::to_string(kNameCodeMin), std::to_string(kNameCodeMax)});
        case kNamesEmptyName: return _("no name after \"=\"");
        case kNamesNameTooLong:
            return i18n_Format(i18n_Plural("the name is longer than %s character", "the name is longer than %s characters",
                                           kNameMaxLength),
                               {std::to_string(kNameMaxLength)});
        case kNamesControlCharacter: return _("the name holds a control character");
        case kNamesDuplicate: return _("the code already has another name, from an earlier line");
    }
    return _("failed");
}

// Why the file was not read at all.
std::string unreadText(const NamesFile& file, const std::string& path) {
    switch (file.status) {
        case kNamesFileCannotOpen: return cli_PathFailure(path, file.error);
        case kNamesFileTooLarge:
            // TRANSLATORS: "larger than 1024 KiB"
            return i18n_Format(_("larger than %s KiB"), {std::to_string(kNamesMaxFileSize / 1024)});
        case kNamesFileCannotRead: return cli_ErrorText(file.error);
        case kNamesFileRead: break;
    }
    return "";
}

}  // namespace

BookNames cli_ReadNames(const std::string& path, bool doubleClick) {
    const NamesFile file = names_ReadFile(path);
    // A double-click's console names the file beside the .exe by its name alone.
    const std::string shown = cli_ShowPath(doubleClick ? files_Utf8(files_Path(path).filename()) : path);
    auto say = [&](const std::string& line) {
        if (doubleClick) cli_WriteError(line + "\n");
        else cli_Say(line);
    };
    BookNames names{.file = cli_ShowPath(path), .status = file.status, .error = file.error, .read = 0,
                    .skipped = file.warnings.size(), .names = file.names};
    if (file.status != kNamesFileRead) {
        // TRANSLATORS: "cannot read the names file names.txt: no such file; ..."
        say(i18n_Format(_("cannot read the names file %s: %s; the files are written without names"),
                        {shown, unreadText(file, path)}));
        return names;
    }
    for (std::size_t i = 0; i < file.warnings.size() && i < kNamesWarningsShown; ++i)
        // TRANSLATORS: "names.txt, line 3 skipped: no "=" between the code and the name"
        say(i18n_Format(_("%s, line %s skipped: %s"), {shown, std::to_string(file.warnings[i].line),
                                                     problemText(file.warnings[i].problem, file.encoding)}));
    if (file.warnings.size() > kNamesWarningsShown) {
        const std::uint64_t more = file.warnings.size() - kNamesWarningsShown;
        say(i18n_Format(i18n_Plural("%s: %s more line skipped", "%s: %s more lines skipped", more),
                        {shown, std::to_string(more)}));
    }
    for (const auto& codes : file.names.codes) names.read += codes.size();
    std::string line = i18n_Format(i18n_Plural("%s: %s name read", "%s: %s names read", names.read),
                                   {shown, std::to_string(names.read)});
    if (names.skipped > 0)
        // TRANSLATORS: "names.txt: 12 names read; 3 lines skipped"
        line = i18n_Format(i18n_Plural("%s; %s line skipped", "%s; %s lines skipped", names.skipped),
                           {line, std::to_string(names.skipped)});
    say(line);
    return names;
}
