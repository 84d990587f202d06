// output_file.cpp - one file of an output format: staged, opened, filled
// with its tables, finished and put in place, or dropped with the earlier
// file left as it was; then a line per table.
#include "cli/output_file.h"

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/outcome.h"
#include "cli/system.h"
#include "export/files.h"
#include "i18n/i18n.h"

namespace {

// A table gets its part of a file (a sheet) once its inputs are open and
// the part is begun, even when it stops or fails later.
bool hasPart(const ExportOutcome& out) {
    return out.status != kExportInputFailed && out.status != kExportOutputFailed;
}

// `when` in local time as "YYYY-MM-DD HH:MM": the time the book says it
// was made, in the user's own zone, as the command prints it.
std::string localTimeText(std::time_t when) {
    char text[32] = "";
    if (const std::tm* local = std::localtime(&when); local != nullptr)
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", local);
    return text;
}

// The about block's slot, game folder (whole, wherever the workbook goes
// later), time, version and the names read for it.
BookAbout aboutOf(const Options& options, SaveSlot slot) {
    BookAbout about;
    about.slot = slot;
    about.slotTitle = export_SlotTitle(slot);
    // The name is UTF-8 on every platform; std::u8string keeps Windows from
    // reading it in the ANSI code page.
    std::error_code error;
    const std::filesystem::path game(std::u8string(options.game.begin(), options.game.end()));
    const std::filesystem::path whole = std::filesystem::absolute(game, error).lexically_normal();
    const std::u8string shown = error ? game.u8string() : whole.u8string();
    about.game = cli_ShowPath(std::string(shown.begin(), shown.end()));
    about.when = std::time(nullptr);
    about.created = localTimeText(about.when);
    about.version = VELKART_VERSION;
    about.names = options.names;
    return about;
}

// Files put in place in this run, for the closing line of a double-click.
int filesWritten = 0;

// What a double-click's slot lines say, gathered file by file.
struct SlotSummary {
    std::string files;
    std::vector<std::pair<const TableDescription*, std::uint64_t>> rows;
    std::vector<const TableDescription*> told;  // the tables whose story is in `story`
    std::vector<std::string> story;             // the lines below the slot's
};
SlotSummary summary;

struct TableRun {
    const TableDescription* table;
    ExportOutcome out;
    std::string how;
    int code;
    bool ran;  // read, rather than left out by the file's own failure
    std::uint64_t fragment;  // the fragment that alone ended it (cli_FragmentBytes)
};

// Keeps a file's outcome for the slot's lines: its name when put in place,
// each table's rows once, once per table how it ended when that was not
// its normal end, and the file when it could not be put in place.
void gather(const OutputFormat& format, SaveSlot slot, std::span<const TableDescription* const> tables,
            bool written, const std::vector<TableRun>& runs) {
    const std::string name = format.fileName(slot, *tables.front());
    // TRANSLATORS: a slot's two files: "velkart736-save1.xlsx and .html"
    if (written)
        summary.files = summary.files.empty() ? name : i18n_Format(_("%s and %s"), {summary.files, name.substr(name.rfind('.'))});
    for (const TableRun& run : runs) {
        bool known = false;
        for (const auto& row : summary.rows) known = known || row.first == run.table;
        if (!known && written && hasPart(run.out)) summary.rows.push_back({run.table, run.out.rows});
        bool told = false;
        for (const TableDescription* table : summary.told) told = told || table == run.table;
        if (told || !run.ran || run.code == kExitOk) continue;
        for (std::string& line : cli_ConsoleStory(*run.table, run.out, run.code, run.fragment))
            summary.story.push_back(std::move(line));
        summary.told.push_back(run.table);
    }
    // TRANSLATORS: a file of a slot that failed, on a double-click's console:
    // "velkart736-save1.xlsx could not be written".
    if (!written) summary.story.push_back(i18n_Format(_("%s could not be written"), {name}));
}

int writeFile(const Options& options, const OutputFormat& format, SaveSlot slot,
              std::span<const TableDescription* const> tables) {
    const std::string finalPath = export_JoinPath(options.output, format.fileName(slot, *tables.front()));
    const std::string target = options.toStdout ? _("standard output") : cli_ShowPath(finalPath);
    std::string failure;
    StagedOutput staged;
    if (options.toStdout) {
        staged.file = stdout;
    } else if (!files_StageOutput(staged, finalPath, format.stage)) {
        failure = i18n_Format(_("cannot create %s: %s"), {target, cli_ErrorText(errno)});
    }
    void* writer = nullptr;
    if (failure.empty()) {
        writer = format.open(staged, slot, options, failure);
        if (writer == nullptr) failure = i18n_Format(_("cannot write %s: %s"), {target, failure});
    }
    // The records book is worked out in the same pass, from the rows the
    // format's sink takes.
    BookState* book = writer != nullptr && format.commit.book != nullptr ? export_BookStart() : nullptr;
    std::vector<TableRun> runs;
    bool anyPart = false, partFailed = false;
    for (const TableDescription* table : tables) {
        TableRun run{table, {}, failure, kExitFileFailed, false, 0};
        // Once a part failed there will be no file: the tables after it are not read.
        if (writer != nullptr && !partFailed) {
            const RowSink sink = book != nullptr ? export_BookSink(*book, format.sink(writer)) : format.sink(writer);
            run.ran = true;
            run.out = export_WriteTable(*table, slot, options.game, sink, ExportProgress{});
            run.code = cli_DescribeOutcome(options, slot, *table, run.out, target, run.how);
            run.fragment = cli_FragmentBytes(options, slot, *table, run.out);
            if (book != nullptr) export_BookTableEnded(*book, *table, run.out);
            if (std::string fault = format.fault(writer); !fault.empty()) run.how = fault;
            anyPart = anyPart || hasPart(run.out);
            if (hasPart(run.out) && run.code == kExitFileFailed) {
                partFailed = true;
                failure = i18n_Format(_("%s failed, so %s is left as it was"), {cli_Label(slot, *table), target});
            }
        }
        runs.push_back(run);
    }
    if (writer != nullptr && (partFailed || !anyPart)) {
        // Nothing to put in place: the file is not even finished.
        format.discard(writer);
        export_BookDiscard(book);
        if (failure.empty()) failure = i18n_Format(_("no table to write into %s"), {target});
    } else if (writer != nullptr) {
        std::string message;
        // The book was made for exactly the formats whose commit takes it.
        const bool committed = book != nullptr
                                   ? format.commit.book(writer, export_BookFinish(book, aboutOf(options, slot)), message)
                                   : format.commit.tables(writer, message);
        if (!committed)
            failure = i18n_Format(_("cannot write %s: %s"), {target, message});
        else if (!options.toStdout && !files_CommitOutput(staged))
            failure = i18n_Format(_("cannot replace %s: %s"), {target, cli_PathFailure(finalPath, errno)});
    }
    // Whatever was not put in place goes; standard output stays open.
    if (!options.toStdout) files_DiscardOutput(staged);

    // Standard output has every row that reached it, whatever happened after.
    const bool written = options.toStdout || (writer != nullptr && failure.empty());
    if (written && !options.toStdout) ++filesWritten;
    int code = kExitOk;
    if (options.doubleClick) {
        gather(format, slot, tables, written, runs);
        for (const TableRun& run : runs)
            code = cli_Worse(code, written && hasPart(run.out) ? run.code : kExitFileFailed);
        return code;
    }
    for (const TableRun& run : runs) {
        const std::string label = cli_Label(slot, *run.table);
        if (written && (options.toStdout || hasPart(run.out))) {
            cli_SayWritten(label, run.out.rows, target, run.how);
            code = cli_Worse(code, run.code);
        } else {
            const bool ownFault = run.code == kExitFileFailed && !run.how.empty();
            cli_SayNotWritten(label, ownFault ? run.how : failure);
            code = cli_Worse(code, kExitFileFailed);
        }
    }
    return code;
}

}  // namespace

void cli_SaySlotSummary(SaveSlot slot) {
    std::string rows;
    for (const auto& [table, count] : summary.rows)
        rows += (rows.empty() ? "" : _(", ")) + cli_TableRows(*table, count);
    std::string line = summary.files.empty() ? std::string(_("no file")) : summary.files;
    // TRANSLATORS: a double-click's slot line: "save slot 1: velkart736-save1.xlsx
    // and .html; 40 retired, 27 champions"; it fits 80 columns in English.
    if (!rows.empty()) line = i18n_Format(_("%s; %s"), {line, rows});
    if (summary.story.empty()) summary.story.push_back(_("complete"));
    std::string text = cli_SlotName(slot) + ": " + line + "\n";
    for (const std::string& told : summary.story) text += "  " + told + "\n";
    cli_WriteError(text);
    summary = SlotSummary{};
}

int cli_WriteFile(const Options& options, const OutputFormat& format, SaveSlot slot,
                  std::span<const TableDescription* const> tables) {
    // Memory that runs out part way fails this file as any failure of its
    // own does: its staged output goes, the earlier file stays, one line
    // says why, and the next file is tried.
    try {
        return writeFile(options, format, slot, tables);
    } catch (const std::bad_alloc&) {
        files_RemoveStagedOutputs();
        const std::string finalPath = export_JoinPath(options.output, format.fileName(slot, *tables.front()));
        cli_Say(i18n_Format(_("cannot write %s: %s"), {options.toStdout ? _("standard output") : cli_ShowPath(finalPath),
                                                      i18n_SystemError(ENOMEM)}));
        return kExitFileFailed;
    }
}

int cli_FilesWritten() {
    return filesWritten;
}
