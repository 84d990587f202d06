// column_widths.cpp - each column's widest cell, as the sheet shows it.
#include "xlsx/column_widths.h"

#include "export/csv.h"

#include <cmath>
#include <cstring>

namespace {

void widen(double& column, double width) {
    if (width > column) column = width;
}

// Characters of an integer written in decimal.
double digitsOf(std::int32_t value) {
    double digits = value < 0 ? 2 : 1;
    for (std::uint32_t rest = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
         rest >= 10; rest /= 10)
        ++digits;
    return digits;
}

}  // namespace

double xlsx_TextWidth(const char* text) {
    double width = 0;
    for (const unsigned char* at = reinterpret_cast<const unsigned char*>(text); *at != 0;) {
        // Lead byte: 1 to 4 bytes; from U+1100 on (3-byte sequences from E1) a character is wide.
        const unsigned char lead = *at;
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        width += lead >= 0xE1 ? 2 : 1;
        for (int i = 0; i < length && *at != 0; ++i) ++at;
    }
    return width;
}

void xlsx_WidenColumns(std::span<double> widths, std::span<const CellValue> cells) {
    for (std::size_t col = 0; col < cells.size() && col < widths.size(); ++col) {
        const CellValue& cell = cells[col];
        switch (cell.kind) {
            case kValueInteger:
                widen(widths[col], digitsOf(cell.integer));
                break;
            case kValueRatio:
                // Shown with three decimals ("0.750"), or spelt as the CSV spells a non-finite one.
                if (const char* text = export_NonFiniteRatioText(cell.ratio))
                    widen(widths[col], static_cast<double>(std::strlen(text)) + 1);
                else
                    widen(widths[col], std::fabs(cell.ratio) < 10 ? 6 : 12);
                break;
            case kValueText:
                widen(widths[col], xlsx_TextWidth(export_ShownText(cell)) + 1);
                break;
        }
    }
}
