// formats.cpp - the table of output formats: each row's words and files,
// and its calls, the format's own writer (export/csv.h, xlsx/xlsx.h,
// html/html.h) as the command opens, fills and finishes it.
#include "cli/formats.h"

#include <algorithm>
#include <cerrno>

#include "cli/options.h"
#include "cli/outcome.h"
#include "export/csv.h"
#include "i18n/i18n.h"
#include "html/html.h"
#include "xlsx/xlsx.h"

namespace {

// A CSV file: the rows go straight into the output's stream.
struct CsvWriter {
    ExportPaths paths;
    CsvFile csv;
};

std::string csvFileName(SaveSlot slot, const TableDescription& table) {
    return std::string(table.name) + "-" + kSlotNames[slot] + ".csv";
}

void* csvOpen(const StagedOutput& output, SaveSlot, const Options&, std::string&) {
    return new CsvWriter{.paths = {.game = "", .output = "", .stream = output.file}, .csv = {}};
}

RowSink csvSink(void* writer) {
    CsvWriter& csv = *static_cast<CsvWriter*>(writer);
    return export_CsvSink(csv.csv, csv.paths);
}

std::string noFault(const void*) {
    return "";
}

// The sink has written every row out already.
bool csvCommit(void* writer, std::string&) {
    delete static_cast<CsvWriter*>(writer);
    return true;
}

void csvDiscard(void* writer) {
    delete static_cast<CsvWriter*>(writer);
}

std::string workbookFileName(SaveSlot slot, const TableDescription&) {
    return std::string("velkart736-") + kSlotNames[slot] + ".xlsx";
}

// The workbook is written inside the staged folder, where the library
// keeps its temporary files too.
void* workbookOpen(const StagedOutput& output, SaveSlot, const Options&, std::string& failure) {
    return xlsx_Open(files_LibraryPath(output.path), files_LibraryPath(output.folder), failure);
}

RowSink workbookSink(void* writer) {
    return xlsx_TableSink(*static_cast<XlsxWorkbook*>(writer));
}

std::string workbookFault(const void* writer) {
    if (!xlsx_TooManyRows(*static_cast<const XlsxWorkbook*>(writer))) return "";
    return _("more rows than an Excel sheet holds (1,048,576 with the header), so no workbook; "
             "--format csv has no such limit");
}

bool workbookCommit(void* writer, const RecordsBook& book, std::string& failure) {
    return xlsx_Close(static_cast<XlsxWorkbook*>(writer), book, failure);
}

void workbookDiscard(void* writer) {
    xlsx_Discard(static_cast<XlsxWorkbook*>(writer));
}

std::string pageFileName(SaveSlot slot, const TableDescription&) {
    return std::string("velkart736-") + kSlotNames[slot] + ".html";
}

// The page is written into the staged file as the rows come.
void* pageOpen(const StagedOutput& output, SaveSlot slot, const Options&, std::string& failure) {
    HtmlPage* page = html_Open(output.file, slot);
    if (page == nullptr) failure = cli_ErrorText(ENOMEM);
    return page;
}

RowSink pageSink(void* writer) {
    return html_TableSink(*static_cast<HtmlPage*>(writer));
}

bool pageCommit(void* writer, const RecordsBook& book, std::string& failure) {
    int error = 0;
    if (html_Close(static_cast<HtmlPage*>(writer), book, error)) return true;
    failure = cli_ErrorText(error);
    return false;
}

void pageDiscard(void* writer) {
    html_Discard(static_cast<HtmlPage*>(writer));
}

constexpr OutputFormat kFormats[] = {
    {.name = "csv",
     .help = N_("Writes the save data's tables as the Velkart736 window does, one file per slot and table"),
     // TRANSLATORS: %s is ".csv".
     .kind = N_("CSV files (%s)"), .fileName = csvFileName, .wholeSlot = false, .stage = kStagedFile,
     .streams = true, .quietLibrary = false, .doubleClick = false, .open = csvOpen, .sink = csvSink,
     .fault = noFault, .commit = {.tables = csvCommit, .book = nullptr}, .discard = csvDiscard},
    {.name = "xlsx",
     // TRANSLATORS: %s is the format's name, "xlsx".
     .help = N_("With --format %s, one Excel workbook per slot instead, a sheet per table"),
     // TRANSLATORS: %s is ".xlsx".
     .kind = N_("workbooks (%s)"), .fileName = workbookFileName, .wholeSlot = true, .stage = kStagedFolder,
     .streams = false, .quietLibrary = true, .doubleClick = true, .open = workbookOpen, .sink = workbookSink,
     .fault = workbookFault, .commit = {.tables = nullptr, .book = workbookCommit}, .discard = workbookDiscard},
    {.name = "html",
     // TRANSLATORS: %s is the format's name, "html".
     .help = N_("With --format %s, one report page per slot that any browser opens, with the records book"),
     // TRANSLATORS: %s is ".html".
     .kind = N_("report pages (%s)"), .fileName = pageFileName, .wholeSlot = true, .stage = kStagedFile,
     .streams = false, .quietLibrary = false, .doubleClick = true, .open = pageOpen, .sink = pageSink,
     .fault = noFault, .commit = {.tables = nullptr, .book = pageCommit}, .discard = pageDiscard},
};

// Each row finishes its file one way: with the records book or without.
constexpr bool oneCommitEach() {
    for (const OutputFormat& format : kFormats)
        if ((format.commit.tables == nullptr) == (format.commit.book == nullptr)) return false;
    return true;
}
static_assert(oneCommitEach(), "every format has exactly one of commit.tables and commit.book");

}  // namespace

std::span<const OutputFormat> cli_Formats() {
    return kFormats;
}

const OutputFormat* cli_FindFormat(const std::string& name) {
    for (const OutputFormat& format : kFormats)
        if (name == format.name) return &format;
    return nullptr;
}

std::vector<const OutputFormat*> cli_DoubleClickFormats() {
    std::vector<const OutputFormat*> formats;
    for (const OutputFormat& format : kFormats)
        if (format.doubleClick) formats.push_back(&format);
    return formats;
}

std::string cli_FormatList(std::span<const OutputFormat* const> formats) {
    std::string list;
    for (const OutputFormat* format : formats) {
        if (!list.empty()) list += ',';
        list += format->name;
    }
    return list;
}

std::string cli_FormatFiles(const OutputFormat& format) {
    std::string files;
    for (const TableDescription* table : export_Tables()) {
        // TRANSLATORS: a run of files, the first save slot's and the last's:
        // "velkart736-save1.xlsx ... velkart736-save5.xlsx".
        const std::string run = i18n_Format(_("%s ... %s"), {format.fileName(1, *table), format.fileName(kSlotCount - 1, *table)});
        if (!files.empty()) files += _(", ");
        files += format.fileName(0, *table);
        files += _(", ");
        files += run;
        if (format.wholeSlot) break;  // one file holds every table
    }
    return files;
}

std::string cli_FormatExtension(const OutputFormat& format) {
    const std::string name = format.fileName(0, *export_Tables().front());
    return name.substr(std::min(name.rfind('.'), name.size()));
}
