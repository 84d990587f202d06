// i18n_test.cpp - the parts of i18n/ that take no locale: arguments placed
// into a message, and a catalog's plural formula.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "i18n/i18n.h"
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

}  // namespace
