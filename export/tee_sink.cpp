// tee_sink.cpp - a sink's calls passed on to an output, and what the output
// took, to a watcher.
#include "export/tee_sink.h"

namespace {

TeeSink& teeOf(void* context) {
    return *static_cast<TeeSink*>(context);
}

// The watcher begins only a table the output could begin: it never sees
// a table that has no output.
bool beginTable(void* context, const TableDescription& table, int& error) {
    TeeSink& tee = teeOf(context);
    if (!tee.output.begin(tee.output.context, table, error)) return false;
    tee.watcher.begin(tee.watcher.context, table);
    return true;
}

// A row the output refused is no row of the table: the watcher never sees it.
bool takeRow(void* context, std::span<const CellValue> cells) {
    TeeSink& tee = teeOf(context);
    if (!tee.output.row(tee.output.context, cells)) return false;
    tee.watcher.row(tee.watcher.context, cells);
    return true;
}

bool finishTable(void* context, std::uint64_t& rows, int& error) {
    TeeSink& tee = teeOf(context);
    tee.watcher.finish(tee.watcher.context);
    return tee.output.finish(tee.output.context, rows, error);
}

}  // namespace

RowSink export_TeeSink(TeeSink& tee) {
    return RowSink{.context = &tee, .begin = beginTable, .row = takeRow, .finish = finishTable};
}
