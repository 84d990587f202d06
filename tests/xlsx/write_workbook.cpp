// write_workbook.cpp - writes every table of one slot into one workbook:
//   write_workbook GAME_DIR SLOT OUT.xlsx
// Exit 0 when the workbook was written.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "xlsx/xlsx.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: write_workbook GAME_DIR SLOT OUT.xlsx\n");
        return 2;
    }
    std::string message;
    XlsxWorkbook* workbook = xlsx_Open(argv[3], message);
    if (workbook == nullptr) return 1;
    for (const TableDescription* table : export_Tables()) {
        const ExportOutcome out = export_WriteTable(*table, std::atoi(argv[2]), argv[1], xlsx_TableSink(*workbook),
                                                    ExportHooks{});
        std::fprintf(stderr, "%s: status %d, %llu rows\n", table->name, out.status,
                     static_cast<unsigned long long>(out.rows));
    }
    int error = 0;
    if (!xlsx_Close(workbook, message, error)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    return 0;
}
