// column_stats.cpp - the figures of each column, gathered one row at a time.
#include "export/column_stats.h"

#include "export/csv.h"

#include <cmath>
#include <cstring>

namespace {

void widen(ColumnStats& column, double width) {
    if (width > column.width) column.width = width;
}

// Characters of an integer written in decimal.
double digitsOf(std::int32_t value) {
    double digits = value < 0 ? 2 : 1;
    for (std::uint32_t rest = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
         rest >= 10; rest /= 10)
        ++digits;
    return digits;
}

void tally(ColumnStats& column, const char* text) {
    for (TextTally& seen : column.tally) {
        if (seen.text == text) {
            ++seen.count;
            return;
        }
    }
    if (column.tally.size() < kMaxTally) column.tally.push_back({text, 1});
}

}  // namespace

double export_TextWidth(const char* text) {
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

void export_AddRowStats(std::span<ColumnStats> columns, std::span<const CellValue> cells) {
    for (std::size_t col = 0; col < cells.size() && col < columns.size(); ++col) {
        const CellValue& cell = cells[col];
        ColumnStats& stats = columns[col];
        switch (cell.kind) {
            case kValueInteger:
                widen(stats, digitsOf(cell.integer));
                stats.min = std::fmin(stats.min, cell.integer);
                stats.max = std::fmax(stats.max, cell.integer);
                if (stats.runs == 0 || stats.last != cell.integer) ++stats.runs;
                stats.last = cell.integer;
                break;
            case kValueRatio:
                // Shown with three decimals ("0.750"), or spelt as the CSV spells a non-finite one.
                if (const char* text = export_NonFiniteRatioText(cell.ratio))
                    widen(stats, static_cast<double>(std::strlen(text)) + 1);
                else
                    widen(stats, std::fabs(cell.ratio) < 10 ? 6 : 12);
                break;
            case kValueText:
                widen(stats, export_TextWidth(export_ShownText(cell)) + 1);
                tally(stats, cell.text);
                break;
        }
    }
}
