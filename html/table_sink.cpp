// table_sink.cpp - a table into the page: its rows as a JSON block, written
// out as they come, then its first page as a plain <table> the script takes
// over. A number reads as the CSV writes it; a ratio's trailing zeros are
// left out of the JSON, where the script puts them back.
#include "html/page.h"

#include <string_view>

#include "export/book_words.h"
#include "html/views.h"

namespace {

// Bytes gathered before they go to the file.
constexpr std::size_t kFlushAt = 1 << 16;

HtmlPage& pageOf(void* context) {
    return *static_cast<HtmlPage*>(context);
}

const char* kindName(ValueKind kind) {
    switch (kind) {
        case kValueInteger: return "int";
        case kValueRatio: return "ratio";
        case kValueText: return "text";
    }
    return "text";
}

// A column is chosen from its values (a list) when they are few labels or
// codes: texts, and the rank's codes; any other number by a range.
bool filteredByChoice(const ColumnDescription& column) {
    return column.kind == kValueText || column.role == kRoleRank;
}

// The CSV's text of a number cell.
std::string_view numberText(HtmlTable& table, const CellValue& cell) {
    export_LineClear(table.cell);
    export_LineAddCell(table.cell, cell);
    return table.cell.text;
}

// A finite ratio's text without the zeros that end its decimals: "0.5", "1", "-0".
std::string_view shortRatio(std::string_view text) {
    if (text.find('.') == std::string_view::npos) return text;
    while (text.back() == '0') text.remove_suffix(1);
    if (text.back() == '.') text.remove_suffix(1);
    return text;
}

void writeJsonCell(HtmlPage& page, HtmlTable& table, const CellValue& cell) {
    switch (cell.kind) {
        case kValueInteger: html_Integer(page.out, cell.integer); break;
        case kValueRatio:
            if (const char* nonFinite = export_NonFiniteRatioText(cell.ratio)) html_JsonString(page.out, nonFinite);
            else html_Raw(page.out, shortRatio(numberText(table, cell)));
            break;
        case kValueText: html_JsonString(page.out, export_ShownText(cell)); break;
    }
}

// One row of the first page, as the script draws it too: an ID links to its view.
void keepFirstRow(HtmlTable& table, std::span<const CellValue> cells) {
    HtmlWriter row{nullptr, std::move(table.firstRows), 0};
    html_Raw(row, "<tr>");
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const CellValue& cell = cells[c];
        if (cell.kind == kValueText) {
            html_Raw(row, "<td class=\"t\">");
            html_Text(row, export_ShownText(cell));
        } else {
            html_Raw(row, "<td>");
            if (static_cast<int>(c) == table.idColumn) html_WrestlerLink(row, numberText(table, cell));
            else if (static_cast<int>(c) == table.stableColumn) html_StableLink(row, numberText(table, cell));
            else html_Raw(row, numberText(table, cell));
        }
        html_Raw(row, "</td>");
    }
    html_Raw(row, "</tr>\n");
    table.firstRows = std::move(row.buffer);
}

bool beginTable(void* context, const TableDescription& table, int& error) {
    HtmlPage& page = pageOf(context);
    HtmlTable& added = page.tables.emplace_back(HtmlTable{&table, html_TableId(table), 0,
                                                          export_RoleColumn(table.columns, kRoleWrestler),
                                                          export_RoleColumn(table.columns, kRoleStable), {}, {}});
    HtmlWriter& out = page.out;
    html_Raw(out, "<section class=\"table-section\" id=\"");
    html_Raw(out, added.id);
    html_Raw(out, "-section\" aria-labelledby=\"");
    html_Raw(out, added.id);
    html_Raw(out, "-heading\">\n<h2 id=\"");
    html_Raw(out, added.id);
    html_Wrapped(out, "-heading\">", table.title, "</h2>\n<script type=\"application/json\" id=\"");
    html_Raw(out, added.id);
    html_Raw(out, "-data\">[");
    error = html_Flush(out) ? 0 : out.error;
    return error == 0;
}

bool writeRow(void* context, std::span<const CellValue> cells) {
    HtmlPage& page = pageOf(context);
    HtmlTable& table = page.tables.back();
    if (page.out.error != 0) return false;
    html_Raw(page.out, table.rows == 0 ? "\n[" : ",\n[");
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) html_Raw(page.out, ",");
        writeJsonCell(page, table, cells[i]);
    }
    html_Raw(page.out, "]");
    if (table.rows < kRowsPerPage) keepFirstRow(table, cells);
    ++table.rows;
    return html_Flush(page.out, kFlushAt);
}

// The table's header: each title as the workbook's, its CSV name and
// meaning on hover, and what the script needs to sort, filter and show it:
// its role, by which the views pick it out (data-ability: one they place a
// wrestler by), never its name.
void writeHeader(HtmlWriter& out, const TableDescription& table) {
    html_Raw(out, "<thead><tr>");
    for (const ColumnDescription& column : table.columns) {
        html_Wrapped(out, "<th scope=\"col\" data-name=\"", column.name, "\"");
        if (column.role != kRoleNone) html_Wrapped(out, " data-role=\"", export_RoleKey(column.role), "\"");
        if (export_IsAbility(column.role)) html_Raw(out, " data-ability=\"\"");
        html_Raw(out, " data-kind=\"");
        html_Raw(out, kindName(column.kind));
        if (column.kind == kValueText) html_Wrapped(out, "\" data-order=\"", html_StanceOrder(), "");
        html_Raw(out, filteredByChoice(column) ? "\" data-filter=\"choice" : "\" data-filter=\"range");
        html_Wrapped(out, "\" title=\"", column.name, ": ");
        html_Text(out, column.meaning);
        html_Wrapped(out, "\">", column.title, "</th>");
    }
    html_Raw(out, "</tr></thead>\n");
}

bool finishTable(void* context, std::uint64_t& rows, int& error) {
    HtmlPage& page = pageOf(context);
    HtmlTable& table = page.tables.back();
    HtmlWriter& out = page.out;
    html_Raw(out, "]</script>\n<p class=\"count\" id=\"");
    html_Raw(out, table.id);
    html_Wrapped(out, "-count\" aria-live=\"polite\">", export_TableCountLine(table.rows, kRowsPerPage),
                 "</p>\n<div class=\"table-wrap\"><table id=\"");
    html_Raw(out, table.id);
    html_Raw(out, "\" aria-labelledby=\"");
    html_Raw(out, table.id);
    html_Raw(out, "-heading");
    if (table.idColumn >= 0) {
        html_Raw(out, "\" data-search=\"");
        html_Integer(out, table.idColumn);
    }
    html_Raw(out, "\">\n");
    writeHeader(out, *table.table);
    html_Raw(out, "<tbody>\n");
    html_Raw(out, table.firstRows);
    html_Raw(out, "</tbody></table></div>\n</section>\n");
    table.firstRows = std::string();
    html_Flush(out);
    rows = table.rows;
    error = out.error;
    return error == 0;
}

}  // namespace

RowSink html_TableSink(HtmlPage& page) {
    return RowSink{.context = &page, .begin = beginTable, .row = writeRow, .finish = finishTable};
}
