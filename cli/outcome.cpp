// outcome.cpp - the command's lines and exit codes: each table's line says
// its slot, its table, the rows written and how it ended.
#include "cli/outcome.h"

#include <string>

#include "cli/system.h"
#include "export/files.h"
#include "export/records_book.h"
#include "i18n/i18n.h"

namespace {

// How an export of `table` that ran to one of its ends ended, and its exit
// code: `text` is the whole of it, `reason` the why of a stop alone (what
// the workbook shows after its own words for a stop), else `text`.
int describeEnd(const TableDescription& table, const ExportOutcome& out, const std::string& inputPath,
                std::string& text, std::string& reason) {
    const InputFileDescription& file = export_InputFile(out.file);
    // TRANSLATORS: "at byte 2410 (record 3) of ../data/dat/r_kiroku.dat"
    const std::string where = i18n_Format(_("at byte %s (record %s) of %s"),
                                          {std::to_string(out.offset),
                                           std::to_string(out.offset / file.recordSize + 1), inputPath});
    const char* first = export_InputFile(table.inputs.front()).name;
    if (out.last == kRecordFailed) {
        text = reason = i18n_Format(_("cannot read %s: %s"),
                                    {where, out.error != 0 ? i18n_SystemError(out.error) : _("read error")});
        return kExitFileFailed;
    }
    if (out.last == kRecordCut) {
        reason = i18n_Format(_("a record cut short %s"), {where});
    } else if (export_IsNormalEnd(table, out.reason)) {
        text = reason = i18n_Format(_("complete: %s read to its end"), {file.name});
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
    // --slot names it ("save1"), %2$s as the window names it ("保存スロット1"),
    // %3$s the table as --table names it ("rdata"), %4$s as the workbook's
    // sheet does ("引退力士"). Use those your language reads best.
    // xgettext:no-c-format
    return i18n_Format(_("%1$s %3$s"), {kSlotNames[slot], export_SlotTitle(slot), cli_TableOption(table), table.title});
}

std::string cli_SlotLabel(SaveSlot slot) {
    // TRANSLATORS: a slot at the head of a line: %1$s as --slot names it
    // ("save1"), %2$s as the window names it ("保存スロット1").
    // xgettext:no-c-format
    return i18n_Format(_("%1$s"), {kSlotNames[slot], export_SlotTitle(slot)});
}

int cli_DescribeOutcome(const Options& options, SaveSlot slot, const TableDescription& table,
                        const ExportOutcome& out, const std::string& target, std::string& how, std::string& reason) {
    const std::string input = cli_ShowPath(export_SlotPath(options.game, slot, out.file));
    switch (out.status) {
        case kExportFinished: return describeEnd(table, out, input, how, reason);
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
    reason = how;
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

std::string cli_ShortReason(const TableDescription& table, const ExportOutcome& out, int code) {
    if (code == kExitOk) return "";
    if (code == kExitFileFailed && out.status == kExportInputFailed) return _("cannot open the game's files");
    if (code == kExitFileFailed && out.status == kExportFinished) return _("cannot read the game's files");
    if (code == kExitFileFailed) return _("could not be written");
    if (out.last == kRecordCut) return _("stopped early: a record is cut short");
    if (out.reason == kEndIdMismatch) return _("stopped early: the wrestler identifiers differ");
    return i18n_Format(_("stopped early: %s ended before %s"),
                       {export_InputFile(out.file).name, export_InputFile(table.inputs.front()).name});
}

std::string cli_SlotName(SaveSlot slot) {
    return slot == 0 ? std::string(_("current game")) : i18n_Format(_("save slot %s"), {std::to_string(slot)});
}

std::string cli_TableRows(const TableDescription& table, std::uint64_t rows) {
    const std::string name = table.name, count = std::to_string(rows);
    // TRANSLATORS: the rows of the retired wrestlers' table (Rdata, 引退力士)
    if (table.subject == kRowsRetiredWrestlers) return i18n_Format(i18n_Plural("%s retired", "%s retired", rows), {count});
    // TRANSLATORS: the rows of the champions' table (Ydata, 優勝力士)
    if (table.subject == kRowsTournaments) return i18n_Format(i18n_Plural("%s champion", "%s champions", rows), {count});
    return name + " " + count;
}
