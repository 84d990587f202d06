// tables.cpp - the list of tables, their input files, and the one loop that
// runs any table into any sink.
#include "export/tables.h"

#include "export/files.h"
#include "export/records.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Runs a table description into a sink and answers lookups on columns, roles and files.
// export_WriteTable opens the inputs, begins the sink, lets readRows loop over the records, closes
// the inputs and finishes the sink. readRows resolves every column, pairing and gate input once
// into a RowPlan, then for each record reads all inputs, checks the pairing, applies the gate,
// builds the cells and hands them on. The plan points into the Readers, which must therefore stay
// in place and open until the loop ends.
constexpr InputFileDescription kInputFiles[] = {
    {"retirerikisi.dat", true, 1205, kEndRetiredFile},
    {"r_kiroku.dat", true, 4 + 19840 + 4 * 5, kEndCareerFile},
    {"rekidai_yuushourikisi.dat", false, 41, kEndChampionFile},
};

constexpr const TableDescription* kTables[] = {&kRdataTable, &kYdataTable};

// What the records book and the formats pick out of each subject's rows.
constexpr ColumnRole kRetiredWrestlerRoles[] = {
    kRoleWrestler, kRoleStable, kRoleRank, kRoleRetireAge, kRoleStance,
    kRoleWinRatio, kRoleWins, kRoleLosses,
    kRoleChampionships, kRoleGoldStars, kRoleOutstandingPrize, kRoleFightingSpiritPrize, kRoleTechniquePrize,
    kRoleTenure3, kRoleTenure4, kRoleTenure5,
    kRoleHeight, kRoleWeight, kRoleTechniqueCode,
};
constexpr ColumnRole kTournamentRoles[] = {kRoleYear, kRoleMonth, kRoleWins, kRoleLosses, kRoleRank};

// A table's open inputs, one reader each, in the order of table.inputs.
struct Readers {
    RecordReader readers[kMaxTableInputs];
    std::size_t count = 0;
    // Indexed by SaveFile, null for a file the table does not read. The pointers lead into readers
    // of this same object, so a copy of a filled Readers would still point at the original.
    const RecordReader* byFile[std::size(kInputFiles)] = {};
};

void closeInputs(Readers& open) {
    for (std::size_t i = 0; i < open.count; ++i) files_CloseInput(open.readers[i].file);
    // A zero count makes a second call close nothing.
    open.count = 0;
}

// Opens the table's inputs in order; on a failure closes those already open
// and answers the outcome naming the file.
bool openInputs(const TableDescription& table, SaveSlot slot, const std::string& game, Readers& open,
                ExportOutcome& failure) {
    // The table may list at most kMaxTableInputs files, since count indexes readers directly.
    for (SaveFile file : table.inputs) {
        InputFile input;
        if (!files_OpenInput(export_SlotPath(game, slot, file), input)) {
            // errno is taken before closeInputs runs, because closing the earlier files may change
            // it.
            failure = ExportOutcome{.status = kExportInputFailed, .file = file, .error = errno};
            closeInputs(open);
            return false;
        }
        export_StartRecords(open.readers[open.count], table, file, input);
        open.byFile[file] = &open.readers[open.count];
        // Counted only once its file is open, so closeInputs touches exactly the inputs opened so
        // far.
        ++open.count;
    }
    return true;
}

// Only -1 quits; any other answer, or no callback, goes on.
bool stepQuits(const ExportProgress& progress, ExportStep step) {
    return progress.step != nullptr && progress.step(progress.context, step) == -1;
}

// An input of a column, the pairing or the gate, resolved once: an earlier
// column's index, or where its field lies.
struct InputPlan {
    int column;                   // -1: a field
    const RecordReader* reader;   // null: neither (no such column or file)
    FieldPlace place;
};

struct RowPlan {
    std::vector<InputPlan> columns;  // kMaxColumnInputs per column
    std::vector<InputPlan> pairedBy;
    std::vector<InputPlan> gate;
};

// Looks a column name up only among the first `before` columns: for column 2 that is columns 0 and
// 1, whose cells are already built when its turn comes. A name not found there leaves column at -1
// and reader null, which inputValue turns into 0.
InputPlan planInput(const TableDescription& table, std::size_t before, const ColumnInput& input, const Readers& open) {
    InputPlan plan{.column = -1, .reader = nullptr, .place = {}};
    if (input.column != nullptr) {
        plan.column = export_ColumnIndex(table.columns.first(before), input.column);
    } else if (input.field.type != kFieldNone && open.byFile[input.field.file] != nullptr) {
        plan.reader = open.byFile[input.field.file];
        plan.place = export_PlaceField(*plan.reader, input.field);
    }
    return plan;
}

RowPlan planRows(const TableDescription& table, const Readers& open) {
    RowPlan plan;
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        // Unused inputs get a plan too, so each column fills exactly kMaxColumnInputs entries and
        // column c starts at c * 3: column 2 owns entries 6 to 8. buildRow relies on this.
        for (const ColumnInput& input : table.columns[c].inputs) plan.columns.push_back(planInput(table, c, input, open));
    }
    // With 0 columns to look among, pairing and gate inputs can only be fields; both are evaluated
    // before the row's cells are built.
    for (const ColumnInput& input : table.pairedBy) plan.pairedBy.push_back(planInput(table, 0, input, open));
    for (const ColumnInput& input : table.gate) plan.gate.push_back(planInput(table, 0, input, open));
    return plan;
}

// An input's value in the current records; 0 for one that names nothing.
std::int32_t inputValue(const InputPlan& input, const std::vector<CellValue>& cells) {
    // Takes the cell's integer member whatever its kind, so a column that others build on must
    // fill it.
    if (input.column >= 0) return cells[static_cast<std::size_t>(input.column)].integer;
    return input.reader != nullptr ? export_ValueAt(*input.reader, input.place) : 0;
}

// Compares each value with the first. With no pairing fields the loop never runs, front() is never
// reached and the records count as paired.
bool samePairing(const RowPlan& plan, const std::vector<CellValue>& cells) {
    for (const InputPlan& input : plan.pairedBy) {
        if (inputValue(input, cells) != inputValue(plan.pairedBy.front(), cells)) return false;
    }
    return true;
}

bool passesGate(const TableDescription& table, const RowPlan& plan, const std::vector<CellValue>& cells) {
    if (table.passes == nullptr) return true;
    // Zeroed, so a gate of fewer than three fields hands `passes` 0 in the remaining places.
    std::int32_t values[kMaxColumnInputs] = {};
    for (std::size_t i = 0; i < plan.gate.size() && i < kMaxColumnInputs; ++i) values[i] = inputValue(plan.gate[i], cells);
    return table.passes(values);
}

// Fills cells from left to right. The vector is reused from record to record, so a cell not yet
// reached still holds an older row's value; this is why a column may only take earlier ones.
void buildRow(const TableDescription& table, const RowPlan& plan, std::vector<CellValue>& cells) {
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const ColumnDescription& column = table.columns[c];
        const InputPlan* inputs = &plan.columns[c * kMaxColumnInputs];
        if (column.derive == nullptr) {
            // A column without derive uses its first input alone and is always an integer.
            cells[c] = CellValue{.kind = kValueInteger, .integer = inputValue(inputs[0], cells), .ratio = 0, .text = nullptr};
            continue;
        }
        std::int32_t values[kMaxColumnInputs];
        for (std::size_t i = 0; i < kMaxColumnInputs; ++i) values[i] = inputValue(inputs[i], cells);
        cells[c] = column.derive(values);
    }
}

// Reads the records side by side and hands the rows to `sink`, counting the
// whole records the gate leaves out in `skipped`: answers true when the
// caller asked to quit, false at one of the ends (`end`).
bool readRows(const TableDescription& table, Readers& open, const RowSink& sink, const ExportProgress& progress,
              ExportOutcome& end, std::uint64_t& skipped) {
    const RowPlan plan = planRows(table, open);
    std::vector<CellValue> cells(table.columns.size());
    for (std::uint64_t record = 0;; ++record) {
        // Inputs are read in table order, so files of equal length end at the first one: with 10
        // records each, record 10 fails on the first input and ends with its endReason, which
        // export_IsNormalEnd accepts. If the second holds only 8, record 8 ends there with that
        // file's reason.
        for (std::size_t i = 0; i < open.count; ++i) {
            const SaveFile file = table.inputs[i];
            if (stepQuits(progress, ExportStep{.kind = kStepRead, .file = file, .record = record})) return true;
            const RecordRead read = export_ReadRecord(open.readers[i]);
            if (read != kRecordWhole) {
                // The offset is where the record that could not be read whole begins: record 2 of
                // a 41-byte file gives 82.
                end = export_ReadEnded(export_InputFile(file).endReason, read, file,
                                       record * open.readers[i].recordSize);
                return false;
            }
        }
        const SaveFile last = table.inputs.back();
        if (stepQuits(progress, ExportStep{.kind = kStepRow, .file = last, .record = record})) return true;
        // Checked before the gate, so a mismatch ends the table even at a record the gate would
        // leave out.
        if (!samePairing(plan, cells)) {
            end = ExportOutcome{.reason = kEndIdMismatch, .file = last,
                                .offset = record * export_InputFile(last).recordSize};
            return false;
        }
        if (!passesGate(table, plan, cells)) {
            ++skipped;
            // The record number still advances, keeping later offsets true to the files.
            continue;
        }
        buildRow(table, plan, cells);
        // A refused row leaves `end` as it was; the caller learns of the failure from the sink's
        // finish.
        if (!sink.row(sink.context, std::span<const CellValue>(cells))) return false;
    }
}

}  // namespace

// Null for a plain integer cell, which has neither title nor text.
const char* export_ShownText(const CellValue& cell) {
    return cell.title != nullptr ? cell.title : cell.text;
}

std::span<const TableDescription* const> export_Tables() {
    return kTables;
}

// Indexes without a check, so the rows of kInputFiles must stand in the order of SaveFile's
// values.
const InputFileDescription& export_InputFile(SaveFile file) {
    return kInputFiles[file];
}

bool export_IsNormalEnd(const TableDescription& table, ExportEndReason reason) {
    return !table.inputs.empty() && reason == export_InputFile(table.inputs.front()).endReason;
}

int export_ColumnIndex(std::span<const ColumnDescription> columns, const char* name) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (std::strcmp(columns[c].name, name) == 0) return static_cast<int>(c);
    }
    return -1;
}

// kRoleNone never matches, even though columns may carry it. For kRoleAbility, which several
// columns may share, the first one is answered.
int export_RoleColumn(std::span<const ColumnDescription> columns, ColumnRole role) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (role != kRoleNone && columns[c].role == role) return static_cast<int>(c);
    }
    return -1;
}

std::span<const ColumnRole> export_SubjectRoles(RowSubject subject) {
    switch (subject) {
        case kRowsRetiredWrestlers: return kRetiredWrestlerRoles;
        case kRowsTournaments: return kTournamentRoles;
        case kRowsOther: break;
    }
    return {};
}

const char* export_RoleName(ColumnRole role) {
    // Without a default case, a compiler can warn when a new role has no name here.
    switch (role) {
        case kRoleNone: return "none";
        case kRoleWrestler: return "wrestler ID";
        case kRoleStable: return "stable ID";
        case kRoleRank: return "rank";
        case kRoleRetireAge: return "retirement age";
        case kRoleWinRatio: return "win ratio";
        case kRoleWins: return "wins";
        case kRoleLosses: return "losses";
        case kRoleStance: return "stance";
        case kRoleChampionships: return "championships";
        case kRoleGoldStars: return "gold stars";
        case kRoleOutstandingPrize: return "outstanding performance prizes";
        case kRoleFightingSpiritPrize: return "fighting spirit prizes";
        case kRoleTechniquePrize: return "technique prizes";
        case kRoleTenure3: return "tournaments at rank 3";
        case kRoleTenure4: return "tournaments at rank 4";
        case kRoleTenure5: return "tournaments at rank 5";
        case kRoleHeight: return "height";
        case kRoleWeight: return "weight";
        case kRoleYear: return "year";
        case kRoleMonth: return "month";
        case kRoleTechniqueCode: return "favourite technique code";
        case kRoleAbility: return "ability";
    }
    return "unknown";
}

const char* export_RoleKey(ColumnRole role) {
    switch (role) {
        case kRoleNone: return "";
        case kRoleWrestler: return "id";
        case kRoleStable: return "stable";
        case kRoleRank: return "rank";
        case kRoleRetireAge: return "age";
        case kRoleWinRatio: return "ratio";
        case kRoleWins: return "wins";
        case kRoleLosses: return "losses";
        case kRoleStance: return "stance";
        case kRoleChampionships: return "championships";
        case kRoleGoldStars: return "goldStars";
        case kRoleOutstandingPrize: return "prizeShukun";
        case kRoleFightingSpiritPrize: return "prizeKantou";
        case kRoleTechniquePrize: return "prizeGinou";
        case kRoleTenure3: return "tenure3";
        case kRoleTenure4: return "tenure4";
        case kRoleTenure5: return "tenure5";
        case kRoleHeight: return "height";
        case kRoleWeight: return "weight";
        case kRoleYear: return "year";
        case kRoleMonth: return "month";
        case kRoleTechniqueCode: return "technique";
        case kRoleAbility: return "ability";
    }
    return "";
}

bool export_IsAbility(ColumnRole role) {
    return role == kRoleHeight || role == kRoleWeight || role == kRoleAbility;
}

std::string export_ColumnSource(const ColumnDescription& column) {
    std::string source;
    const ColumnInput* previous = nullptr;
    for (const ColumnInput& input : column.inputs) {
        if (input.column != nullptr) {
            if (!source.empty()) source += ", ";
            source += input.column;
        } else if (input.field.type != kFieldNone) {
            // Offsets of one file follow its name once: "retirerikisi.dat 100, 104".
            const bool sameFile = previous != nullptr && previous->column == nullptr &&
                                  previous->field.file == input.field.file;
            if (!source.empty()) source += ", ";
            if (!sameFile) source.append(export_InputFile(input.field.file).name).append(" ");
            source += std::to_string(input.field.offset);
        } else {
            // The first unused input ends the list, so used inputs must come first.
            break;
        }
        previous = &input;
    }
    return source;
}

std::string export_ColumnSourceJa(const ColumnDescription& column) {
    const std::string source = export_ColumnSource(column);
    return column.derive != nullptr ? std::string("計算（").append(source).append("）") : source;
}

ExportOutcome export_WriteTable(const TableDescription& table, SaveSlot slot, const std::string& game,
                                const RowSink& sink, const ExportProgress& progress) {
    // Asked before anything is opened, so quitting here leaves no output. The table needs at least
    // one input for front().
    if (stepQuits(progress, ExportStep{.kind = kStepStart, .file = table.inputs.front(), .record = 0}))
        return ExportOutcome{.status = kExportQuit};

    Readers open;
    ExportOutcome failure;
    // Inputs come before the sink, so one that cannot be opened leaves the output uncreated.
    if (!openInputs(table, slot, game, open, failure)) return failure;
    int error = 0;
    if (!sink.begin(sink.context, table, error)) {
        // A sink that failed to begin is not finished; only the inputs need closing.
        closeInputs(open);
        return ExportOutcome{.status = kExportOutputFailed, .error = error};
    }
    ExportOutcome end;
    std::uint64_t skipped = 0;
    const bool quit = readRows(table, open, sink, progress, end, skipped);
    closeInputs(open);

    std::uint64_t rows = 0;
    // Runs after every begun table, quit or not, and supplies the row count for all three outcomes
    // below.
    const bool written = sink.finish(sink.context, rows, error);
    // A quit outranks a failed write, and a failed write outranks the reason the reading ended.
    if (quit) return ExportOutcome{.status = kExportQuit, .rows = rows, .skipped = skipped};
    if (!written) return ExportOutcome{.status = kExportWriteFailed, .rows = rows, .skipped = skipped, .error = error};
    end.rows = rows;
    end.skipped = skipped;
    return end;
}
