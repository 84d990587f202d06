// formats.h - the command's output formats, one row each: what --format
// calls it, how --help tells it, the files it writes, whether a
// double-click writes it, and the calls that make, fill, finish and drop
// that file's contents. Everything else (staging the file, the tables'
// lines, the exit codes) is the same for every format, and --help, the
// usage errors and the double-click's run and lines are built from the
// rows, so a new format is a row here and a sink of its own.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "export/export.h"
#include "export/files.h"
#include "export/records_book.h"
#include "export/tables.h"

struct Options;

// How a format finishes its file. A format of tables alone has
// `tables`; one that shows the records book has `book`, whose call takes
// the book worked out as its tables were written: the command makes the
// book for a format exactly when it has that call. Each frees the writer
// and answers false, with why in `failure`, when the file is not whole.
struct FormatCommit {
    bool (*tables)(void* writer, std::string& failure);
    bool (*book)(void* writer, const RecordsBook& book, std::string& failure);
};

struct OutputFormat {
    const char* name;  // its --format value: "csv"
    // What --help says it writes, in English for gettext (N_): the first
    // row's says what the command does; another's holds "%s" for its name
    // ("With --format %s, one Excel workbook per slot instead...").
    const char* help;
    // What a double-click's closing line calls its files, with "%s" for
    // their extension (N_): "workbooks (%s)".
    const char* kind;
    // Its file for `slot` and, for a format with a file per table, `table`:
    // "Rdata-save1.csv", "velkart736-save1.xlsx".
    std::string (*fileName)(SaveSlot slot, const TableDescription& table);
    // True when one file holds all of a slot's tables together (a sheet
    // each); false for a file per slot and table.
    bool wholeSlot;
    StageKind stage;     // how its file is staged until it is whole
    bool streams;        // may be written to standard output
    bool quietLibrary;   // its library prints lines of its own, which the command silences
    bool doubleClick;    // a double-click writes it for every slot
    // Starts the contents of `slot`'s file on `output` (a staged output, or
    // one whose `file` is standard output); null, with why in `failure`,
    // when it cannot.
    void* (*open)(const StagedOutput& output, SaveSlot slot, const Options& options, std::string& failure);
    // The sink each table of the file is written to.
    RowSink (*sink)(void* writer);
    // A fault of the format's own in the table just written, said instead of
    // the write's failure (a sheet's row limit); "" when none.
    std::string (*fault)(const void* writer);
    FormatCommit commit;
    // Frees the writer without finishing the file.
    void (*discard)(void* writer);
};

// Every format, the default first.
std::span<const OutputFormat> cli_Formats();
// The format --format names `name`; null when none is.
const OutputFormat* cli_FindFormat(const std::string& name);
// The formats a double-click writes, in the table's order.
std::vector<const OutputFormat*> cli_DoubleClickFormats();
// Their names as --format takes them: "xlsx,html".
std::string cli_FormatList(std::span<const OutputFormat* const> formats);
// `format`'s files for every slot, as --help lists them:
// "velkart736-current.xlsx, velkart736-save1.xlsx ... velkart736-save5.xlsx".
std::string cli_FormatFiles(const OutputFormat& format);
// The extension of `format`'s files: ".xlsx".
std::string cli_FormatExtension(const OutputFormat& format);
