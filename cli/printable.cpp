// printable.cpp - text as a terminal shows it, on every platform.
#include "cli/printable.h"

#include <cstdint>

namespace {

// The length of the valid UTF-8 character at `at` (of `left` bytes) and its
// code point, or 0 when the bytes there are no valid character.
std::size_t characterAt(const unsigned char* at, std::size_t left, std::uint32_t& code) {
    const unsigned char lead = at[0];
    std::size_t length = 0;
    std::uint32_t least = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07, least = 0x10000;
    else return 0;
    if (length > left) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((at[i] & 0xC0) != 0x80) return 0;
        code = code << 6 | (at[i] & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode's last are no characters.
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

void appendHex(std::string& text, unsigned char byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    text += "\\x";
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
}

}  // namespace

std::string cli_Printable(const std::string& text) {
    std::string shown;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t at = 0; at < text.size();) {
        std::uint32_t code = 0;
        const std::size_t length = characterAt(bytes + at, text.size() - at, code);
        if (length == 0) {
            appendHex(shown, bytes[at++]);
            continue;
        }
        if (code == '\n') shown += "\\n";
        else if (code == '\r') shown += "\\r";
        else if (code == '\t') shown += "\\t";
        else if (code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029)
            for (std::size_t i = 0; i < length; ++i) appendHex(shown, bytes[at + i]);
        else shown.append(text, at, length);
        at += length;
    }
    return shown;
}
