// library_internals.cpp - the only file that touches libxlsxwriter's
// private struct members. They are checked against libxlsxwriter 1.1.4,
// the version Debian 12 ships and the Windows build patches
// (scripts/lib/xlsxwriter-mingw.*); another version must not build until
// someone has read its worksheet.c and chart.c for these members.
#include "xlsx/library_internals.h"

#include <cstdio>

static_assert(LXW_VERSION_ID == 114,
              "xlsx/library_internals.cpp is written for libxlsxwriter 1.1.4: check optimize_tmpfile, file, "
              "dim_rowmin and has_string_cache in the new version, then change this version");

void xlsx_CloseRowFile(lxw_worksheet* sheet) {
    // worksheet.c writes the rows through `file`, which is `optimize_tmpfile` in this mode.
    if (sheet->optimize_tmpfile != nullptr) std::fclose(sheet->optimize_tmpfile);
    sheet->optimize_tmpfile = nullptr;
    sheet->file = nullptr;
}

bool xlsx_HasNoCells(const lxw_worksheet* sheet) {
    // The first row written lowers it from LXW_ROW_MAX.
    return sheet->dim_rowmin == LXW_ROW_MAX;
}

void xlsx_SetTextCategories(lxw_chart_series* series) {
    series->categories->has_string_cache = LXW_TRUE;
}
