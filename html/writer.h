// writer.h - the page's bytes: a buffered file that remembers its first
// failure, and the escapes that keep any outside text inert, as HTML text,
// as an attribute, or inside a JSON block of the page.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

struct HtmlWriter {
    std::FILE* file;
    std::string buffer;  // bytes not yet handed to `file`
    int error;           // errno of the first failed write; 0 while none failed
};

// Appends `text` as it is (markup of the program's own).
void html_Raw(HtmlWriter& out, std::string_view text);
// Appends outside text as HTML text or an attribute's value: & < > " '
// escaped, and bytes that are not UTF-8 shown as U+FFFD.
void html_Text(HtmlWriter& out, std::string_view text);
// Appends `open`, `text` as html_Text does, and `close`: an element around outside text.
void html_Wrapped(HtmlWriter& out, std::string_view open, std::string_view text, std::string_view close);
// Appends outside text as a JSON string, quotes included, safe inside a
// <script> block: "<" written \u003c, so no "</script>" or "<!--" can end it.
void html_JsonString(HtmlWriter& out, std::string_view text);
// Appends an integer in decimal.
void html_Integer(HtmlWriter& out, std::int64_t value);
// Hands the buffer to the file once it holds `atLeast` bytes; false once a write failed.
bool html_Flush(HtmlWriter& out, std::size_t atLeast = 0);

// `text` with every byte sequence that is not UTF-8 replaced by U+FFFD.
std::string html_ValidUtf8(std::string_view text);
