// tables.cpp - the list of tables, their input files, and the one loop that
// runs any table into any sink.
#include "export/tables.h"

#include "export/files.h"
#include "export/records.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

constexpr InputFileDescription kInputFiles[] = {
    {"retirerikisi.dat", true, 1205, kEndRetiredFile},
    {"r_kiroku.dat", true, 4 + 19840 + 4 * 5, kEndCareerFile},
    {"rekidai_yuushourikisi.dat", false, 41, kEndChampionFile},
};

constexpr const TableDescription* kTables[] = {&kRdataTable, &kYdataTable};

// A table's open inputs, one reader each, in the order of table.inputs.
struct Readers {
    RecordReader readers[kMaxTableInputs];
    std::size_t count = 0;
    const RecordReader* byFile[std::size(kInputFiles)] = {};
};

void closeInputs(Readers& open) {
    for (std::size_t i = 0; i < open.count; ++i) export_CloseInput(open.readers[i].file);
    open.count = 0;
}

// Opens the table's inputs in order; on a failure closes those already open
// and answers the outcome naming the file.
bool openInputs(const TableDescription& table, SaveSlot slot, const std::string& game, Readers& open,
                ExportOutcome& failure) {
    for (SaveFile file : table.inputs) {
        InputFile input;
        if (!export_OpenInput(export_SlotPath(game, slot, file), input)) {
            failure = ExportOutcome{.status = kExportInputFailed, .file = file, .error = errno};
            closeInputs(open);
            return false;
        }
        export_StartRecords(open.readers[open.count], table, file, input);
        open.byFile[file] = &open.readers[open.count];
        ++open.count;
    }
    return true;
}

bool stepQuits(const ExportProgress& progress, ExportStep step) {
    return progress.step != nullptr && progress.step(progress.context, step) == -1;
}

// Each column's inputs resolved once: the index of an earlier column, or -1 for a field.
struct RowPlan {
    std::vector<int> columnOf;  // kMaxColumnInputs per column
};

RowPlan planRows(const TableDescription& table) {
    RowPlan plan;
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        for (const ColumnInput& input : table.columns[c].inputs) {
            int found = -1;
            for (std::size_t earlier = 0; input.column != nullptr && earlier < c; ++earlier) {
                if (std::strcmp(table.columns[earlier].name, input.column) == 0) found = static_cast<int>(earlier);
            }
            plan.columnOf.push_back(found);
        }
    }
    return plan;
}

std::int32_t fieldValue(const Readers& open, const FieldDescription& field) {
    const RecordReader* reader = open.byFile[field.file];
    return reader != nullptr ? export_FieldValue(*reader, field) : 0;
}

// The values of a list of fields, at most kMaxColumnInputs of them.
void fieldValues(const Readers& open, std::span<const ColumnInput> inputs, std::int32_t* values) {
    for (std::size_t i = 0; i < inputs.size() && i < kMaxColumnInputs; ++i) values[i] = fieldValue(open, inputs[i].field);
}

bool samePairing(const TableDescription& table, const Readers& open) {
    std::int32_t values[kMaxColumnInputs] = {};
    fieldValues(open, table.pairedBy, values);
    for (std::size_t i = 1; i < table.pairedBy.size() && i < kMaxColumnInputs; ++i) {
        if (values[i] != values[0]) return false;
    }
    return true;
}

void buildRow(const TableDescription& table, const RowPlan& plan, const Readers& open, std::vector<CellValue>& cells) {
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const ColumnDescription& column = table.columns[c];
        std::int32_t values[kMaxColumnInputs] = {};
        for (std::size_t i = 0; i < kMaxColumnInputs; ++i) {
            const int earlier = plan.columnOf[c * kMaxColumnInputs + i];
            if (earlier >= 0) values[i] = cells[static_cast<std::size_t>(earlier)].integer;
            else if (column.inputs[i].field.type != kFieldNone) values[i] = fieldValue(open, column.inputs[i].field);
        }
        cells[c] = column.derive != nullptr
                       ? column.derive(values)
                       : CellValue{.kind = kValueInteger, .integer = values[0], .ratio = 0, .text = nullptr};
    }
}

// Reads the records side by side and hands the rows to `sink`: answers true
// when the caller asked to quit, false at one of the ends (`end`).
bool readRows(const TableDescription& table, Readers& open, const RowSink& sink, const ExportProgress& progress,
              ExportOutcome& end) {
    const RowPlan plan = planRows(table);
    std::vector<CellValue> cells(table.columns.size());
    for (std::uint64_t record = 0;; ++record) {
        for (std::size_t i = 0; i < open.count; ++i) {
            const SaveFile file = table.inputs[i];
            if (stepQuits(progress, ExportStep{.kind = kStepRead, .file = file, .record = record})) return true;
            const RecordRead read = export_ReadRecord(open.readers[i]);
            if (read != kRecordWhole) {
                end = export_ReadEnded(export_InputFile(file).endReason, read, file,
                                       record * open.readers[i].recordSize);
                return false;
            }
        }
        const SaveFile last = table.inputs.back();
        if (stepQuits(progress, ExportStep{.kind = kStepRow, .file = last, .record = record})) return true;
        if (!samePairing(table, open)) {
            end = ExportOutcome{.reason = kEndIdMismatch, .file = last,
                                .offset = record * export_InputFile(last).recordSize};
            return false;
        }
        if (table.passes != nullptr) {
            std::int32_t values[kMaxColumnInputs] = {};
            fieldValues(open, table.gate, values);
            if (!table.passes(values)) continue;
        }
        buildRow(table, plan, open, cells);
        if (!sink.row(sink.context, std::span<const CellValue>(cells))) return false;
    }
}

}  // namespace

std::span<const TableDescription* const> export_Tables() {
    return kTables;
}

const InputFileDescription& export_InputFile(SaveFile file) {
    return kInputFiles[file];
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
    if (stepQuits(progress, ExportStep{.kind = kStepStart, .file = table.inputs.front(), .record = 0}))
        return ExportOutcome{.status = kExportQuit};

    Readers open;
    ExportOutcome failure;
    if (!openInputs(table, slot, game, open, failure)) return failure;
    int error = 0;
    if (!sink.begin(sink.context, table, error)) {
        closeInputs(open);
        return ExportOutcome{.status = kExportOutputFailed, .error = error};
    }
    ExportOutcome end;
    const bool quit = readRows(table, open, sink, progress, end);
    closeInputs(open);

    std::uint64_t rows = 0;
    const bool written = sink.finish(sink.context, rows, error);
    if (quit) return ExportOutcome{.status = kExportQuit, .rows = rows};
    if (!written) return ExportOutcome{.status = kExportWriteFailed, .rows = rows, .error = error};
    end.rows = rows;
    return end;
}
