// tables.h - every table the tool writes, described once: its name, the
// input files it reads, its columns (CSV header, Japanese title and meaning,
// kind of value) and the reader that turns those files into typed rows. An
// output format is a RowSink; the window, the command, the tests, the fuzzer
// and the benchmark all take the tables from export_Tables().
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "export/export.h"

enum ValueKind {
    kValueInteger,  // a signed 32-bit integer
    kValueRatio,    // a double, written with six decimals; may be +INF, -INF or NaN
    kValueText,     // a short ASCII label
};

struct ColumnDescription {
    const char* name;     // the CSV header's name
    const char* title;    // short Japanese title (UTF-8), the workbook's header
    const char* meaning;  // one line of Japanese (UTF-8), as the guide's dictionary says it
    const char* unit;     // unit or range, in Japanese (UTF-8)
    const char* source;   // file and byte offset, or what it is computed from
    bool computed;        // derived rather than copied
    ValueKind kind;
};

// One of a slot's input files.
struct InputFileDescription {
    const char* name;           // the file's own name, "retirerikisi.dat"
    bool inDatFolder;           // under the slot's "dat" folder rather than beside it
    std::uint64_t recordSize;   // bytes per record
    std::size_t bufferSize;     // stdio buffer for reading it; 0 for stdio's own
};

// One value of a row; `kind` says which member holds it.
struct CellValue {
    ValueKind kind;
    std::int32_t integer;
    double ratio;
    const char* text;
};

struct TableDescription;

// Where rows go: a CSV file, a workbook's sheet. Every call may fail; after a
// failure the sink takes no more rows.
struct RowSink {
    void* context;
    // Creates the output and writes its header; false, with errno in
    // `error`, when it cannot be created.
    bool (*begin)(void* context, const TableDescription& table, int& error);
    // Takes one row of table.columns.size() cells; false once the output failed.
    bool (*row)(void* context, std::span<const CellValue> cells);
    // Writes out and closes the output, after a quit as well; `rows` is the
    // rows it holds after the header. False, with `error`, when that failed.
    bool (*finish)(void* context, std::uint64_t& rows, int& error);
};

// The open inputs of a table being read, in the order of table.inputs.
constexpr std::size_t kMaxTableInputs = 3;
struct TableReading {
    std::FILE* inputs[kMaxTableInputs];
    const ExportHooks* hooks;
    const RowSink* sink;
    ExportOutcome end;  // set by the reader: how the table ended
};

struct TableDescription {
    const char* name;        // "Rdata": the CSV file's stem; the command's --table is its lower case
    const char* title;       // the workbook sheet's Japanese name (UTF-8)
    const char* fileName;    // "Rdata.csv", the window's file
    std::span<const SaveFile> inputs;
    std::span<const ColumnDescription> columns;
    int pumpsBeforeStart;    // message pumps before the progress screen (the game's buffer clearing)
    // Reads every record and hands the rows to reading.sink; answers true
    // when the pump asked to quit, false at one of the ends (reading.end).
    bool (*read)(TableReading& reading);
};

// Every table, in the order the tool offers them.
std::span<const TableDescription* const> export_Tables();
extern const TableDescription kRdataTable;
extern const TableDescription kYdataTable;

// The input files, indexed by SaveFile.
const InputFileDescription& export_InputFile(SaveFile file);

// Runs `table` for `slot` of the game in `game` into `sink`: opens the
// inputs, begins the sink, reads, closes the inputs and finishes the sink.
ExportOutcome export_WriteTable(const TableDescription& table, SaveSlot slot, const std::string& game,
                                const RowSink& sink, const ExportHooks& hooks);
// The same into a CSV file (or standard output), byte for byte as the window writes it.
ExportOutcome export_WriteCsv(const TableDescription& table, SaveSlot slot, const ExportPaths& paths,
                              const ExportHooks& hooks);
