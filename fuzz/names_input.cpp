// names_input.cpp - a fuzzer input as a players' names file. The file is
// written to disk and read back as the command reads it; beside the
// sanitizers, every run checks what the reader promises whatever the bytes:
// each name valid UTF-8 of 1 to 32 code points with no control character,
// no space around it and no comment in it, each code in range, at most one
// warning a line in line order, the file's encoding told right, the shown
// form, the same answer from the bytes in memory, and that every name read,
// written out again as a names line, reads back as itself with no warning.
#include "fuzz/names_input.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "export/names.h"

namespace {

// Reports a broken promise and aborts, which makes libFuzzer keep the input.
[[noreturn]] void fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "export_fuzzer: names file: %s\n  %.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

void check(bool ok, const char* what, std::string_view detail = {}) {
    if (!ok) fail(what, detail);
}

// The code points of `text`, or false when it is no UTF-8: every sequence
// decoded in full, then held to the shortest form and Unicode's range.
bool decodeUtf8(std::string_view text, std::vector<char32_t>& points) {
    points.clear();
    for (std::size_t at = 0; at < text.size();) {
        const unsigned lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : lead >> 3 == 30 ? 4 : 0;
        if (length == 0 || at + length > text.size()) return false;
        char32_t c = length == 1 ? lead : lead & (0xFFu >> (length + 1));
        for (std::size_t i = 1; i < length; ++i) {
            const unsigned next = static_cast<unsigned char>(text[at + i]);
            if (next >> 6 != 2) return false;
            c = c << 6 | (next & 0x3Fu);
        }
        constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kShortest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        points.push_back(c);
        at += length;
    }
    return true;
}

// Characters a name may not hold: controls, line breaks, bidirectional controls.
bool forbidden(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x061C || c == 0x200E ||
           c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// One name as read: every promise the reader makes about a name.
void checkName(const std::string& name) {
    std::vector<char32_t> points;
    check(decodeUtf8(name, points), "a name is no UTF-8", name);
    check(!points.empty() && points.size() <= kNameMaxLength, "a name empty or over 32 characters", name);
    check(!isSpace(points.front()) && !isSpace(points.back()), "a name with a space around it", name);
    for (char32_t c : points) {
        check(!forbidden(c), "a name holding a control character", name);
        check(c != '#' && c != 0xFF03, "a name holding a comment", name);
    }
}

// The lines of `bytes`, as many as its line ends make (a last line without one counted).
std::uint32_t lineCount(std::string_view bytes) {
    std::uint32_t lines = 0;
    for (std::size_t at = 0; at < bytes.size(); ++lines) {
        const std::size_t end = bytes.find_first_of("\r\n", at);
        if (end == std::string_view::npos) return lines + 1;
        at = end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    return lines;
}

bool sameNames(const Names& a, const Names& b) {
    for (std::size_t kind = 0; kind < kNameKinds; ++kind)
        if (a.codes[kind] != b.codes[kind]) return false;
    return true;
}

bool sameWarnings(const NamesFile& a, const NamesFile& b) {
    if (a.warnings.size() != b.warnings.size()) return false;
    for (std::size_t i = 0; i < a.warnings.size(); ++i)
        if (a.warnings[i].line != b.warnings[i].line || a.warnings[i].problem != b.warnings[i].problem) return false;
    return true;
}

// Writes `bytes` to `path`.
void writeFile(const std::string& path, std::string_view bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    check(out != nullptr, "cannot create the names file", path);
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    check(std::fclose(out) == 0 && written, "cannot write the names file", path);
}

}  // namespace

void fuzz_NamesFile(const std::uint8_t* data, std::size_t size, const std::filesystem::path& folder) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = (folder / "velkart736-names.txt").string();
    writeFile(path, bytes);
    const NamesFile file = names_ReadFile(path);
    if (size > kNamesMaxFileSize) {
        check(file.status == kNamesFileTooLarge, "a names file over the limit was read");
        return;
    }
    check(file.status == kNamesFileRead, "a names file on disk was not read", path);

    const NamesFile inMemory = names_Parse(bytes);
    check(inMemory.encoding == file.encoding && sameNames(inMemory.names, file.names) && sameWarnings(inMemory, file),
          "the names file read otherwise from disk than from memory");

    std::vector<char32_t> points;
    const bool bom = bytes.starts_with("\xEF\xBB\xBF");
    const NamesEncoding encoding =
        bom ? kNamesUtf8Bom : decodeUtf8(bytes, points) ? kNamesUtf8 : kNamesCp932;
    check(file.encoding == encoding, "the names file's encoding told wrong");

    const std::uint32_t lines = lineCount(bytes.substr(bom ? 3 : 0));
    std::uint32_t lastLine = 0;
    for (const NamesWarning& warning : file.warnings) {
        check(warning.line > lastLine && warning.line <= lines, "a warning out of line order or past the last line");
        check(warning.problem >= kNamesNotDecodable && warning.problem <= kNamesDuplicate, "a warning of no problem");
        lastLine = warning.line;
    }

    // Each name, and the same names written out as lines of a UTF-8 file.
    std::string rewritten;
    std::size_t named = 0;
    for (std::size_t kind = 0; kind < kNameKinds; ++kind) {
        for (const auto& [code, name] : file.names.codes[kind]) {
            check(code >= kNameCodeMin && code <= kNameCodeMax, "a code out of range", name);
            checkName(name);
            const NameKind nameKind = static_cast<NameKind>(kind);
            check(names_Shown(file.names, nameKind, code) == name + "（" + std::to_string(code) + "）",
                  "a named code shown otherwise", name);
            rewritten += std::string(kNameKindWords[kind]) + " " + std::to_string(code) + " = " + name + "\n";
            ++named;
        }
    }
    check(named + file.warnings.size() <= lines, "more names and warnings than lines");
    check(names_Shown(file.names, kNameRank, kNameCodeMax + 1) == std::to_string(kNameCodeMax + 1),
          "a code no name can have shown with one");
    const NamesFile again = names_Parse(rewritten);
    check(sameNames(again.names, file.names) && again.warnings.empty(), "the names read do not read back as themselves",
          rewritten);
}
