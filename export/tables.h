// tables.h - every table the tool writes, described once: its name, the
// input files it reads record by record, and its columns, each with its CSV
// name, Japanese title, meaning and unit, kind of value, and the bytes it
// comes from or how it is computed. The reading, the rows, the workbook's
// dictionary and the guides' column tables all follow from the columns. An
// output format is a RowSink; the window, the command, the tests, the fuzzer
// and the benchmark all take the tables from export_Tables().
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "export/export.h"

enum ValueKind {
    kValueInteger,  // a signed 32-bit integer
    kValueRatio,    // a double, written with six decimals; may be +INF, -INF or NaN
    kValueText,     // a short ASCII label
};

// How a field is stored: little-endian, signed.
enum FieldType {
    kFieldNone,   // no field
    kFieldInt32,
    kFieldInt8,   // sign-extended
};

// A field of one record of an input file, at `offset` bytes from the record's start.
struct FieldDescription {
    SaveFile file;
    std::uint32_t offset;
    FieldType type;
};

// What a column's value is made of: a field, or an earlier column of the
// same row (`column`, its name; then `field` is none).
struct ColumnInput {
    FieldDescription field;
    const char* column;
};

// One value of a row; `kind` says which member holds it.
struct CellValue {
    ValueKind kind;
    std::int32_t integer;
    double ratio;
    const char* text;
    // A text's name in the game's Japanese (UTF-8), which the workbook and
    // the page show instead of `text`; null: none, `text` is shown.
    const char* title = nullptr;
};

// The text a reader sees for a text cell: its Japanese title when it has one.
const char* export_ShownText(const CellValue& cell);

constexpr std::size_t kMaxColumnInputs = 3;

// What a column stands for, to the parts that pick columns out of a row
// (the records book, the page's search and filters, the workbook's
// charts): they find a column by its role, never by its name. A role
// names at most one column of a table, but kRoleAbility, which names each
// of a wrestler's skills.
enum ColumnRole {
    kRoleNone,                 // no part picks the column out
    kRoleWrestler,             // the wrestler's ID (力士ID)
    kRoleStable,               // his stable's ID (部屋ID)
    kRoleRank,                 // a 番付 code
    kRoleRetireAge,            // 引退年齢
    kRoleWinRatio,             // 勝率
    kRoleWins,                 // wins: a career's (勝ち数), or a champion's in his tournament
    kRoleLosses,               // losses, as the wins
    kRoleStance,               // 型, a stance group's word
    kRoleChampionships,        // 優勝回数
    kRoleGoldStars,            // 金星
    kRoleOutstandingPrize,     // 殊勲賞
    kRoleFightingSpiritPrize,  // 敢闘賞
    kRoleTechniquePrize,       // 技能賞
    kRoleTenure3,              // 在位数3: tournaments at 番付 code 3
    kRoleTenure4,              // 在位数4
    kRoleTenure5,              // 在位数5
    kRoleHeight,               // 身長
    kRoleWeight,               // 体重
    kRoleYear,                 // a tournament's year
    kRoleMonth,                // a tournament's month
    kRoleTechniqueCode,        // 得意の型: the favourite technique's code, which 型 groups
    kRoleAbility,              // one of a wrestler's skills (積極性, 敏捷性 ...): many columns
};

struct ColumnDescription {
    const char* name;     // the CSV header's name
    const char* title;    // short Japanese title (UTF-8), the workbook's header
    const char* meaning;  // one line of Japanese (UTF-8), as the guide's dictionary says it
    const char* unit;     // unit or range, in Japanese (UTF-8)
    ValueKind kind;
    ColumnRole role;
    ColumnInput inputs[kMaxColumnInputs];  // in order; the unused ones have neither field nor column
    // Computes the value from the inputs' values, in order (an earlier
    // column's integer); null for a column that is its one field as it is.
    CellValue (*derive)(const std::int32_t* inputs) = nullptr;
    // False for a column the CSV leaves out, so that it stays the game's
    // table byte for byte; the workbook and the report show it.
    bool inCsv = true;
};

// A field of `file`.
constexpr ColumnInput export_Field(SaveFile file, std::uint32_t offset, FieldType type = kFieldInt32) {
    return ColumnInput{.field = {file, offset, type}, .column = nullptr};
}
// An earlier column of the row, by name.
constexpr ColumnInput export_Column(const char* name) {
    return ColumnInput{.field = {kFileRetired, 0, kFieldNone}, .column = name};
}

// One of a slot's input files.
struct InputFileDescription {
    const char* name;              // the file's own name, "retirerikisi.dat"
    bool inDatFolder;              // under the slot's "dat" folder rather than beside it
    std::uint64_t recordSize;      // bytes per record
    ExportEndReason endReason;     // how a table ends when this file runs out first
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

constexpr std::size_t kMaxTableInputs = 3;

// What one row of a table stands for: the formats that chart rows or name
// them go by it, never by which table they hold. A table of a subject has a
// column of each role export_SubjectRoles names for it.
enum RowSubject {
    kRowsOther,             // nothing a format treats apart
    kRowsRetiredWrestlers,  // a retired wrestler: his career, honours, stance and body
    kRowsTournaments,       // a tournament, named by its year and month: its champion's record
};

struct TableDescription {
    const char* name;        // "Rdata": the CSV file's stem; the command's --table is its lower case
    const char* title;       // the workbook sheet's Japanese name (UTF-8)
    const char* fileName;    // "Rdata.csv", the window's file
    // Read side by side, one record of each per row, the nth with the nth.
    std::span<const SaveFile> inputs;
    std::span<const ColumnDescription> columns;
    // Fields that name the same thing in every input; records that disagree
    // end the table (kEndIdMismatch).
    std::span<const ColumnInput> pairedBy;
    // The fields whose values `passes` takes to say whether a record's row
    // is written; no `passes`, every row is.
    std::span<const ColumnInput> gate;
    bool (*passes)(const std::int32_t* values);
    RowSubject subject = kRowsOther;
    // Message pumps the game's own exporter makes while it clears its
    // buffers, before its progress screen; the window makes as many.
    int clearingPumps = 0;
};

// Every table, in the order the tool offers them.
std::span<const TableDescription* const> export_Tables();
extern const TableDescription kRdataTable;
extern const TableDescription kYdataTable;

// The input files, indexed by SaveFile.
const InputFileDescription& export_InputFile(SaveFile file);

// Whether `reason` is the normal end of `table`: its first input read to
// the end. Any other end stops it early.
bool export_IsNormalEnd(const TableDescription& table, ExportEndReason reason);

// Where the column named `name` stands in `columns`; -1 when none is.
int export_ColumnIndex(std::span<const ColumnDescription> columns, const char* name);
// Where the column of `role` stands in `columns`; -1 when none is.
int export_RoleColumn(std::span<const ColumnDescription> columns, ColumnRole role);
// The roles every table of `subject` has a column of, each exactly one: what
// the records book and the formats may count on finding in its rows.
std::span<const ColumnRole> export_SubjectRoles(RowSubject subject);
// A role in a few English words ("stance"), for a message about a table
// that lacks it.
const char* export_RoleName(ColumnRole role);
// A role as a document's script knows it: a short ASCII word ("stance",
// "ability"), one per role; "" for kRoleNone.
const char* export_RoleKey(ColumnRole role);
// True for the roles of a wrestler's attributes, his body and his skills
// (身長, 体重 and every kRoleAbility): the values a view places him among
// the others by.
bool export_IsAbility(ColumnRole role);

// Where a column's value comes from, as the guides and the workbook's
// dictionary say it: "retirerikisi.dat 100, 104", "sinchou, taijuu, r_kiroku.dat 19860".
std::string export_ColumnSource(const ColumnDescription& column);
// The same as the Japanese guide and the workbook's dictionary sheet write
// it: a computed column's inside "計算（…）".
std::string export_ColumnSourceJa(const ColumnDescription& column);

// Runs `table` for `slot` of the game in `game` into `sink`: opens the
// inputs, begins the sink, reads, closes the inputs and finishes the sink.
ExportOutcome export_WriteTable(const TableDescription& table, SaveSlot slot, const std::string& game,
                                const RowSink& sink, const ExportProgress& progress);
// The same into a CSV file (or standard output), byte for byte as the window writes it.
ExportOutcome export_WriteCsv(const TableDescription& table, SaveSlot slot, const ExportPaths& paths,
                              const ExportProgress& progress);
