// formats.cpp - the table of output formats: each row's calls are the
// format's own writer (export/csv.h, xlsx/xlsx.h, html/html.h) as the
// command opens, fills and finishes it.
#include "cli/formats.h"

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
bool csvCommit(void* writer, const RecordsBook*, std::string&) {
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

// The format row asks for the records book, so `book` is there.
bool workbookCommit(void* writer, const RecordsBook* book, std::string& failure) {
    return xlsx_Close(static_cast<XlsxWorkbook*>(writer), *book, failure);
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

bool pageCommit(void* writer, const RecordsBook* book, std::string& failure) {
    int error = 0;
    if (html_Close(static_cast<HtmlPage*>(writer), *book, error)) return true;
    failure = cli_ErrorText(error);
    return false;
}

void pageDiscard(void* writer) {
    html_Discard(static_cast<HtmlPage*>(writer));
}

constexpr OutputFormat kFormats[] = {
    {.name = "csv", .fileName = csvFileName, .wholeSlot = false, .stage = kStagedFile, .streams = true,
     .quietLibrary = false, .recordsBook = false, .open = csvOpen, .sink = csvSink, .fault = noFault, .commit = csvCommit,
     .discard = csvDiscard},
    {.name = "xlsx", .fileName = workbookFileName, .wholeSlot = true, .stage = kStagedFolder, .streams = false,
     .quietLibrary = true, .recordsBook = true, .open = workbookOpen, .sink = workbookSink, .fault = workbookFault,
     .commit = workbookCommit, .discard = workbookDiscard},
    {.name = "html", .fileName = pageFileName, .wholeSlot = true, .stage = kStagedFile, .streams = false,
     .quietLibrary = false, .recordsBook = true, .open = pageOpen, .sink = pageSink, .fault = noFault,
     .commit = pageCommit, .discard = pageDiscard},
};

}  // namespace

std::span<const OutputFormat> cli_Formats() {
    return kFormats;
}

const OutputFormat* cli_FindFormat(const std::string& name) {
    for (const OutputFormat& format : kFormats)
        if (name == format.name) return &format;
    return nullptr;
}
