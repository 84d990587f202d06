// i18n_test.cpp - the parts of i18n/ that take no locale: placing arguments
// into a message, a catalog's plural formula, and a .mo catalog read in
// place (Windows' look-up, run here on catalogs the tests write).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "i18n/i18n.h"
#include "i18n/mo_file.h"
#include "i18n/plural.h"

namespace {

TEST(I18nFormat, PlacesArgumentsAndKeepsOtherPercents) {
    const struct {
        const char* format;
        std::initializer_list<std::string> args;
        const char* expected;
    } cases[] = {
        {"%s: %s", {"a", "b"}, "a: b"},
        {"%2$s に %1$s 行", {"5", "out.csv"}, "out.csv に 5 行"},
        {"%1$s and %1$s", {"x"}, "x and x"},
        {"100%% of %s", {"rows"}, "100% of rows"},
        {"%%s", {"x"}, "%s"},
        {"50% off, %s", {"x"}, "50% off, x"},    // a stray % stays
        {"%d and %s", {"x"}, "%d and x"},        // so does a printf directive
        {"%0$s, %2$d", {"x", "y"}, "%0$s, %2$d"}, // and a position that is none of ours
        {"ends in %", {}, "ends in %"},
        {"%s and %s", {"a"}, "a and "},          // a missing argument gives nothing
        {"%3$s|%1$s", {"a"}, "|a"},
        {"%s", {"%1$s %s %%"}, "%1$s %s %%"},   // an argument is never read as a format
    };
    for (const auto& c : cases) EXPECT_EQ(i18n_Format(c.format, c.args), c.expected) << c.format;
}

TEST(I18nPlural, PicksTheFormTheFormulaNames) {
    const char* const kRussian =
        "Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
        "n%100>=20) ? 1 : 2);\n";
    const char* const kArabic =
        "Plural-Forms: nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : "
        "n%100>=11 ? 4 : 5;\n";
    const struct {
        const char* header;
        std::uint64_t count;
        int expected;
    } cases[] = {
        {"Language: ja\nPlural-Forms: nplurals=1; plural=0;\n", 0, 0},
        {"Language: ja\nPlural-Forms: nplurals=1; plural=0;\n", 7, 0},
        {"Plural-Forms: nplurals=2; plural=(n != 1);\n", 1, 0},
        {"Plural-Forms: nplurals=2; plural=(n != 1);\n", 0, 1},
        {"Plural-Forms: nplurals=2; plural=(n != 1);\n", 1ull << 40, 1},
        {"Plural-Forms: nplurals=2; plural=n>1;", 1, 0},  // the header's end ends the formula
        {"Plural-Forms: nplurals=2; plural=n>1\n", 2, 1},
        {kRussian, 1, 0}, {kRussian, 3, 1}, {kRussian, 5, 2}, {kRussian, 11, 2},
        {kRussian, 12, 2}, {kRussian, 21, 0}, {kRussian, 22, 1}, {kRussian, 111, 2},
        {kArabic, 0, 0}, {kArabic, 1, 1}, {kArabic, 2, 2}, {kArabic, 7, 3},
        {kArabic, 11, 4}, {kArabic, 100, 5}, {kArabic, 102, 5},
        {"nplurals=2; plural=!!n + !n * 0;", 5, 1},  // "!" binds before "*", "*" before "+"
        {"nplurals=3; plural=n - 1 - 1;", 4, 2},    // "-" from the left
        {"nplurals=3; plural=1 ? 2 : 0 ? 1 : 0;", 0, 2},
        {"nplurals=99999999999999999999999; plural=n;", 3, 3},
        // An operand gettext does not evaluate cannot fault.
        {"nplurals=2; plural=n==0 ? 0 : 1/n;", 0, 0},
        {"nplurals=2; plural=n ? 1/n : 1;", 0, 1},
        {"nplurals=2; plural=n==0 ? 0 : 1/n;", 1, 1},
        {"nplurals=2; plural=n != 0 && 5/n > 1;", 0, 0},
        {"nplurals=2; plural=n == 0 || 5%n;", 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(i18n_PluralIndex(c.header, c.count), c.expected) << c.header << " n=" << c.count;
}

TEST(I18nPlural, AFormulaThatCannotBeEvaluatedPicksNoForm) {
    const std::string deep = "nplurals=2; plural=" + std::string(100000, '(') + "n" + std::string(100000, ')');
    const std::string nots = "nplurals=2; plural=" + std::string(100000, '!') + "n";
    const char* const headers[] = {
        "nplurals=2; plural=n/0;",
        "nplurals=2; plural=n%(n-n);",
        "nplurals=2; plural=n != 0 || 5/n;",   // evaluated for n = 0
        "nplurals=2; plural=(n != 1) + 1/n;",
        "nplurals=2; plural=n ? 1 : 1/0;",     // for n = 0
        "nplurals=2; plural=(n;",
        "nplurals=2; plural=n +;",
        "nplurals=2; plural=n ? 1;",
        "nplurals=2; plural=n | 1;",
        "nplurals=2; plural=n = 1;",
        "nplurals=2; plural=m != 1;",
        "nplurals=2; plural=n != 1 n;",
        "nplurals=2; plural=;",
        "nplurals=2; plural = n != 1;",         // not the "plural=" gettext looks for
        "plural=n != 1;",                      // no nplurals
        "nplurals=x; plural=0;",
        "nplurals=2; plural=2;",               // a form beyond nplurals
        "nplurals=0; plural=0;",
        "",
        deep.c_str(),
        nots.c_str(),
    };
    for (const char* header : headers) EXPECT_EQ(i18n_PluralIndex(header, 0), -1) << header;
}

// A catalog as msgfmt writes it: the header, the two tables of (length,
// offset) pairs, then the strings; `entries` sorted by their originals.
std::string MoBytes(std::vector<std::pair<std::string, std::string>> entries) {
    std::sort(entries.begin(), entries.end());
    auto word = [](std::string& out, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
    };
    const auto count = static_cast<std::uint32_t>(entries.size());
    std::string header, tables, strings;
    word(header, 0x950412de);
    word(header, 0);
    word(header, count);
    word(header, 28);
    word(header, 28 + 8 * count);
    word(header, 0);
    word(header, 28 + 16 * count);
    std::string originals, translations;
    const std::uint32_t start = 28 + 16 * count;
    for (const auto& entry : entries) {
        word(originals, static_cast<std::uint32_t>(entry.first.size()));
        word(originals, static_cast<std::uint32_t>(start + strings.size()));
        strings += entry.first + '\0';
    }
    for (const auto& entry : entries) {
        word(translations, static_cast<std::uint32_t>(entry.second.size()));
        word(translations, static_cast<std::uint32_t>(start + strings.size()));
        strings += entry.second + '\0';
    }
    return header + originals + translations + strings;
}

const std::vector<std::pair<std::string, std::string>> kEntries = {
    {"", "Language: xx\nPlural-Forms: nplurals=2; plural=n != 1;\n"},
    {"apple", "ringo"},
    {std::string("%s row\0%s rows", 14), std::string("%s gyou\0%s gyoux", 16)},
    {"lost", ""},
    {"pear", "nashi"},
};

std::string Found(const MoCatalog& catalog, const char* message) {
    std::uint32_t length = 0;
    const char* text = mo_Find(catalog, message, &length);
    return text != nullptr ? std::string(text, length) : "(none)";
}

TEST(I18nMoFile, FindsEachMessageAndItsForms) {
    const std::string bytes = MoBytes(kEntries);
    const MoCatalog catalog =
        mo_Open(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
    EXPECT_EQ(Found(catalog, "apple"), "ringo");
    EXPECT_EQ(Found(catalog, "pear"), "nashi");
    EXPECT_EQ(Found(catalog, "lost"), "");
    EXPECT_EQ(Found(catalog, "plum"), "(none)");
    EXPECT_EQ(Found(catalog, "appl"), "(none)");
    EXPECT_EQ(Found(catalog, ""), kEntries[0].second);
    std::uint32_t length = 0;
    const char* forms = mo_Find(catalog, "%s row", &length);
    ASSERT_NE(forms, nullptr);
    EXPECT_STREQ(mo_Form(forms, length, 0), "%s gyou");
    EXPECT_STREQ(mo_Form(forms, length, 1), "%s gyoux");
    EXPECT_EQ(mo_Form(forms, length, 2), nullptr);
    EXPECT_EQ(mo_Form("", 0, 0), nullptr);
    EXPECT_EQ(mo_Form(std::string("a\0", 2).c_str(), 2, 1), nullptr);  // an empty last form
}

// Every length a cut-short catalog can have: each message is found whole
// or not at all, and nothing outside the bytes is read (the copy is exactly
// as long, so AddressSanitizer sees any read past it).
TEST(I18nMoFile, ACutCatalogFindsWholeMessagesOrNone) {
    const std::string bytes = MoBytes(kEntries);
    const MoCatalog whole =
        mo_Open(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
    for (std::size_t size = 0; size <= bytes.size(); ++size) {
        const std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        const MoCatalog catalog = mo_Open(cut.data(), static_cast<std::uint32_t>(size));
        for (const char* message : {"", "apple", "%s row", "lost", "pear"}) {
            const std::string found = Found(catalog, message);
            if (found != "(none)") {
                EXPECT_EQ(found, Found(whole, message)) << message << " in " << size << " bytes";
            }
        }
    }
}

// Only the catalog of every byte is whole: glibc is not given a cut one.
TEST(I18nMoFile, OnlyTheWholeCatalogIsWhole) {
    const std::string bytes = MoBytes(kEntries);
    for (std::size_t size = 0; size <= bytes.size(); ++size) {
        const std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(mo_Whole(mo_Open(cut.data(), static_cast<std::uint32_t>(size))), size == bytes.size()) << size;
    }
}

TEST(I18nMoFile, OffsetsOutsideTheCatalogFindNothing) {
    const std::string bytes = MoBytes({{"apple", "ringo"}});
    const struct {
        std::size_t at;
        std::uint32_t value;
    } damages[] = {
        {0, 0xde120495},          // another byte order's magic
        {8, 0x10000000},          // a count whose tables lie past the end
        {12, 0xFFFFFFF0},         // the originals' table past the end
        {28, 0xFFFFFFFF},         // an original's length
        {32, 0xFFFFFFFF},         // an original's offset
        {36, 0xFFFFFFFF},         // the translation's length
        {40, 0x7FFFFFFF},         // the translation's offset
        {40, 44 + 6 - 1},         // the translation's offset, its NUL then missing
    };
    for (const auto& damage : damages) {
        std::string damaged = bytes;
        for (unsigned i = 0; i < 4; ++i) damaged[damage.at + i] = static_cast<char>(damage.value >> (8 * i) & 0xFF);
        const MoCatalog catalog = mo_Open(reinterpret_cast<const unsigned char*>(damaged.data()),
                                          static_cast<std::uint32_t>(damaged.size()));
        EXPECT_EQ(Found(catalog, "apple"), "(none)") << "damage at " << damage.at;
    }
}

}  // namespace
