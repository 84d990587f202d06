// formats.h - the command's output formats, one row each: what --format
// calls it, the file it writes, and the four calls that make, fill, finish
// and drop that file's contents. Everything else (staging the file, the
// tables' lines, the exit codes) is the same for every format, so a new
// format is a row here and a sink of its own.
#pragma once

#include <cstdio>
#include <span>
#include <string>

#include "export/export.h"
#include "export/files.h"
#include "export/records_book.h"
#include "export/tables.h"

struct Options;

struct OutputFormat {
    const char* name;  // its --format value: "csv"
    // Its file for `slot` and, for a format with a file per table, `table`:
    // "Rdata-save1.csv", "velkart736-save1.xlsx".
    std::string (*fileName)(SaveSlot slot, const TableDescription& table);
    // True when one file holds all of a slot's tables together (a sheet
    // each); false for a file per slot and table.
    bool wholeSlot;
    StageKind stage;     // how its file is staged until it is whole
    bool streams;        // may be written to standard output
    bool quietLibrary;   // its library prints lines of its own, which the command silences
    bool recordsBook;    // it shows the records book, worked out as its tables are written
    // Starts the contents of `slot`'s file on `output` (a staged output, or
    // one whose `file` is standard output); null, with why in `failure`,
    // when it cannot.
    void* (*open)(const StagedOutput& output, SaveSlot slot, const Options& options, std::string& failure);
    // The sink each table of the file is written to.
    RowSink (*sink)(void* writer);
    // A fault of the format's own in the table just written, said instead of
    // the write's failure (a sheet's row limit); "" when none.
    std::string (*fault)(const void* writer);
    // Finishes the file's contents, with `book` (null unless the format
    // shows it), and frees the writer; false, with why in `failure`, when the
    // file is not whole.
    bool (*commit)(void* writer, const RecordsBook* book, std::string& failure);
    // Frees the writer without finishing the file.
    void (*discard)(void* writer);
};

// Every format, the default first.
std::span<const OutputFormat> cli_Formats();
// The format --format names `name`; null when none is.
const OutputFormat* cli_FindFormat(const std::string& name);
