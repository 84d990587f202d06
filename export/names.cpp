// names.cpp - reading a players' names file, line by line, into names that
// are safe to show anywhere, and the shown form of a named code.
#include "export/names.h"

#include <algorithm>
#include <cerrno>

#include "export/files.h"
#include "export/text.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // U+3000, the full-width space
constexpr std::string_view kFullWidthNumberSign = "\xEF\xBC\x83";  // ＃
constexpr std::string_view kFullWidthEquals = "\xEF\xBC\x9D";      // ＝
// Signs a code may start with: - + － ＋ and the minus sign U+2212.
constexpr std::string_view kMinusSigns[] = {"-", "\xEF\xBC\x8D", "\xE2\x88\x92"};
constexpr std::string_view kPlusSigns[] = {"+", "\xEF\xBC\x8B"};

// The length of the valid UTF-8 sequence at `at`, or 0 where there is none:
// overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
std::size_t sequenceAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const auto trail = [&](std::size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
        return at + i < text.size() && byte(i) >= low && byte(i) <= high;
    };
    const unsigned lead = byte(0);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return trail(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        return trail(1, low, high) && trail(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        return trail(1, low, high) && trail(2) && trail(3) ? 4 : 0;
    }
    return 0;
}

// Whether `text` is valid UTF-8 from end to end.
bool isUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceAt(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

// The code point of the valid UTF-8 sequence of `length` bytes at `at`.
char32_t codePointAt(std::string_view text, std::size_t at, std::size_t length) {
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[at + i])); };
    if (length == 1) return byte(0);
    char32_t c = byte(0) & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (byte(i) & 0x3Fu);
    return c;
}

// Characters no name may hold: C0, DEL and C1 controls, the line and
// paragraph separators (a line break where the file had none), and the
// bidirectional marks, embeddings, overrides and isolates, which would
// reorder the text shown after the name.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x061C || c == 0x200E ||
           c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The bytes of the space at the start of `text` (" ", a tab or U+3000); 0 for none.
std::size_t leadingSpace(std::string_view text) {
    if (text.starts_with(' ') || text.starts_with('\t')) return 1;
    return text.starts_with(kIdeographicSpace) ? kIdeographicSpace.size() : 0;
}

// `text` without the spaces around it.
std::string_view trimmed(std::string_view text) {
    while (const std::size_t space = leadingSpace(text)) text.remove_prefix(space);
    for (;;) {
        if (text.ends_with(' ') || text.ends_with('\t')) {
            text.remove_suffix(1);
        } else if (text.ends_with(kIdeographicSpace)) {
            text.remove_suffix(kIdeographicSpace.size());
        } else {
            return text;
        }
    }
}

// Takes one of `prefixes` off the start of `text`; false when none starts it.
template <std::size_t N>
bool takePrefix(std::string_view& text, const std::string_view (&prefixes)[N]) {
    for (std::string_view prefix : prefixes) {
        if (text.starts_with(prefix)) {
            text.remove_prefix(prefix.size());
            return true;
        }
    }
    return false;
}

// The code after a line's kind word: a sign, then decimal digits, ASCII or
// full-width, and nothing else. Digits past any code's size only keep the
// number out of range, so no count of them can overflow it.
bool parseCode(std::string_view text, std::int32_t& code, NamesProblem& problem) {
    const bool negative = takePrefix(text, kMinusSigns);
    if (!negative) takePrefix(text, kPlusSigns);
    constexpr std::int32_t kBeyond = 1000;  // past every code, either sign
    std::int32_t value = 0;
    std::size_t digits = 0;
    while (!text.empty()) {
        int digit = -1;
        if (text[0] >= '0' && text[0] <= '9') {
            digit = text[0] - '0';
            text.remove_prefix(1);
        } else if (text.size() >= 3 && text.starts_with("\xEF\xBC") && static_cast<unsigned char>(text[2]) >= 0x90 &&
                   static_cast<unsigned char>(text[2]) <= 0x99) {  // ０ to ９, U+FF10 to U+FF19
            digit = static_cast<unsigned char>(text[2]) - 0x90;
            text.remove_prefix(3);
        } else {
            problem = kNamesBadNumber;
            return false;
        }
        value = std::min(value * 10 + digit, kBeyond);
        ++digits;
    }
    if (digits == 0) {
        problem = kNamesBadNumber;
        return false;
    }
    code = negative ? -value : value;
    if (code < kNameCodeMin || code > kNameCodeMax) {
        problem = kNamesCodeOutOfRange;
        return false;
    }
    return true;
}

// Whether `name` may be kept: none of its characters a control, and at
// most kNameMaxLength of them. `name` is valid UTF-8.
bool checkName(std::string_view name, NamesProblem& problem) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < name.size(); ++count) {
        const std::size_t length = sequenceAt(name, at);
        if (isControl(codePointAt(name, at, length))) {
            problem = kNamesControlCharacter;
            return false;
        }
        at += length;
    }
    if (count > kNameMaxLength) {
        problem = kNamesNameTooLong;
        return false;
    }
    return true;
}

// Reads one decoded line (UTF-8, its comment cut off): nothing, a name, or
// the problem that skips it.
bool readText(std::string_view line, NamesFile& file, NamesProblem& problem) {
    line = trimmed(line.substr(0, line.find(kFullWidthNumberSign)));
    if (line.empty()) return true;
    const std::size_t equals = std::min(line.find('='), line.find(kFullWidthEquals));
    if (equals == std::string_view::npos) {
        problem = kNamesNoEquals;
        return false;
    }
    std::string_view key = trimmed(line.substr(0, equals));
    const std::string_view name =
        trimmed(line.substr(equals + (line[equals] == '=' ? 1 : kFullWidthEquals.size())));
    std::size_t kind = 0;
    while (kind < kNameKinds && !key.starts_with(kNameKindWords[kind])) ++kind;
    if (kind == kNameKinds) {
        problem = kNamesUnknownKind;
        return false;
    }
    key.remove_prefix(std::string_view(kNameKindWords[kind]).size());
    std::int32_t code = 0;
    if (!parseCode(trimmed(key), code, problem)) return false;
    if (name.empty()) {
        problem = kNamesEmptyName;
        return false;
    }
    if (!checkName(name, problem)) return false;
    const auto [given, added] = file.names.codes[kind].emplace(code, std::string(name));
    if (!added && given->second != name) {
        problem = kNamesDuplicate;  // the first name stays; the same name again is no news
        return false;
    }
    return true;
}

// Reads one line of the file as it lies on disk, its line end taken off.
// Its comment is cut off before it is decoded: "#" is never part of a
// longer character in UTF-8 or CP932, and a comment need not be decodable.
void readLine(std::string_view raw, std::uint32_t number, NamesFile& file) {
    raw = raw.substr(0, raw.find('#'));
    std::string decoded;
    NamesProblem problem = kNamesNotDecodable;
    bool decodable = false;
    if (file.encoding == kNamesCp932) {
        decodable = text_Cp932ToUtf8(raw, decoded);
    } else if (isUtf8(raw)) {
        decodable = true;
        decoded.assign(raw);
    }
    if (!decodable || !readText(decoded, file, problem)) file.warnings.push_back({number, problem});
}

}  // namespace

NamesFile names_Parse(std::string_view bytes) {
    NamesFile file;
    const bool bom = bytes.starts_with(kBom);
    if (bom) bytes.remove_prefix(kBom.size());
    file.encoding = bom ? kNamesUtf8Bom : isUtf8(bytes) ? kNamesUtf8 : kNamesCp932;
    // CR and LF are never part of a longer character in either encoding.
    std::uint32_t number = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n", at), bytes.size());
        readLine(bytes.substr(at, end - at), ++number, file);
        at = end + (bytes.substr(end).starts_with("\r\n") ? 2 : 1);
    }
    return file;
}

NamesFile names_ReadFile(const std::string& path) {
    NamesFile file;
    InputFile input;
    if (!files_OpenInput(path, input)) {
        file.status = kNamesFileCannotOpen;
        file.error = errno;
        return file;
    }
    if (input.size > kNamesMaxFileSize) {
        files_CloseInput(input);
        file.status = kNamesFileTooLarge;
        return file;
    }
    std::string bytes(static_cast<std::size_t>(input.size), '\0');
    const std::int64_t got = files_ReadAt(input, 0, reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    const int error = errno;
    files_CloseInput(input);
    if (got < 0) {
        file.status = kNamesFileCannotRead;
        file.error = error;
        return file;
    }
    bytes.resize(static_cast<std::size_t>(got));  // a file cut since it was opened
    return names_Parse(bytes);
}

const std::string* names_Find(const Names& names, NameKind kind, std::int32_t code) {
    const std::map<std::int32_t, std::string>& codes = names.codes[kind];
    const auto found = codes.find(code);
    return found != codes.end() ? &found->second : nullptr;
}

std::string names_Shown(const Names& names, NameKind kind, std::int32_t code) {
    const std::string* name = names_Find(names, kind, code);
    return name != nullptr ? *name + "（" + std::to_string(code) + "）" : std::to_string(code);
}
