// tables.cpp - the list of tables, their input files, and the one loop that
// runs any table into any sink.
#include "export/tables.h"

#include "export/files.h"
#include "export/hooks.h"
#include "export/records.h"

#include <cerrno>
#include <memory>

namespace {

// Large buffers for the retired wrestlers and their careers: one read per
// fifty career records instead of one each.
constexpr InputFileDescription kInputFiles[] = {
    {"retirerikisi.dat", true, kRetiredRecordSize, std::size_t{1} << 16},
    {"r_kiroku.dat", true, kCareerRecordSize, std::size_t{1} << 20},
    {"rekidai_yuushourikisi.dat", false, kChampionRecordSize, 0},
};

constexpr const TableDescription* kTables[] = {&kRdataTable, &kYdataTable};

struct OpenInputs {
    std::FILE* files[kMaxTableInputs] = {};
    // stdio ignores a size given without a buffer, so the buffers are ours,
    // one set per run: nothing is shared between two exports.
    std::unique_ptr<char[]> buffers[kMaxTableInputs];
    std::size_t count = 0;
};

void closeInputs(OpenInputs& open) {
    for (std::size_t i = 0; i < open.count; ++i) export_CloseInput(open.files[i]);
    open.count = 0;
}

// Opens the table's inputs in order; on a failure closes those already open
// and answers the outcome naming the file.
bool openInputs(const TableDescription& table, SaveSlot slot, const std::string& game, OpenInputs& open,
                ExportOutcome& failure) {
    for (SaveFile file : table.inputs) {
        std::FILE* input = export_OpenInput(export_SlotPath(game, slot, file));
        if (input == nullptr) {
            failure = ExportOutcome{.status = kExportInputFailed, .file = file, .error = errno};
            closeInputs(open);
            return false;
        }
        const std::size_t size = export_InputFile(file).bufferSize;
        if (size > 0) {
            open.buffers[open.count].reset(new char[size]);
            std::setvbuf(input, open.buffers[open.count].get(), _IOFBF, size);
        }
        open.files[open.count++] = input;
    }
    return true;
}

}  // namespace

std::span<const TableDescription* const> export_Tables() {
    return kTables;
}

const InputFileDescription& export_InputFile(SaveFile file) {
    return kInputFiles[file];
}

ExportOutcome export_WriteTable(const TableDescription& table, SaveSlot slot, const std::string& game,
                                const RowSink& sink, const ExportHooks& hooks) {
    for (int i = 0; i < table.pumpsBeforeStart; ++i) {
        if (export_PumpQuits(hooks)) return ExportOutcome{.status = kExportQuit};
    }
    export_ShowProgress(hooks);

    OpenInputs open;
    ExportOutcome failure;
    if (!openInputs(table, slot, game, open, failure)) return failure;
    int error = 0;
    if (!sink.begin(sink.context, table, error)) {
        closeInputs(open);
        return ExportOutcome{.status = kExportOutputFailed, .error = error};
    }
    TableReading reading{.inputs = {}, .hooks = &hooks, .sink = &sink, .end = {}};
    for (std::size_t i = 0; i < open.count; ++i) reading.inputs[i] = open.files[i];
    const bool quit = table.read(reading);
    closeInputs(open);

    std::uint64_t rows = 0;
    const bool written = sink.finish(sink.context, rows, error);
    if (quit) return ExportOutcome{.status = kExportQuit, .rows = rows};
    if (!written) return ExportOutcome{.status = kExportWriteFailed, .rows = rows, .error = error};
    ExportOutcome end = reading.end;
    end.rows = rows;
    return end;
}
