// text_posix.cpp - CP932 text into UTF-8 with iconv, as glibc converts it.
#include "export/text.h"

#include <iconv.h>

#include <cstddef>
#include <utility>

// One conversion descriptor per call: a names file is read once per run, and
// a descriptor of our own keeps no state between calls or threads.
bool text_Cp932ToUtf8(std::string_view bytes, std::string& utf8) {
    utf8.clear();
    if (bytes.empty()) return true;
    const iconv_t converter = iconv_open("UTF-8", "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    // A CP932 character of one or two bytes is at most three bytes of UTF-8
    // (a one-byte half-width katakana is three).
    std::string out(3 * bytes.size(), '\0');
    // iconv takes its input as char** but only reads it.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* at = out.data();
    std::size_t outLeft = out.size();
    const std::size_t converted = iconv(converter, &in, &inLeft, &at, &outLeft);
    iconv_close(converter);
    if (converted == static_cast<std::size_t>(-1) || inLeft != 0) return false;
    out.resize(out.size() - outLeft);
    utf8 = std::move(out);
    return true;
}
