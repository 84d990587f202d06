// derive_test.cpp - the computed columns: stance, agility, stamina, ganko.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "export/derive.h"

namespace {

// Holds the computed columns to tables of worked inputs and answers. export_Tokui clamps a stored
// value into 3 to 19, and its result, not the stored value, goes on to export_StanceOf. In the
// same way the agility a row yields is the input of its stamina, so a wrong agility fails both
// checks. The inputs reach down to INT_MIN and up to INT_MAX because the results must wrap as
// 32-bit integers do.
struct TokuiCase {
    std::int32_t stored;
    std::int32_t tokui;
    const char* type;
};

// Both ends of each stance are here: 3 alone, 4 to 8, 9 to 13, 14 to 18, and 19 alone. The stored
// values 0 and 20 lie just outside the clamp.
const TokuiCase kTokuiCases[] = {
    {INT_MIN, 3, "tukiosi"}, {0, 3, "tukiosi"},       {3, 3, "tukiosi"},
    {4, 4, "migiyotu"},      {8, 8, "migiyotu"},      {9, 9, "hidariyotu"},
    {13, 13, "hidariyotu"},  {14, 14, "sotoyotu"},    {18, 18, "sotoyotu"},
    {19, 19, "morozasi"},    {20, 19, "morozasi"},    {INT_MAX, 19, "morozasi"},
};

TEST(DerivedValues, TokuiIsClampedAndGroupedIntoStances) {
    for (const TokuiCase& c : kTokuiCases) {
        SCOPED_TRACE("stored tokui " + std::to_string(c.stored));
        const std::int32_t tokui = export_Tokui(c.stored);
        EXPECT_EQ(tokui, c.tokui);
        EXPECT_STREQ(export_StanceOf(tokui).name, c.type);
    }
}

// The ranges the workbook's dictionary prints are the ones the rows are grouped by.
TEST(DerivedValues, StanceRangesAreTheGroupsOfTheirTokui) {
    for (std::int32_t tokui = 3; tokui <= 19; ++tokui) {
        SCOPED_TRACE("tokui " + std::to_string(tokui));
        const StanceGroup& stance = export_StanceOf(tokui);
        EXPECT_LE(stance.firstTokui, tokui);
        EXPECT_GE(stance.lastTokui, tokui);
    }
}

struct AgilityCase {
    const char* name;
    std::int32_t sinchou, taijuu, agilityAdjust, staminaAdjust;
    std::int32_t agility, stamina;
};

const AgilityCase kAgilityCases[] = {
    {"heavy but under the limit", 185, 150, 0, 0, 31, 111},
    {"over the limit, raised to 10", 170, 200, 0, 0, 10, 90},
    {"divisions truncate toward zero", 150, 60, 0, 0, 65, 145},
    {"weight exactly at the limit", 169, 140, 0, 0, 41, 121},
    {"one over the limit costs two", 169, 141, 0, 0, 39, 119},
    {"adjustments add in", 185, 150, 5, -7, 36, 109},
    {"lowered to 99", 185, 150, 100, -200, 99, -21},
    {"adjustment wraps past INT_MAX", 185, 150, INT_MAX, 0, 10, 90},
    {"weight term wraps", 185, 1073741824, 0, 0, 99, 179},
    {"weight limit wraps", 185, INT_MIN, 0, 0, 10, 90},
    {"stamina wraps", 185, 150, 100, INT_MAX, 99, -2147483470},
    {"stamina wraps downward", 170, 200, 0, INT_MIN, 10, -2147483558},
};

// In each row stamina is agility plus 80 plus staminaAdjust: 36 + 80 - 7 gives 109, and 99 + 80 +
// INT_MAX wraps to -2147483470.
TEST(DerivedValues, AgilityAndStaminaWrapLikeThirtyTwoBitArithmetic) {
    for (const AgilityCase& c : kAgilityCases) {
        SCOPED_TRACE(c.name);
        const std::int32_t agility = export_Agility(c.sinchou, c.taijuu, c.agilityAdjust);
        EXPECT_EQ(agility, c.agility);
        EXPECT_EQ(export_Stamina(agility, c.staminaAdjust), c.stamina);
    }
}

// For INT_MIN the difference is 2147483748, which less 2^32 is -2147483548.
TEST(DerivedValues, GankoIsHundredMinusStoredAndWraps) {
    const struct {
        std::int32_t stored, ganko;
    } cases[] = {{30, 70}, {101, -1}, {INT_MIN, -2147483548}, {-2147483548, INT_MIN}};
    for (const auto& c : cases) EXPECT_EQ(export_Ganko(c.stored), c.ganko) << "stored " << c.stored;
}

}  // namespace
