// outcome.cpp - the command's lines and exit codes: each table's line says
// its slot, its table, the rows written and how it ended.
#include "cli/outcome.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "cli/system.h"
#include "export/files.h"
#include "i18n/i18n.h"

namespace {

// How an export of `table` that ran to one of its ends ended, in words
// (`text`), and its exit code. A stop's why comes after the words that say
// how it stopped: an early stop, or a fragment after every whole record.
int describeEnd(const TableDescription& table, const ExportOutcome& out, const std::string& inputPath,
                std::uint64_t fragment, std::string& text) {
    const InputFileDescription& file = export_InputFile(out.file);
    // TRANSLATORS: "at byte 2410 (record 3) of ../data/dat/r_kiroku.dat"
    const std::string where = i18n_Format(_("at byte %s (record %s) of %s"),
                                          {std::to_string(out.offset),
                                           std::to_string(out.offset / file.recordSize + 1), inputPath});
    const char* first = export_InputFile(table.inputs.front()).name;
    std::string reason;
    if (out.last == kRecordFailed) {
        text = i18n_Format(_("cannot read %s: %s"),
                           {where, out.error != 0 ? i18n_SystemError(out.error) : _("read error")});
        return kExitFileFailed;
    }
    if (out.last == kRecordCut) {
        reason = i18n_Format(_("a record cut short %s"), {where});
    } else if (export_IsNormalEnd(table, out.reason)) {
        text = i18n_Format(_("complete: %s read to its end"), {file.name});
        return kExitOk;
    } else {
        switch (out.reason) {
            case kEndRetiredFile:
            case kEndChampionFile:
            case kEndCareerFile:
                reason = i18n_Format(_("%s ended before %s, %s"), {file.name, first, where});
                break;
            case kEndIdMismatch:
                reason = i18n_Format(_("the wrestler identifiers of %s and %s differ %s"), {first, file.name, where});
                break;
        }
    }
    if (fragment != 0) {
        // TRANSLATORS: "every record read but the file's last 17 bytes, less
        // than one record: a record cut short at byte ..."
        text = i18n_Format(i18n_Plural("every record read but the file's last %s byte, less than one record: %s",
                                       "every record read but the file's last %s bytes, less than one record: %s",
                                       fragment),
                           {std::to_string(fragment), reason});
        return kExitStoppedEarly;
    }
    // TRANSLATORS: "stopped early: r_kiroku.dat ended before retirerikisi.dat, at byte ..."
    text = i18n_Format(_("stopped early: %s"), {reason});
    return kExitStoppedEarly;
}

}  // namespace

int cli_Worse(int a, int b) {
    auto rank = [](int code) { return code == kExitFileFailed ? 2 : code == kExitStoppedEarly ? 1 : 0; };
    return rank(b) > rank(a) ? b : a;
}

void cli_Say(const std::string& message) {
    cli_WriteError(std::string(kProgram) + ": " + message + "\n");
}

std::string cli_ErrorText(int error) {
    return error != 0 ? i18n_SystemError(error) : _("failed");
}

std::string cli_PathFailure(const std::string& path, int error) {
    switch (files_PathKind(path)) {
        case kPathMissing: return _("no such file");
        case kPathFolder:
        case kPathOther: return _("not a regular file");
        case kPathRegular:
        case kPathUnknown: break;
    }
    return cli_ErrorText(error);
}

std::string cli_Label(SaveSlot slot, const TableDescription& table) {
    // The arguments a language may pick from: the slot and the table as the
    // command line names them, and as the window and the workbook do.
    // TRANSLATORS: a table of a slot at the head of a line: %1$s the slot as
    // --slot names it (`save1`), %2$s as the window names it (「保存スロット1」),
    // %3$s the table as --table names it (`rdata`), %4$s as the workbook's
    // sheet does (「引退力士」). Use those your language reads best.
    // xgettext:no-c-format
    return i18n_Format(_("%1$s %3$s"), {kSlotNames[slot], export_SlotTitle(slot), cli_TableOption(table), table.title});
}

std::string cli_SlotLabel(SaveSlot slot) {
    // TRANSLATORS: a slot at the head of a line: %1$s as --slot names it
    // (`save1`), %2$s as the window names it (「保存スロット1」).
    // xgettext:no-c-format
    return i18n_Format(_("%1$s"), {kSlotNames[slot], export_SlotTitle(slot)});
}

int cli_DescribeOutcome(const Options& options, SaveSlot slot, const TableDescription& table,
                        const ExportOutcome& out, const std::string& target, std::string& how) {
    const std::string input = cli_ShowPath(export_SlotPath(options.game, slot, out.file));
    switch (out.status) {
        case kExportFinished:
            return describeEnd(table, out, input, cli_FragmentBytes(options, slot, table, out), how);
        case kExportInputFailed:
            how = i18n_Format(_("cannot open %s: %s"),
                              {input, cli_PathFailure(export_SlotPath(options.game, slot, out.file), out.error)});
            break;
        case kExportOutputFailed:
            how = i18n_Format(_("cannot create %s: %s"), {target, cli_ErrorText(out.error)});
            break;
        case kExportWriteFailed:
            how = i18n_Format(_("cannot write %s: %s"), {target, cli_ErrorText(out.error)});
            break;
        case kExportQuit: how = _("interrupted"); break;
    }
    return kExitFileFailed;
}

void cli_SayWritten(const std::string& label, std::uint64_t rows, const std::string& target, const std::string& how) {
    // TRANSLATORS: "save1 rdata: 120 rows written to Rdata-save1.csv; complete: ..."
    cli_Say(i18n_Format(i18n_Plural("%s: %s row written to %s; %s", "%s: %s rows written to %s; %s", rows),
                        {label, std::to_string(rows), target, how}));
}

void cli_SayNotWritten(const std::string& label, const std::string& why) {
    cli_Say(i18n_Format(_("%s: not written: %s"), {label, why}));
}

std::uint64_t cli_FragmentBytes(const Options& options, SaveSlot slot, const TableDescription& table,
                                const ExportOutcome& out) {
    if (out.status != kExportFinished || out.last != kRecordCut || out.file != table.inputs.front()) return 0;
    // The size now: a file cut while it was read ends where it ends now.
    std::error_code error;
    const std::uint64_t size = std::filesystem::file_size(files_Path(export_SlotPath(options.game, slot, out.file)), error);
    if (error || size <= out.offset || size - out.offset >= export_InputFile(out.file).recordSize) return 0;
    return size - out.offset;
}

std::vector<std::string> cli_ConsoleStory(const TableDescription& table, const ExportOutcome& out, int code,
                                          std::uint64_t fragment) {
    const std::string name = cli_TableName(table), rows = std::to_string(out.rows);
    // TRANSLATORS: a table and what went wrong with it on a double-click's
    // console: "retired wrestlers: cannot open the game's files".
    auto failed = [&](const char* why) { return std::vector<std::string>{i18n_Format(_("%s: %s"), {name, why})}; };
    if (code == kExitOk) return {};
    if (code == kExitFileFailed && out.status == kExportInputFailed) return failed(_("cannot open the game's files"));
    if (code == kExitFileFailed && out.status == kExportFinished) return failed(_("cannot read the game's files"));
    if (code == kExitFileFailed) return failed(_("could not be written"));
    const char* first = export_InputFile(table.inputs.front()).name;
    const char* file = export_InputFile(out.file).name;
    if (fragment != 0) {
        // TRANSLATORS: a table all of whose records were written, on a
        // double-click's console: "champions: 400 rows, all written".
        return {i18n_Format(i18n_Plural("%s: %s row, all written", "%s: %s rows, all written", out.rows), {name, rows}),
                i18n_Format(i18n_Plural("the file's last %s byte is less than one record and was not read",
                                        "the file's last %s bytes are less than one record and were not read",
                                        fragment),
                            {std::to_string(fragment)})};
    }
    // TRANSLATORS: a table that stopped early, on a double-click's console:
    // "retired wrestlers: stopped after 37 rows"; the next line says why.
    std::vector<std::string> story{
        i18n_Format(i18n_Plural("%s: stopped after %s row", "%s: stopped after %s rows", out.rows), {name, rows})};
    if (out.last == kRecordCut)
        story.push_back(i18n_Format(_("a record of %s is cut short"), {file}));
    else if (out.reason == kEndIdMismatch)
        story.push_back(i18n_Format(_("the wrestler identifiers of %s and %s differ"), {first, file}));
    else
        story.push_back(i18n_Format(_("%s ended before %s"), {file, first}));
    return story;
}

std::string cli_SlotName(SaveSlot slot) {
    return slot == 0 ? std::string(_("current game")) : i18n_Format(_("save slot %s"), {std::to_string(slot)});
}

std::string cli_TableName(const TableDescription& table) {
    switch (table.subject) {
        // TRANSLATORS: the retired wrestlers' table (Rdata, 引退力士)
        case kRowsRetiredWrestlers: return _("retired wrestlers");
        // TRANSLATORS: the champions' table (Ydata, 優勝力士)
        case kRowsTournaments: return _("champions");
        case kRowsOther: break;
    }
    return table.name;
}

std::string cli_TableRows(const TableDescription& table, std::uint64_t rows) {
    const std::string count = std::to_string(rows);
    switch (table.subject) {
        // TRANSLATORS: the rows of the retired wrestlers' table (Rdata, 引退力士)
        case kRowsRetiredWrestlers: return i18n_Format(i18n_Plural("%s retired", "%s retired", rows), {count});
        // TRANSLATORS: the rows of the champions' table (Ydata, 優勝力士)
        case kRowsTournaments: return i18n_Format(i18n_Plural("%s champion", "%s champions", rows), {count});
        case kRowsOther: break;
    }
    return std::string(table.name) + " " + count;
}
