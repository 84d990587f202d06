// names.h - the players' own names for 番付 codes and 部屋IDs, read from a
// names file, and the form a code is shown in once it has one: 関脇（3）.
//
// A names file has one name a line, "番付 3 = 関脇" or "部屋 42 = 宮城野".
// "#" (or "＃") starts a comment that runs to the end of its line; blank
// lines are ignored. Spaces around the kind, the code, "=" and the name may
// be ASCII spaces, tabs or full-width spaces (U+3000), or none; the code's
// digits and its sign may be full-width ("３", "－"), and "=" may be "＝".
// Lines end in LF, CRLF or CR. The file is UTF-8, with or without a BOM, or
// Shift-JIS (code page 932) as Notepad saves it: a file with a UTF-8 BOM or
// whose bytes are all valid UTF-8 is UTF-8, any other is CP932.
//
// A names file is text from outside, often shared between players, so a
// name is only ever data: the reader guarantees each is valid UTF-8, at most
// kNameMaxLength code points, with no control character (C0, DEL, C1, the
// line and paragraph separators, and the bidirectional controls that would
// reorder the text around it). A line that cannot be read is skipped with
// one warning naming its line; so is a later line giving a code that already
// has a name another name: the first name stays. Nothing in the file stops
// an export or touches a CSV.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

enum NameKind {
    kNameRank,    // a 番付 code
    kNameStable,  // a 部屋ID
};
constexpr std::size_t kNameKinds = 2;
// The word that starts a line of each kind, in NameKind's order.
constexpr const char* kNameKindWords[kNameKinds] = {"番付", "部屋"};

// The codes a name can be given to: those the 番付 and 部屋ID columns hold,
// signed 8-bit fields of the save data.
constexpr std::int32_t kNameCodeMin = -128, kNameCodeMax = 127;
// The longest name, in code points.
constexpr std::size_t kNameMaxLength = 32;
// The largest names file read; a larger one is not read at all, so that a
// wrong file cannot fill the memory.
constexpr std::uint64_t kNamesMaxFileSize = 1024 * 1024;

// Why a line was skipped.
enum NamesProblem {
    kNamesNotDecodable,      // not UTF-8 in a UTF-8 file, not CP932 in a CP932 one
    kNamesNoEquals,          // no "=" (or "＝")
    kNamesUnknownKind,       // starts with neither 番付 nor 部屋
    kNamesBadNumber,         // the code is no decimal number
    kNamesCodeOutOfRange,    // a number outside kNameCodeMin to kNameCodeMax
    kNamesEmptyName,         // nothing after "="
    kNamesNameTooLong,       // more than kNameMaxLength code points
    kNamesControlCharacter,  // a control character in the name
    kNamesDuplicate,         // the code has another name on an earlier line
};

struct NamesWarning {
    std::uint32_t line;  // 1 for the file's first line
    NamesProblem problem;
};

enum NamesEncoding { kNamesUtf8, kNamesUtf8Bom, kNamesCp932 };

// The names given, by code, for each kind (indexed by NameKind).
struct Names {
    std::map<std::int32_t, std::string> codes[kNameKinds];
};

enum NamesFileStatus {
    kNamesFileRead,        // read; its lines gave `names` and `warnings`
    kNamesFileCannotOpen,  // missing, not a regular file, or not open to us: `error`
    kNamesFileTooLarge,    // over kNamesMaxFileSize: not read
    kNamesFileCannotRead,  // opened but a read failed: `error`
};

struct NamesFile {
    NamesFileStatus status = kNamesFileRead;
    int error = 0;  // errno when the file could not be opened or read
    NamesEncoding encoding = kNamesUtf8;
    Names names;
    std::vector<NamesWarning> warnings;  // in line order, at most one a line
};

// Reads the names file's bytes.
NamesFile names_Parse(std::string_view bytes);
// Reads the names file at `path` (UTF-8), a regular file of at most
// kNamesMaxFileSize bytes.
NamesFile names_ReadFile(const std::string& path);

// The name given to `code`, or null.
const std::string* names_Find(const Names& names, NameKind kind, std::int32_t code);
// `code` as the page and the workbook show it: "関脇（3）" with a name,
// "3" without.
std::string names_Shown(const Names& names, NameKind kind, std::int32_t code);
