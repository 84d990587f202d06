// column_widths.h - how wide a sheet's columns must be, taken row by row as
// the rows are written, so that a sheet sizes its columns at its end
// without keeping a row.
#pragma once

#include <span>

#include "export/tables.h"

// Display width of UTF-8 text, counting a wide (Japanese) character as two.
double xlsx_TextWidth(const char* text);
// Widens each of `widths`, one per column in character widths, to its cell
// of `cells` as the sheet shows it.
void xlsx_WidenColumns(std::span<double> widths, std::span<const CellValue> cells);
