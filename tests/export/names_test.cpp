// names_test.cpp - a players' names file: its encodings, its lines, the
// lines it skips with a warning, and the shown form of a named code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "export/names.h"
#include "fixtures.h"

using namespace std::string_literals;

namespace {

// One expected entry. The name is UTF-8 whatever the encoding of the bytes it was read from, so a
// CP932 case and a UTF-8 case expect the same string.
struct Named {
    NameKind kind;
    std::int32_t code;
    std::string name;
};

// The names may be listed in any order, since sorted() arranges them before the comparison. The
// warnings are compared as they stand, so they must be in the order the parser reports them, with
// lines counted from 1.
struct FileCase {
    const char* what;
    std::string bytes;
    NamesEncoding encoding;
    std::vector<Named> names;
    std::vector<std::pair<std::uint32_t, NamesProblem>> warnings;
};

// `text` `times` times over.
std::string repeated(const std::string& text, int times) {
    // Counts whole characters, not bytes: 32 times "𠮷" is 128 bytes and 32 times "あ" is 96. Zero
    // times gives an empty string.
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// 番付, 部屋, 横綱, 関脇 and 宮城野 in CP932, as Notepad saves them.
const std::string kSjisRank = "\x94\xd4\x95\x74", kSjisStable = "\x95\x94\x89\xae";
// Both second characters end in a byte of the ASCII range, 0x6a and 0x65. These bytes read as
// letters unless the decoder takes them together with the lead byte before them.
const std::string kSjisYokozuna = "\x89\xa1\x8d\x6a", kSjisSekiwake = "\x8a\xd6\x98\x65";
const std::string kSjisMiyagino = "\x8b\x7b\x8f\xe9\x96\xec";

const FileCase kFileCases[] = {
    {"UTF-8", "番付 3 = 関脇\n部屋 42 = 宮城野\n", kNamesUtf8, {{kNameRank, 3, "関脇"}, {kNameStable, 42, "宮城野"}}, {}},
    {"UTF-8 with a BOM", "\xEF\xBB\xBF番付 3 = 関脇\n", kNamesUtf8Bom, {{kNameRank, 3, "関脇"}}, {}},
    {"Shift-JIS, half-width katakana too",
     kSjisRank + " 3 = " + kSjisSekiwake + "\r\n" + kSjisStable + " 42 = " + kSjisMiyagino + "\r\n" + kSjisRank +
         " 4 = \xbe\xb7\xdc\xb9\r\n",
     kNamesCp932,
     {{kNameRank, 3, "関脇"}, {kNameStable, 42, "宮城野"}, {kNameRank, 4, "ｾｷﾜｹ"}},
     {}},
    {"Shift-JIS with a line not CP932, and a comment not CP932",
     kSjisRank + " 1 = " + kSjisYokozuna + "\n" + kSjisRank + " 2 = \x81\x20\n# \x81\n" + kSjisRank + " 3 = " +
         kSjisSekiwake + "\n",
     kNamesCp932,
     {{kNameRank, 1, "横綱"}, {kNameRank, 3, "関脇"}},
     {{2, kNamesNotDecodable}}},
    {"UTF-8 with a BOM and lines not UTF-8: CP932, overlong, surrogate, past U+10FFFF, cut, a C0 lead",
     "\xEF\xBB\xBF番付 1 = 横綱\n番付 2 = " + kSjisSekiwake + "\n番付 3 = \xE0\x80\xAF\n番付 4 = \xED\xA0\x80\n" +
         "番付 5 = \xF4\x90\x80\x80\n番付 6 = \xE9\x96\n番付 7 = 関脇\n番付 8 = \xC0\xAF\n",
     kNamesUtf8Bom,
     {{kNameRank, 1, "横綱"}, {kNameRank, 7, "関脇"}},
     {{2, kNamesNotDecodable},
      {3, kNamesNotDecodable},
      {4, kNamesNotDecodable},
      {5, kNamesNotDecodable},
      {6, kNamesNotDecodable},
      {8, kNamesNotDecodable}}},
    {"CRLF, CR and LF line ends, each one line",
     "番付 1 = 横綱\r\n\r\n番付 2 = 大関\r番付 x = 関脇\n番付 4 = 小結",
     kNamesUtf8,
     {{kNameRank, 1, "横綱"}, {kNameRank, 2, "大関"}, {kNameRank, 4, "小結"}},
     {{4, kNamesBadNumber}}},
    {"comments and blank lines",
     "# 番付の名前\n\n \t　\n番付 3 = 関脇 # 三役\n＃ 全角の＃も\n部屋 42 = 宮城野＃ 一門\n#番付 4 = 小結\n",
     kNamesUtf8,
     {{kNameRank, 3, "関脇"}, {kNameStable, 42, "宮城野"}},
     {}},
    {"full-width spaces, digits, signs and equals, or no spaces",
     "　番付　３　＝　関脇　\n部屋\t４２=宮城野\n番付-1=幕下\n番付 －２ ＝ 三段目\n番付 +5 = 前頭\n番付 ００７ = 十両\n",
     kNamesUtf8,
     {{kNameRank, 3, "関脇"},
      {kNameStable, 42, "宮城野"},
      {kNameRank, -1, "幕下"},
      {kNameRank, -2, "三段目"},
      {kNameRank, 5, "前頭"},
      {kNameRank, 7, "十両"}},
     {}},
    {"the codes' ends and a 32-character name",
     "番付 127 = 上\n番付 -128 = 下\n部屋 0 = " + repeated("あ", 32) + "\n部屋 1 = " + repeated("𠮷", 32) + "\n",
     kNamesUtf8,
     {{kNameRank, 127, "上"},
      {kNameRank, -128, "下"},
      {kNameStable, 0, repeated("あ", 32)},
      {kNameStable, 1, repeated("𠮷", 32)}},
     {}},
    {"a later name for a code: the first stays, the same name again is no news",
     "番付 3 = 関脇\n番付 3 = 小結\n部屋 3 = 宮城野\n番付 3 = 関脇\n",
     kNamesUtf8,
     {{kNameRank, 3, "関脇"}, {kNameStable, 3, "宮城野"}},
     {{2, kNamesDuplicate}}},
    {"a name may hold \"=\" and inner spaces", "部屋 5 = 北の 湖=2\n", kNamesUtf8, {{kNameStable, 5, "北の 湖=2"}}, {}},
    {"an empty file", "", kNamesUtf8, {}, {}},
    {"a BOM alone", "\xEF\xBB\xBF", kNamesUtf8Bom, {}, {}},
};

// The names read, kind by kind, lowest code first.
std::vector<std::tuple<NameKind, std::int32_t, std::string>> namesOf(const Names& names) {
    // Nothing is sorted here: the order within a kind is the one in which codes[kind] iterates. A
    // new kind must be added to this loop, or its names would go uncompared.
    std::vector<std::tuple<NameKind, std::int32_t, std::string>> list;
    for (NameKind kind : {kNameRank, kNameStable})
        for (const auto& [code, name] : names.codes[kind]) list.emplace_back(kind, code, name);
    return list;
}

// A case's names in the order namesOf lists them.
std::vector<std::tuple<NameKind, std::int32_t, std::string>> sorted(const std::vector<Named>& names) {
    std::vector<std::tuple<NameKind, std::int32_t, std::string>> list;
    for (const Named& named : names) list.emplace_back(named.kind, named.code, named.name);
    // Tuples compare by kind, then code, then name. This matches namesOf only while kNameRank has
    // a lower value than kNameStable.
    std::sort(list.begin(), list.end());
    return list;
}

// The warnings as (line, problem) pairs.
std::vector<std::pair<std::uint32_t, NamesProblem>> warningsOf(const NamesFile& file) {
    std::vector<std::pair<std::uint32_t, NamesProblem>> list;
    for (const NamesWarning& warning : file.warnings) list.emplace_back(warning.line, warning.problem);
    return list;
}

TEST(NamesFile, ReadsEachEncodingAndLine) {
    for (const FileCase& c : kFileCases) {
        SCOPED_TRACE(c.what);
        const NamesFile file = names_Parse(c.bytes);
        EXPECT_EQ(file.status, kNamesFileRead);
        EXPECT_EQ(file.encoding, c.encoding);
        // Whole lists are compared, so a name that should have been skipped fails the case just as
        // a lost one does.
        EXPECT_EQ(namesOf(file.names), sorted(c.names));
        EXPECT_EQ(warningsOf(file), c.warnings);
    }
}

// The line is a std::string, not a C string, because one case holds a NUL in its middle.
struct BadLineCase {
    const char* what;
    std::string line;
    NamesProblem problem;
};

// The NUL case needs its s suffix: without it the literal would end at the NUL and leave "番付 3 =
// 関", a good line. The two length cases show that characters are counted: 33 times "あ" is too long
// at 99 bytes, while kFileCases accepts 32 times "𠮷" at 128 bytes.
const BadLineCase kBadLines[] = {
    {"no equals sign", "番付 3 関脇", kNamesNoEquals},
    {"an unknown kind", "力士 3 = 関脇", kNamesUnknownKind},
    {"no kind", "= 関脇", kNamesUnknownKind},
    {"a kanji number", "番付 三 = 関脇", kNamesBadNumber},
    {"two numbers", "番付 3 4 = 関脇", kNamesBadNumber},
    {"a sign alone", "番付 - = 関脇", kNamesBadNumber},
    {"one past the highest code", "番付 128 = 関脇", kNamesCodeOutOfRange},
    {"one below the lowest code", "部屋 -129 = 宮城野", kNamesCodeOutOfRange},
    {"a huge number", "番付 99999999999999999999999999 = 関脇", kNamesCodeOutOfRange},
    {"a huge negative number", "部屋 －９９９９９９９９９９９９９９９９９９９９ = 宮城野", kNamesCodeOutOfRange},
    {"nothing after equals", "番付 3 = ", kNamesEmptyName},
    {"a full-width space after equals", "番付 3 =　", kNamesEmptyName},
    {"a 33-character name", "部屋 3 = " + repeated("あ", 33), kNamesNameTooLong},
    {"a 33-character name of 4-byte characters", "部屋 3 = " + repeated("𠮷", 33), kNamesNameTooLong},
    {"a C0 control", "番付 3 = 関\x01脇", kNamesControlCharacter},
    {"a NUL", "番付 3 = 関\0脇"s, kNamesControlCharacter},
    {"a tab inside the name", "番付 3 = 関\t脇", kNamesControlCharacter},
    {"DEL", "番付 3 = 関\x7F脇", kNamesControlCharacter},
    {"a C1 control (U+0085)", "番付 3 = 関\xC2\x85脇", kNamesControlCharacter},
    {"a right-to-left override (U+202E)", "番付 3 = 関\xE2\x80\xAE脇", kNamesControlCharacter},
    {"a line separator (U+2028)", "番付 3 = 関\xE2\x80\xA8脇", kNamesControlCharacter},
    {"a first strong isolate (U+2068)", "番付 3 = 関\xE2\x81\xA8脇", kNamesControlCharacter},
};

// A bad line between two good ones: one warning on its line, both others kept.
TEST(NamesFile, SkipsABadLineWithOneWarningAndKeepsTheRest) {
    for (const BadLineCase& c : kBadLines) {
        SCOPED_TRACE(c.what);
        // The good lines show that numbering and reading go on past the bad one. Were U+0085 or
        // U+2028 taken for a line end, "関" would be kept as the name of rank 3 and the comparison
        // of names would fail.
        const NamesFile file = names_Parse("番付 1 = 横綱\r\n" + c.line + "\r\n部屋 2 = 宮城野\r\n");
        // The parentheses around the vector are needed: the preprocessor would otherwise split the
        // macro's arguments at the commas inside the braces.
        EXPECT_EQ(warningsOf(file), (std::vector<std::pair<std::uint32_t, NamesProblem>>{{2, c.problem}}));
        EXPECT_EQ(namesOf(file.names),
                  sorted({{kNameRank, 1, "横綱"}, {kNameStable, 2, "宮城野"}}));
    }
}

TEST(NamesFile, ShowsANamedCodeAfterItsNameAndAnOtherCodeAlone) {
    const NamesFile file = names_Parse("番付 3 = 関脇\n部屋 -4 = 宮城野\n");
    EXPECT_EQ(names_Shown(file.names, kNameRank, 3), "関脇（3）");
    EXPECT_EQ(names_Shown(file.names, kNameStable, -4), "宮城野（-4）");
    // Stable 3 and rank -4 each have a named twin in the other kind, so a lookup that mixed the
    // kinds would show a name here.
    EXPECT_EQ(names_Shown(file.names, kNameStable, 3), "3");
    EXPECT_EQ(names_Shown(file.names, kNameRank, -4), "-4");
    EXPECT_EQ(names_Find(file.names, kNameRank, 4), nullptr);
}

// A file on disk: read whole up to the size limit, not read past it, and a
// path that is no file or no regular file is said so, with the reason.
TEST(NamesFile, ReadsAFileOfAtMostTheLimitFromDisk) {
    auto game = fixture_EnterGame();
    const std::string line = kSjisRank + " 3 = " + kSjisSekiwake + "\r\n";
    // The last line takes 15 bytes (4 + 5 + 4 + 2), so the comment fills the limit less 15. The
    // only bytes that are not ASCII lie in that last line, so both the encoding and the name come
    // out right only if the file is read to its end.
    std::string comment(kNamesMaxFileSize - line.size(), 'x');
    comment.front() = '#';
    comment.back() = '\n';
    const std::string atLimit = comment + line;
    fixture_WriteFile("names.txt", Bytes(atLimit.begin(), atLimit.end()));
    ASSERT_EQ(std::filesystem::file_size("names.txt"), kNamesMaxFileSize);
    NamesFile file = names_ReadFile("names.txt");
    EXPECT_EQ(file.status, kNamesFileRead);
    EXPECT_EQ(file.encoding, kNamesCp932);
    EXPECT_EQ(names_Shown(file.names, kNameRank, 3), "関脇（3）");

    // One blank line more makes the file a single byte too large and leaves it otherwise valid, so
    // only its size can be the reason for refusing it.
    std::string overLimit = atLimit;
    overLimit.insert(overLimit.begin(), '\n');
    fixture_WriteFile("names.txt", Bytes(overLimit.begin(), overLimit.end()));
    file = names_ReadFile("names.txt");
    EXPECT_EQ(file.status, kNamesFileTooLarge);
    EXPECT_TRUE(file.names.codes[kNameRank].empty());

    file = names_ReadFile("missing.txt");
    EXPECT_EQ(file.status, kNamesFileCannotOpen);
    EXPECT_EQ(file.error, ENOENT);

    // Taken before the loop and compared after it, so that a descriptor left open by any refused
    // kind shows up.
    const int openBefore = fixture_OpenFileCount();
    for (SpecialFile kind : {kSpecialFolder, kSpecialPipe, kSpecialDevice}) {
        SCOPED_TRACE(fixture_SpecialName(kind));
        fixture_ReplaceWithSpecial("names.txt", kind);
        file = names_ReadFile("names.txt");
        EXPECT_EQ(file.status, kNamesFileCannotOpen);
        // Only some reason is required, as the kinds need not fail with the same error number.
        EXPECT_NE(file.error, 0);
    }
    EXPECT_EQ(fixture_OpenFileCount(), openBefore);
}

}  // namespace
