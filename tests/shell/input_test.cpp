// The screen core's input state, fed directly as a platform backend feeds
// it: what the queries answer, what a pump latches and when it forgets.
#include "screen/screen_backend.h"
#include "screen/screen_script.h"

#include <gtest/gtest.h>

namespace {

// Feeds key, button, pad, focus and quit events straight into the core's one input state, calls
// the pumps by hand and checks the answers. A press is held until its release and also latched
// until the next pump, so a query sees it even when both came in between. The pump in SetUp gives
// the tests a known time to measure the next one from, and the clock moves on where a test sleeps.
class InputTest : public ::testing::Test {
protected:
    // A fresh state, the window active, one pump made at the clock's start.
    void SetUp() override {
        script_Reset({});
        screen_BeginPump();
    }
};

TEST_F(InputTest, APressAndReleaseBetweenTwoPumpsCountsUntilTheNextPump) {
    screen_FeedButton(kMouseLeft, true, 10, 10);
    screen_FeedButton(kMouseLeft, false, 10, 10);
    EXPECT_EQ(GetMouseButtons(), kMouseLeft);
    // Mouse and pads answer -1, while a key answers with its own code, as 30 does below.
    EXPECT_EQ(CheckAnyInput(kInputMouse), -1);
    // A new pump drops what was latched, and as the button is no longer held nothing is left of
    // it.
    screen_BeginPump();
    EXPECT_EQ(GetMouseButtons(), 0);
    EXPECT_EQ(CheckAnyInput(kInputAll), 0);

    screen_FeedKey(30, true);
    screen_FeedKey(30, false);
    EXPECT_EQ(CheckAnyInput(kInputKeys), 30);
    screen_BeginPump();
    EXPECT_EQ(CheckAnyInput(kInputKeys), 0);

    screen_FeedPads(0, kPadLeft);
    screen_FeedPads(0, 0);
    EXPECT_EQ(CheckAnyInput(kInputPads), -1);
    screen_BeginPump();
    EXPECT_EQ(CheckAnyInput(kInputPads), 0);
}

TEST_F(InputTest, APumpWithinTheSameMillisecondKeepsWhatWasLatched) {
    screen_FeedButton(kMouseLeft, true, 10, 10);
    screen_FeedButton(kMouseLeft, false, 10, 10);
    EXPECT_TRUE(screen_PumpFromLatch()) << "a pump in the same millisecond";
    EXPECT_EQ(GetMouseButtons(), kMouseLeft) << "the press was lost";
    SleepMilliseconds(1);
    EXPECT_FALSE(screen_PumpFromLatch()) << "a pump a millisecond later asks the platform";
    // No screen_BeginPump was called here: the pump that answered false has itself dropped the
    // latched press.
    EXPECT_EQ(GetMouseButtons(), 0);
}

TEST_F(InputTest, AQuitIsAnsweredAtOnceEvenWithinTheSameMillisecond) {
    EXPECT_EQ(screen_PumpAnswer(), 0);
    screen_FeedQuit();
    EXPECT_TRUE(screen_PumpFromLatch());
    // The answer changes without a new pump, and stays -1 until a reset.
    EXPECT_EQ(screen_PumpAnswer(), -1);
    SleepMilliseconds(1);
    EXPECT_TRUE(screen_PumpFromLatch()) << "after a quit the platform is not asked again";
    EXPECT_EQ(screen_PumpAnswer(), -1);
}

TEST_F(InputTest, TheFirstKeyStillHeldIsTheOneAnswered) {
    screen_FeedKey(30, true);
    screen_FeedKey(31, true);
    screen_FeedKey(32, true);
    EXPECT_EQ(CheckAnyInput(kInputKeys), 30);
    screen_FeedKey(30, false);
    // 30 is still latched from its press, but a key that is held goes before one already let go.
    EXPECT_EQ(CheckAnyInput(kInputKeys), 31);
    screen_FeedKey(31, false);
    // Drops the latched 30 and 31, which leaves 32, the one key still down.
    screen_BeginPump();
    EXPECT_EQ(CheckAnyInput(kInputKeys), 32);
    EXPECT_EQ(CheckAnyInput(kInputMouse | kInputPads), 0) << "keys are outside that mask";
}

TEST_F(InputTest, LosingTheFocusLetsGoOfEveryKeyButNotOfTheButtons) {
    screen_FeedKey(30, true);
    screen_FeedButton(kMouseRight, true, 10, 10);
    screen_FeedFocus(false);
    screen_BeginPump();
    EXPECT_EQ(IsWindowActive(), 0);
    EXPECT_EQ(CheckAnyInput(kInputKeys), 0);
    // GetMouseButtons reports the state whether or not the window is active; CheckAnyInput also
    // asks for an active window and a pointer inside it.
    EXPECT_EQ(GetMouseButtons(), kMouseRight) << "the pointer is captured: its release still comes";
    EXPECT_EQ(CheckAnyInput(kInputMouse), 0) << "a button counts only over the active window";
    screen_FeedButtonsLost();
    // Zero with no pump in between, so the button is neither held nor latched any more.
    EXPECT_EQ(GetMouseButtons(), 0);
}

struct PointCase {
    int x, y;
    bool counts;
};

TEST_F(InputTest, AButtonCountsOnlyOverTheClientArea) {
    // The client area is 640x480, so 639,479 is its last pixel, and 640, 480 and -1 are each one
    // step outside.
    const PointCase cases[] = {{0, 0, true},     {639, 479, true}, {640, 100, false}, {100, 480, false},
                               {-1, 100, false}, {100, -1, false}};
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        screen_FeedButton(kMouseLeft, true, c.x, c.y);
        EXPECT_EQ(CheckAnyInput(kInputAll), c.counts ? -1 : 0);
        int x = 0, y = 0;
        GetMousePosition(&x, &y);
        EXPECT_EQ(x, c.x) << "positions are not clamped";
        EXPECT_EQ(y, c.y);
        // Both the release and the pump are needed, or the press would still be held or latched
        // when the next case starts.
        screen_FeedButton(kMouseLeft, false, c.x, c.y);
        screen_BeginPump();
    }
}

TEST_F(InputTest, AMinimisedWindowIsNotActive) {
    screen_FeedMinimized(true);
    EXPECT_EQ(IsWindowActive(), 0);
    screen_FeedButton(kMouseLeft, true, 10, 10);
    EXPECT_EQ(CheckAnyInput(kInputMouse), 0);
    screen_FeedMinimized(false);
    EXPECT_EQ(IsWindowActive(), 1);
    // The same press counts again with no new event: minimising hides a held button from this
    // query but does not let go of it.
    EXPECT_EQ(CheckAnyInput(kInputMouse), -1);
}

TEST_F(InputTest, ResetForgetsEverything) {
    screen_FeedKey(30, true);
    screen_FeedButton(kMouseLeft, true, 10, 10);
    screen_FeedPads(4, 0);
    screen_FeedQuit();
    screen_Reset();
    EXPECT_EQ(CheckAnyInput(kInputAll), 0);
    // The reset also takes the focus away, which alone would silence CheckAnyInput for the mouse;
    // this query ignores the focus and so shows that the button is really forgotten.
    EXPECT_EQ(GetMouseButtons(), 0);
    EXPECT_EQ(screen_PumpAnswer(), 0);
    EXPECT_EQ(IsWindowActive(), 0) << "no focus until the platform says so";
}

}  // namespace
