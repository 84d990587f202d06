// library_internals.h - what the workbook needs of libxlsxwriter that its
// public calls do not give: closing a sheet's row file, telling a sheet
// without cells, marking a chart's categories as text. Each reaches into a
// private member, so library_internals.cpp builds against one version only.
#pragma once

#include <xlsxwriter.h>

// Closes the temporary file a sheet's rows wait in (constant-memory mode);
// nothing when it has none open.
void xlsx_CloseRowFile(lxw_worksheet* sheet);
// True for a sheet no cell was written to.
bool xlsx_HasNoCells(const lxw_worksheet* sheet);
// Marks a series' categories as text, which the library otherwise learns
// from cells that constant-memory mode has already written away.
void xlsx_SetTextCategories(lxw_chart_series* series);
