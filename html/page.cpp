// page.cpp - the page's frame: its head and policy, what it says about
// itself, and its end with the script. The tables come between, from
// table_sink.cpp, and the records book after them; a style sheet puts the
// about section and the records book first on the screen, and links at the
// top lead there for a reader who follows the document's order. (Moving
// them in the document from the script doubled the page's work at load.)
#include "html/page.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "export/book_words.h"
#include "export/strongest.h"
#include "html/page_assets.h"
#include "html/records.h"
#include "html/views.h"

namespace {

// The script's SHA-256 in base64, as a page's policy names the one script it runs.
std::string scriptHash() {
    static constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    for (std::size_t i = 0; i + 1 < std::strlen(kReportScriptSha256); i += 2) {
        const auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
        bytes += static_cast<char>(nibble(kReportScriptSha256[i]) * 16 + nibble(kReportScriptSha256[i + 1]));
    }
    std::string encoded;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j)
            group = group << 8 | (j < count ? static_cast<unsigned char>(bytes[i + j]) : 0u);
        for (std::size_t j = 0; j < 4; ++j) encoded += j <= count ? kBase64[group >> (18 - 6 * j) & 63] : '=';
    }
    return encoded;
}

void writeHead(HtmlWriter& out, const std::string& slotTitle) {
    html_Raw(out,
             "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
             "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
             // Nothing from outside the page, and no script but ours.
             "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
             "style-src 'unsafe-inline'; img-src data:; base-uri 'none'; form-action 'none'; script-src 'sha256-");
    html_Raw(out, scriptHash());
    const std::string heading = export_PageHeading(slotTitle);
    html_Wrapped(out, "'\">\n<title>", heading, " - Velkart736</title>\n<style>");
    html_Raw(out, kReportStyle);
    html_Wrapped(out, "</style>\n</head>\n<body>\n<header>\n<h1>", heading, "</h1>\n");
    html_Wrapped(out, "<p class=\"skip\"><a href=\"#about\">", kBookPageAboutTitle, "</a> ");
    html_Wrapped(out, "<a href=\"#rankings\">", kBookRecordsLink, "</a> ");
    html_Wrapped(out, "<a href=\"#contents\">", kBookContentsTitle, "</a></p>\n</header>\n<main>\n");
}

// One fact of the about section's list.
void writeFact(HtmlWriter& out, const char* term, const std::string& value, const char* id = nullptr) {
    html_Wrapped(out, "<dt>", term, "</dt><dd");
    if (id != nullptr) html_Wrapped(out, " id=\"", id, "\"");
    html_Wrapped(out, ">", value, "</dd>\n");
}

// The about section: the warning first when a table stopped early, the
// facts (with the names file and what came of it, when one was given), then
// per table its rows, the records its rule left out and how it ended.
void writeAbout(HtmlWriter& out, const BookAbout& about) {
    html_Wrapped(out,
                 "<section id=\"about\" aria-labelledby=\"about-heading\">\n"
                 "<h2 id=\"about-heading\">",
                 kBookPageAboutTitle, "</h2>\n");
    if (!about.warning.empty()) {
        html_Wrapped(out, "<p class=\"warning\" role=\"note\">", about.warning, "</p>\n");
    }
    html_Raw(out, "<dl class=\"facts\">\n");
    writeFact(out, kBookSlotFact, about.slotTitle);
    writeFact(out, kBookGameFact, about.game, "game-folder");
    writeFact(out, kBookCreatedFact, about.created);
    writeFact(out, kBookVersionFact, "Velkart736 " + about.version);
    if (!about.names.file.empty()) writeFact(out, kBookNamesFact, export_BookNamesSource(about.names), "names-file");
    html_Raw(out, "</dl>\n");
    html_Raw(out, "<table class=\"about\"><thead><tr>");
    for (const char* title : kBookAboutColumns) {
        html_Wrapped(out, "<th scope=\"col\">", title, "</th>");
    }
    html_Raw(out, "</tr></thead><tbody>\n");
    for (const BookTable& table : about.tables) {
        html_Wrapped(out, "<tr><th scope=\"row\">", table.table->title, "</th><td>");
        if (table.read) html_Integer(out, static_cast<std::int64_t>(table.outcome.rows));
        html_Raw(out, "</td><td>");
        if (table.read) html_Integer(out, static_cast<std::int64_t>(table.outcome.skipped));
        html_Wrapped(out, "</td><td class=\"t\">", export_BookEnding(table), "</td></tr>\n");
    }
    html_Raw(out, "</tbody></table>\n</section>\n");
}

// Links to every part written, first on the screen.
void writeContents(HtmlWriter& out, const HtmlPage& page) {
    html_Wrapped(out, "<nav id=\"contents\" aria-label=\"", kBookContentsTitle, "\"><ul>\n");
    html_Wrapped(out, "<li><a href=\"#about\">", kBookPageAboutTitle, "</a></li>\n");
    for (const auto& [id, title] :
         {std::pair{"rankings", kBookRankingsTitle}, std::pair{"strongest", kStrongestTitle},
          std::pair{"stables", kBookStablesTitle},
          std::pair{"champion-records", kBookChampionsTitle}, std::pair{"distributions", kBookDistributionsTitle}}) {
        html_Raw(out, "<li><a href=\"#");
        html_Raw(out, id);
        html_Wrapped(out, "\">", title, "</a></li>\n");
    }
    for (const HtmlTable& table : page.tables) {
        html_Raw(out, "<li><a href=\"#");
        html_Raw(out, table.id);
        html_Wrapped(out, "-section\">", table.table->title, "</a></li>\n");
    }
    html_Raw(out, "</ul></nav>\n");
}

}  // namespace

const char* html_TableId(const TableDescription& table) {
    switch (table.subject) {
        case kRowsRetiredWrestlers: return "retired";
        case kRowsTournaments: return "champions";
        case kRowsOther: break;
    }
    return table.name;
}

HtmlPage* html_Open(std::FILE* file, SaveSlot slot) {
    HtmlPage* page = new (std::nothrow) HtmlPage{HtmlWriter{file, {}, 0}, {}};
    if (page == nullptr) return nullptr;
    page->out.buffer.reserve(1 << 17);
    page->tables.reserve(export_Tables().size());
    writeHead(page->out, export_SlotTitle(slot));
    html_Flush(page->out);
    return page;
}

bool html_Close(HtmlPage* page, const RecordsBook& book, int& error) {
    HtmlWriter& out = page->out;
    writeContents(out, *page);
    writeAbout(out, book.about);
    html_WriteBook(out, book);
    html_Raw(out, "</main>\n");
    html_WriteViewWords(out);
    html_WriteNames(out, book.about.names.names);
    html_Raw(out, "<script>");
    html_Raw(out, kReportScript);
    html_Raw(out, "</script>\n</body>\n</html>\n");
    html_Flush(out);
    if (out.error == 0 && std::fflush(out.file) != 0) out.error = errno != 0 ? errno : EIO;
    error = out.error;
    delete page;
    return error == 0;
}

void html_Discard(HtmlPage* page) {
    delete page;
}
