// The screen core's own rules, on the scripted backend: what reaches a
// platform from the drawing calls, the checks made once for every backend,
// and how a start that finds another copy or a lost display ends.
#include "screen/screen_script.h"
#include "shell_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Calls the screen functions and compares what they return with the calls a scripted platform
// recorded. SetUp gives each test an empty script and call log, and the tests then read that log
// by position, count and order. A refused call must therefore leave no entry, and an accepted one
// must leave its entry in the expected place. The last test goes through app_Main instead, to see
// how a lost display ends a whole run.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset also forgets fonts made earlier, so handles start at 1 again whatever order
        // the tests run in.
        script_Reset({});
        SetWindowTitle("Velkart736");
    }
};

// The fills the platform was asked for, as "x1,y1-x2,y2".
std::vector<std::string> Boxes() {
    // The second corner is exclusive: a fill of the whole buffer reads "0,0-640,480". Clears are
    // listed beside boxes, so neither kind can slip past a comparison.
    std::vector<std::string> boxes;
    for (const ScriptCall& c : script_Calls())
        if (c.kind == kCallBox || c.kind == kCallClear)
            boxes.push_back(std::to_string(c.x) + "," + std::to_string(c.y) + "-" + std::to_string(c.x2) + "," +
                            std::to_string(c.y2));
    return boxes;
}

// A filled of 0 asks for a one-pixel outline; an empty fills means that the platform must not be
// called at all.
struct BoxCase {
    const char* name;
    int x1, y1, x2, y2, filled;
    std::vector<std::string> fills;
};

TEST_F(CoreTest, BoxesReachThePlatformClippedToTheBufferAndNeverEmpty) {
    // Clipping is done for each edge of an outline. From -10,470 to 5,490 the top row shrinks to
    // 0,470-5,471 and the right column to 4,470-5,480, while the left column at x = -10 and the
    // bottom row at y = 489 vanish.
    const BoxCase cases[] = {
        {"inside", 10, 20, 30, 40, 1, {"10,20-30,40"}},
        {"over every edge", -5, -6, 700, 500, 1, {"0,0-640,480"}},
        {"the far edges exclusive", 0, 0, 639, 479, 1, {"0,0-639,479"}},
        {"empty", 30, 20, 30, 40, 1, {}},
        {"turned round", 30, 40, 10, 20, 1, {}},
        {"outside", 640, 0, 700, 10, 1, {}},
        {"the extremes, without overflow", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, {"0,0-640,480"}},
        {"an outline's four edges", 10, 20, 30, 40, 0, {"10,20-30,21", "10,39-30,40", "10,20-11,40", "29,20-30,40"}},
        {"an outline half outside", -10, 470, 5, 490, 0, {"0,470-5,471", "4,470-5,480"}},
        {"an empty outline", 10, 20, 10, 40, 0, {}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        script_Reset({});
        EXPECT_EQ(FillBox(c.x1, c.y1, c.x2, c.y2, MakeColor(0, 200, 0), c.filled), 0);
        // Vectors compare in order, so an outline must arrive as top, bottom, left, right.
        EXPECT_EQ(Boxes(), c.fills);
    }
}

TEST_F(CoreTest, ClearScreenFillsTheWholeBufferBlack) {
    EXPECT_EQ(ClearScreen(nullptr), 0);
    ASSERT_EQ(script_Calls().size(), 1u);
    EXPECT_EQ(script_Calls()[0].kind, kCallClear);
    EXPECT_EQ(script_Calls()[0].color, MakeColor(0, 0, 0));
    int area = 0;
    EXPECT_EQ(ClearScreen(&area), -1) << "only the whole buffer can be cleared";
    // Still the one call from the first clear: the refusal came before the platform.
    EXPECT_EQ(script_Calls().size(), 1u);
}

TEST_F(CoreTest, BadArgumentsAreRefusedBeforeAnyPlatformCall) {
    EXPECT_EQ(SelectBackBuffer(kBackBuffer), 0);
    EXPECT_EQ(SelectBackBuffer(0), -1) << "the front buffer is not offered";
    EXPECT_EQ(DrawText(0, 0, nullptr, MakeColor(255, 255, 255), 0), -1);
    EXPECT_EQ(DrawTextWithFont(0, 0, "A", MakeColor(255, 255, 255), kDefaultFont, 0, 1), -1) << "vertical";
    // Handle 1 is invalid only because this test has made no font.
    EXPECT_EQ(DrawTextWithFont(0, 0, "A", MakeColor(255, 255, 255), 1, 0, 0), -1) << "a font never made";
    EXPECT_EQ(DrawTextWithFont(0, 0, "A", MakeColor(255, 255, 255), -1, 0, 0), -1);
    EXPECT_EQ(CreateFontHandle(nullptr, 12, -1, -1, -1, -1, -1, 3), -1) << "only -1 makes a new handle";
    EXPECT_EQ(CreateFontHandle(nullptr, 0, -1, -1, -1, -1, -1, -1), -1);
    EXPECT_EQ(CreateFontHandle(nullptr, 12, 10, -1, -1, -1, -1, -1), -1) << "thickness goes to 9";
    EXPECT_EQ(CreateFontHandle(nullptr, 12, INT_MAX, -1, -1, -1, -1, -1), -1);
    // Covers the accepted SelectBackBuffer too, which needs no platform call.
    EXPECT_TRUE(script_Calls().empty());
}

TEST_F(CoreTest, FontsAreHandedOutInOrderAndDrawnByHandle) {
    EXPECT_EQ(CreateFontHandle(nullptr, -1, -1, -1, -1, -1, -1, -1), 1);
    EXPECT_EQ(CreateFontHandle(nullptr, 12, -1, -1, -1, -1, -1, -1), 2);
    ASSERT_EQ(script_Calls().size(), 2u);
    // A font call records its pixel size in x.
    EXPECT_EQ(script_Calls()[0].x, 16) << "size -1 is the default's";
    EXPECT_EQ(script_Calls()[1].x, 12);
    EXPECT_EQ(DrawTextWithFont(5, 6, "A", MakeColor(255, 255, 255), 2, 0, 0), 0);
    EXPECT_EQ(script_Calls().back().font, 2);
    script_Reset({});
    EXPECT_EQ(DrawTextWithFont(5, 6, "A", MakeColor(255, 255, 255), 2, 0, 0), -1) << "a reset forgets the fonts";
    EXPECT_EQ(DrawText(5, 6, "A", MakeColor(255, 255, 255), 0), 0) << "but never the default";
}

TEST_F(CoreTest, ASecondCopyRaisesTheFirstAndSaysSoOnStderr) {
    script_SetAnotherCopyRuns();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Initialize(), -1);
    // Ends the capture before the ASSERT below, which could leave the test early.
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_EQ(script_Calls().size(), 2u);
    EXPECT_EQ(script_Calls()[1].kind, kCallRaiseOtherCopy);
    EXPECT_EQ(errors, "Velkart736: already running; its window is brought to the front\n");
}

TEST_F(CoreTest, AWindowThatCannotOpenRaisesNothing) {
    script_SetInitializeResult(-1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Initialize(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(script_Calls().size(), 1u);
}

TEST_F(CoreTest, PreparedTextsReachOnlyTheNextInitializeAndAreAtMostThirtyTwo) {
    EXPECT_EQ(PrepareText(nullptr), -1);
    // Repeats are not merged: the same text 32 times fills all the places, so "B" is the 33rd.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(PrepareText("A"), 0) << i;
    EXPECT_EQ(PrepareText("B"), -1);
    ASSERT_EQ(Initialize(), 0);
    // The start is the last call so far, and its x holds the number of prepared texts.
    EXPECT_EQ(script_Calls().back().x, 32);
    Shutdown();
    ASSERT_EQ(Initialize(), 0);
    EXPECT_EQ(script_Calls().back().x, 0) << "kept past the Initialize they were for";
    Shutdown();
}

TEST_F(CoreTest, InitializeTwiceIsRefusedUntilShutdown) {
    EXPECT_EQ(Initialize(), 0);
    EXPECT_EQ(Initialize(), -1);
    EXPECT_EQ(Shutdown(), 0);
    EXPECT_EQ(Initialize(), 0);
    EXPECT_EQ(Shutdown(), 0);
}

TEST_F(CoreTest, ALostDisplayEndsTheProgramWithExitCodeOne) {
    // The quit at pump 3 bounds the run. A quit alone ends with 0, so the 1 below tells the two
    // endings apart.
    shell_Reset({At(0), Quit(3)});
    script_SetDisplayLost();
    EXPECT_EQ(app_Main(), 1);
    EXPECT_EQ(script_Calls().back().kind, kCallShutdown);
}

}  // namespace
