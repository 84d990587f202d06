// i18n_test.cpp - the parts of i18n/ that take no locale: arguments placed
// into a message.
#include <gtest/gtest.h>

#include <string>

#include "i18n/i18n.h"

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

}  // namespace
