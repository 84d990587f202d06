// tee_sink.h - one sink that feeds two: each row goes to an output (a CSV
// file, a workbook's sheet, a page) and, once the output took it, to a
// watcher that works out what the rows come to (the records book). The
// output's answers are the tee's; a watcher takes what it is given and
// cannot fail, so it never stops an export the output would finish.
#pragma once

#include <span>

#include "export/tables.h"

// What watches the rows an output takes: told of each table the output
// began, of each row it took, and of the table's end.
struct RowWatcher {
    void* context;
    void (*begin)(void* context, const TableDescription& table);
    void (*row)(void* context, std::span<const CellValue> cells);
    void (*finish)(void* context);
};

struct TeeSink {
    RowSink output;
    RowWatcher watcher;
};

// The sink that hands every call to `tee.output` and what it took to
// `tee.watcher`; `tee` must outlive the export.
RowSink export_TeeSink(TeeSink& tee);
