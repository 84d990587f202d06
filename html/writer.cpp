// writer.cpp - the page's bytes and escapes.
#include "html/writer.h"

#include <cerrno>
#include <charconv>

namespace {

// The length of the UTF-8 sequence at the start of `text`, or 0 when it is
// none (a stray byte, an overlong form, a surrogate, past U+10FFFF, cut short).
std::size_t sequenceLength(std::string_view text) {
    // Needs a non-empty `text`, since the lead byte is read before any size check; walkUtf8 calls
    // it only while bytes remain.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // Only the second byte's range depends on the lead. ED A0 80 would decode to U+D800, a
    // surrogate, so ED caps that byte at 0x9F and A0 is refused.
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    // C0 and C1 match no branch and end in 0: they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead == 0xE0) length = 3, low = 0xA0;
    else if (lead == 0xED) length = 3, high = 0x9F;
    else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
    else if (lead == 0xF0) length = 4, low = 0x90;
    else if (lead == 0xF4) length = 4, high = 0x8F;
    else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
    else return 0;
    // The size test comes first, so the byte reads after it stay inside `text`.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

// Calls `plain` with each run of valid UTF-8 and `replace` for each byte that is not.
template <typename Plain, typename Replace>
void walkUtf8(std::string_view text, Plain plain, Replace replace) {
    while (!text.empty()) {
        const std::size_t length = sequenceLength(text);
        if (length == 0) {
            // Drops a single byte, then tries again at the next one: a cut-short E2 82 gives two
            // replacements, and a valid character after a bad byte is kept.
            replace();
            text.remove_prefix(1);
        } else {
            // Hands over one character per call, which lets the callbacks decide by its first byte
            // alone.
            plain(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

void html_Raw(HtmlWriter& out, std::string_view text) {
    out.buffer.append(text);
}

void html_Text(HtmlWriter& out, std::string_view text) {
    walkUtf8(
        text,
        [&](std::string_view character) {
            switch (character[0]) {
                case '&': out.buffer += "&amp;"; break;
                case '<': out.buffer += "&lt;"; break;
                case '>': out.buffer += "&gt;"; break;
                case '"': out.buffer += "&quot;"; break;
                case '\'': out.buffer += "&#39;"; break;
                default: out.buffer.append(character);
            }
        },
        [&] { out.buffer.append(kReplacement); });
}

void html_Wrapped(HtmlWriter& out, std::string_view open, std::string_view text, std::string_view close) {
    // `open` and `close` go out unescaped, so outside text belongs only in `text`.
    html_Raw(out, open);
    html_Text(out, text);
    html_Raw(out, close);
}

void html_JsonString(HtmlWriter& out, std::string_view text) {
    out.buffer += '"';
    walkUtf8(
        text,
        [&](std::string_view character) {
            const unsigned char c = static_cast<unsigned char>(character[0]);
            if (c == '"' || c == '\\') {
                out.buffer += '\\';
                out.buffer += static_cast<char>(c);
            } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
                static constexpr char kHex[] = "0123456789abcdef";
                // Two hex digits are enough, as each character escaped here is ASCII: "<" is 0x3C,
                // giving 3 and c.
                out.buffer += "\\u00";
                out.buffer += kHex[c >> 4];
                out.buffer += kHex[c & 15];
            } else {
                out.buffer.append(character);
            }
        },
        [&] { out.buffer.append(kReplacement); });
    out.buffer += '"';
}

void html_Integer(HtmlWriter& out, std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.buffer.append(digits, end);
}

bool html_Flush(HtmlWriter& out, std::size_t atLeast) {
    // Too little to write still reports an earlier failure.
    if (out.buffer.size() < atLeast || out.buffer.empty()) return out.error == 0;
    if (out.error == 0) {
        // Cleared so that a stale errno is not recorded as this write's reason; a short write that
        // sets none counts as EIO.
        errno = 0;
        if (std::fwrite(out.buffer.data(), 1, out.buffer.size(), out.file) != out.buffer.size())
            out.error = errno != 0 ? errno : EIO;
    }
    // Emptied after a failure too: later output is discarded rather than piling up in memory.
    out.buffer.clear();
    return out.error == 0;
}

std::string html_ValidUtf8(std::string_view text) {
    std::string valid;
    // Nothing is escaped here, and the result may outgrow `text`: each bad byte becomes three.
    walkUtf8(text, [&](std::string_view character) { valid.append(character); }, [&] { valid.append(kReplacement); });
    return valid;
}
