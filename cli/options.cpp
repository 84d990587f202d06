// options.cpp - reading velkart736-export's command line.
#include "cli/options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <getopt.h>
#include <string_view>

#include "cli/formats.h"
#include "cli/printable.h"
#include "cli/system.h"
#include "export/names.h"
#include "i18n/i18n.h"

namespace {

// The tables' names as the command takes them: "rdata, ydata".
std::string tableNames() {
    std::string names;
    for (const TableDescription* table : export_Tables()) {
        // The separator goes before each name but the first, so the list neither starts nor ends
        // with a comma.
        if (!names.empty()) names += ", ";
        names += cli_TableOption(*table);
    }
    return names;
}

// "csv (default), xlsx or html", as --help names the formats.
std::string formatChoices() {
    const std::span<const OutputFormat> formats = cli_Formats();
    // TRANSLATORS: the default format in --help's list: "csv (default)".
    std::string choices = i18n_Format(_("%s (default)"), {formats.front().name});
    for (std::size_t i = 1; i + 1 < formats.size(); ++i) {
        choices += _(", ");
        choices += formats[i].name;
    }
    // TRANSLATORS: the last two of --help's formats: "csv (default), xlsx or html".
    if (formats.size() > 1) choices = i18n_Format(_("%s or %s"), {choices, formats.back().name});
    return choices;
}

// Several formats as --format takes them, the double-click's: "xlsx,html".
std::string formatsExample() {
    const std::vector<const OutputFormat*> formats = cli_DoubleClickFormats();
    return cli_FormatList(formats);
}

std::string usage() {
    std::string text = _("Usage: velkart736-export [--game DIR] [--slot SLOT] [--table TABLE] [--format FORMAT] "
                         "[--output DIR | --stdout] [--names FILE]\n");
    // Each format's line, from its row: what it writes, then its files.
    for (const OutputFormat& format : cli_Formats())
        // TRANSLATORS: a format's line in --help, then its files:
        // "With --format xlsx, one Excel workbook per slot instead...:\n
        // velkart736-current.xlsx, velkart736-save1.xlsx ... velkart736-save5.xlsx.\n"
        text += i18n_Format(_("%s:\n%s.\n"), {i18n_Format(_(format.help), {format.name}), cli_FormatFiles(format)});
    // TRANSLATORS: the first %s is the tables' names ("rdata, ydata"), the
    // second the formats ("csv (default), xlsx or html"), the third several
    // of them as --format takes them ("xlsx,html"), the fourth and fifth the
    // words a names file's lines start with (番付, 部屋); option names and
    // values stay as they are.
    return text + i18n_Format(
        _("\n"
          "  --game DIR       the game folder holding data/ and save/ (default: .., as the window tool finds it)\n"
          "  --slot SLOT      current, save1 ... save5, or all (default all); 0 to 5 are accepted too\n"
          "  --table TABLE    %s or all (default all)\n"
          "  --format FORMAT  %s; several with commas (%s)\n"
          "  --output DIR     where the files go (default: the current folder)\n"
          "  --stdout         write the one table of the one slot to standard output, as CSV\n"
          "  --names FILE     names for rank codes and stables, one a line (\"%s 3 = ...\", \"%s 42 = ...\"),\n"
          "                   shown beside the codes in workbooks and pages; never in a CSV\n"
          "  --help, --version\n"
          "\n"
          "With --slot all, a save slot none of whose three files exists is skipped.\n"
          "Each file appears whole or not at all: an export that fails or is interrupted leaves the\n"
          "earlier file as it was, and runs side by side into one folder each write whole files.\n"
          "One line per table on standard error: slot, table, rows written and how it ended.\n"
          "Exit status: 0 every export ran to its normal end; 1 a usage error; 2 a file could not be\n"
          "opened, created, read or written; 3 an export stopped early (the rows before it are kept);\n"
          "128 + N ended by signal N. The worst wins: 2 over 3 over 0. A names file that cannot be read,\n"
          "wholly or in part, is said and changes no exit status.\n"),
        {tableNames(), formatChoices(), formatsExample(), kNameKindWords[kNameRank], kNameKindWords[kNameStable]});
}

// What the user typed, as a usage error shows it: on one line, its
// control characters escaped as a path's are, so that no value can forge
// a line or reach the terminal as an escape code.
std::string shown(std::string_view typed) {
    return cli_Printable(std::string(typed));
}

// Answers the exit code as well as printing, so a caller can end the parse with a single return.
int usageError(const std::string& message) {
    cli_WriteError(std::string(kProgram) + ": " + message + "\n" +
                   i18n_Format(_("Try '%s --help'."), {kProgram}) + "\n");
    return kExitUsage;
}

// Writes --help's or --version's text; a standard output that does not take
// it is said on standard error.
int writeText(const std::string& text) {
    if (cli_WriteOutput(text)) return kExitOk;
    // Saved before anything else runs, since building and writing the message may change errno.
    // Zero means no reason was left, and the general wording is used.
    const int error = errno;
    cli_WriteError(std::string(kProgram) + ": " +
                   i18n_Format(_("cannot write to standard output: %s"),
                               {error != 0 ? i18n_SystemError(error) : _("write error")}) +
                   "\n");
    return kExitFileFailed;
}

bool parseSlot(std::string_view text, Options& options) {
    // Set on each call, so a later --slot fully replaces an earlier one: after "--slot all --slot
    // save2" allSlots is false and both ends of the range are 2.
    options.allSlots = text == "all";
    if (options.allSlots) {
        options.firstSlot = 0;
        options.lastSlot = kSlotCount - 1;
        return true;
    }
    for (SaveSlot slot = 0; slot < kSlotCount; ++slot) {
        // The size test comes first: it keeps "12" from passing as slot 1 and keeps text[0] from
        // being read on an empty value. One digit is enough only while there are at most ten
        // slots.
        if (text == kSlotNames[slot] || (text.size() == 1 && text[0] == '0' + slot)) {
            options.firstSlot = options.lastSlot = slot;
            return true;
        }
    }
    return false;
}

bool parseTable(std::string_view text, Options& options) {
    // Drops the default list or an earlier --table, so the last one wins. A name that matches
    // nothing leaves the list empty, which is how the failure is told; "Rdata" fails too, as the
    // match is against the lower-case name.
    options.tables.clear();
    for (const TableDescription* table : export_Tables()) {
        if (text == "all" || text == cli_TableOption(*table)) options.tables.push_back(table);
    }
    return !options.tables.empty();
}

// One format, or several separated by commas ("xlsx,html"), each written
// once, in the order named.
bool parseFormat(std::string_view text, Options& options) {
    options.formats.clear();
    // The bound is <= so that an empty piece at the end is looked up and refused. "xlsx,html" has
    // 9 characters: the pieces start at 0 and 5, then start is 10 and the loop ends. "csv," has 4:
    // start becomes 4, the piece is empty, and no format has that name.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const OutputFormat* format = cli_FindFormat(std::string(text.substr(start, comma - start)));
        if (format == nullptr) return false;
        // Comparing pointers is enough, as each format is one row of a fixed table. Without this,
        // "csv,csv" would write each file twice.
        if (std::find(options.formats.begin(), options.formats.end(), format) == options.formats.end())
            options.formats.push_back(format);
        start = comma + 1;
    }
    return true;
}

// The formats' names as the command takes them: "csv, xlsx, html".
std::string formatNames() {
    std::string names;
    for (const OutputFormat& format : cli_Formats()) {
        if (!names.empty()) names += ", ";
        names += format.name;
    }
    return names;
}

}  // namespace

std::string cli_TableOption(const TableDescription& table) {
    std::string option = table.name;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold.
    for (char& c : option) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return option;
}

int cli_ParseArguments(const std::vector<std::string>& args, Options& options) {
    options.tables.assign(export_Tables().begin(), export_Tables().end());
    options.formats = {&cli_Formats().front()};
    // The values getopt_long answers with lie above every character, so that
    // an unknown short option's character can never be taken for one of them.
    enum { kGame = 256, kSlot, kTable, kFormat, kOutput, kStdout, kHelp, kVersion, kNames };
    static const option longOptions[] = {
        {"game", required_argument, nullptr, kGame},     {"slot", required_argument, nullptr, kSlot},
        {"table", required_argument, nullptr, kTable},   {"format", required_argument, nullptr, kFormat},
        {"output", required_argument, nullptr, kOutput}, {"stdout", no_argument, nullptr, kStdout},
        {"help", no_argument, nullptr, kHelp},           {"version", no_argument, nullptr, kVersion},
        {"names", required_argument, nullptr, kNames},
        {nullptr, 0, nullptr, 0},
    };
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const int argc = static_cast<int>(args.size());
    // "+" stops at the first argument that is no option, so errors come in
    // the order they were typed; ":" leaves every message to us.
    opterr = 0;
    optind = 0;
    bool endMarked = false;
    for (;;) {
        const int at = optind == 0 ? 1 : optind;
        const int found = getopt_long(argc, argv.data(), "+:", longOptions, nullptr);
        if (found == -1) {
            endMarked = optind > at;  // "--" was taken as the end of the options
            break;
        }
        const std::string_view value = optarg != nullptr ? optarg : "";
        switch (found) {
            case kHelp: return writeText(usage());
            case kVersion: return writeText(std::string(kProgram) + " " + VELKART_VERSION + "\n");
            case kGame:
                if (value.empty()) return usageError(_("--game needs a folder"));
                options.game = value;
                break;
            case kSlot:
                if (!parseSlot(value, options))
                    return usageError(i18n_Format(_("bad slot '%s' (current, save1 ... save5, all, or 0 to 5)"),
                                                  {shown(value)}));
                break;
            case kTable:
                if (!parseTable(value, options))
                    return usageError(i18n_Format(_("bad table '%s' (%s or all)"), {shown(value), tableNames()}));
                break;
            case kFormat:
                if (!parseFormat(value, options))
                    // TRANSLATORS: the second %s is the formats' names ("csv, xlsx, html"),
                    // the third several of them as --format takes them ("xlsx,html").
                    return usageError(i18n_Format(_("bad format '%s' (%s, or several with commas: %s)"),
                                                  {shown(value), formatNames(), formatsExample()}));
                break;
            case kOutput:
                if (value.empty()) return usageError(_("--output needs a folder"));
                options.output = value;
                options.outputGiven = true;
                break;
            case kStdout: options.toStdout = true; break;
            case kNames:
                if (value.empty()) return usageError(_("--names needs a file"));
                options.namesFile = value;
                break;
            default: {
                // An option getopt_long knows but whose value is missing or
                // unwanted, or one it does not know at all.
                for (const option* known = longOptions; known->name != nullptr; ++known) {
                    if (known->val != optopt) continue;
                    const std::string name = std::string("--") + known->name;
                    return usageError(i18n_Format(known->has_arg == required_argument ? _("option '%s' needs a value")
                                                                                      : _("option '%s' takes no value"),
                                                  {name}));
                }
                std::string_view typed = args[static_cast<std::size_t>(at)];
                if (typed.starts_with("--")) typed = typed.substr(0, typed.find('='));
                return usageError(i18n_Format(_("unknown option '%s'"), {shown(typed)}));
            }
        }
    }
    if (optind < argc) {
        const std::string& arg = args[static_cast<std::size_t>(optind)];
        if (!endMarked && arg.starts_with("-")) return usageError(i18n_Format(_("unknown option '%s'"), {shown(arg)}));
        return usageError(i18n_Format(_("unexpected argument '%s'"), {shown(arg)}));
    }
    if (options.toStdout && options.outputGiven) return usageError(_("--output and --stdout exclude each other"));
    for (const OutputFormat* format : options.formats) {
        if (options.toStdout && !format->streams)
            return usageError(_("--stdout writes CSV only: a workbook goes to a file"));
    }
    if (options.toStdout && (options.allSlots || options.tables.size() != 1))
        return usageError(_("--stdout writes one table: name one --slot and one --table"));
    return -1;
}
