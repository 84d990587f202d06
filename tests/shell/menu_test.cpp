// The main menu on the scripted backend: what it draws, which clicks run
// which label, and every way out of it.
#include "app/texts.h"
#include "fixtures.h"
#include "shell_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class MenuTest : public ::testing::Test {
protected:
    // Slot k holds k wrestlers and k champions, so the rows of a table
    // name the slot it was written from.
    void SetUp() override {
        fixture_WriteEmptySlots();
        for (SaveSlot slot = 1; slot < kSlotCount; ++slot) {
            std::vector<Bytes> retired, career, champions;
            for (int k = 0; k < slot; ++k) {
                retired.push_back(fixture_Retired(100 + k));
                career.push_back(fixture_Career(100 + k));
                champions.push_back(fixture_Champion(2000 + k, 1, 15, 0, 1));
            }
            fixture_WriteSlotFile(slot, kFileRetired, fixture_Concat(retired));
            fixture_WriteSlotFile(slot, kFileCareer, fixture_Concat(career));
            fixture_WriteSlotFile(slot, kFileChampion, fixture_Concat(champions));
        }
    }

    // Runs the menu on the script; answers the exports that completed, as
    // "R0", "Y5" ..., noted when their completion screen is presented.
    std::vector<std::string> RunMenu(std::vector<ScriptInput> input) {
        shell_Reset(std::move(input));
        std::vector<std::string> ran;
        script_OnPresent([&ran] {
            const std::vector<ScriptCall>& calls = script_Calls();
            for (size_t i = calls.size() - 1; i-- > 0;) {
                if (calls[i].kind != kCallText) continue;
                const char* kind = calls[i].text == kTextRdataDone   ? "R"
                                   : calls[i].text == kTextYdataDone ? "Y"
                                                                     : nullptr;
                if (kind) {
                    // The table is whole and closed by now: its rows after the header.
                    const std::string csv = fixture_ReadFile(*kind == 'R' ? "Rdata.csv" : "Ydata.csv");
                    const auto rows = std::count(csv.begin(), csv.end(), '\n') - 1;
                    // append, not "R" + std::string: optimising, g++ 12 warns falsely (-Wrestrict) inside that operator+.
                    ran.push_back(std::string(kind).append(std::to_string(rows)));
                }
                break;
            }
        });
        RunMainMenu();
        EXPECT_FALSE(script_RanOut());
        EXPECT_EQ(appState.quitRequested, 1);
        return ran;
    }

    GameGuard game = fixture_EnterGame();
};

TEST_F(MenuTest, DrawsTheNineteenLabelsInOrderThenPresents) {
    shell_Reset({});
    DrawMainMenu();
    const ScreenColor white = MakeColor(255, 255, 255), green = MakeColor(0, 200, 0);
    struct Expected { int x, y; const char* text; ScreenColor color; };
    const Expected labels[] = {
        {10, 100, kTextCurrentGame, white}, {240, 100, kTextRdataLabel, green}, {400, 100, kTextYdataLabel, green},
        {10, 140, kTextSlot1, white},       {240, 140, kTextRdataLabel, green}, {400, 140, kTextYdataLabel, green},
        {10, 180, kTextSlot2, white},       {240, 180, kTextRdataLabel, green}, {400, 180, kTextYdataLabel, green},
        {10, 220, kTextSlot3, white},       {240, 220, kTextRdataLabel, green}, {400, 220, kTextYdataLabel, green},
        {10, 260, kTextSlot4, white},       {240, 260, kTextRdataLabel, green}, {400, 260, kTextYdataLabel, green},
        {10, 300, kTextSlot5, white},       {240, 300, kTextRdataLabel, green}, {400, 300, kTextYdataLabel, green},
        {240, 20, kTextQuit, green},
    };
    const std::vector<ScriptCall>& calls = script_Calls();
    ASSERT_EQ(calls.size(), 21u);
    EXPECT_EQ(calls.front().kind, kCallClear);
    for (size_t i = 0; i < 19; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i + 1].kind, kCallText);
        EXPECT_EQ(calls[i + 1].x, labels[i].x);
        EXPECT_EQ(calls[i + 1].y, labels[i].y);
        EXPECT_EQ(calls[i + 1].text, labels[i].text);
        EXPECT_EQ(calls[i + 1].color, labels[i].color);
        EXPECT_EQ(calls[i + 1].font, kDefaultFont);
    }
    EXPECT_EQ(calls.back().kind, kCallPresent);
}

struct ClickCase {
    const char* name;
    int x, y, buttons, active, minimized;
    std::vector<std::string> ran;
    bool quitsByLabel;  // "終了" ends the menu before the script's quit
};
// Printed as its name: CTest lists each case by it, the same from run to run.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class MenuClickTest : public MenuTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(MenuClickTest, RunsOnlyTheLabelUnderALeftClick) {
    const ClickCase& c = GetParam();
    ScriptInput press = At(3, c.x, c.y, c.buttons);
    press.active = c.active;
    press.minimized = c.minimized;
    ScriptInput release = press;
    release.fromPump = 6;
    release.buttons = 0;
    // A key press at pump 1000, after any export's pumps, dismisses its
    // completion screen.
    std::vector<std::string> ran = RunMenu({At(0), press, release, At(1000, c.x, c.y, 0, 30),
                                            At(1005, c.x, c.y), Quit(2000)});
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(script_Pumps() < 2000, c.quitsByLabel);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, MenuClickTest,
    ::testing::Values(
        ClickCase{"BottomRightCornerOfSlot0", 360, 116, kMouseLeft, 1, 0, {"R0"}, false},
        ClickCase{"TopLeftCornerOfSlot0", 240, 100, kMouseLeft, 1, 0, {"R0"}, false},
        ClickCase{"OnePastTheRightEdge", 361, 116, kMouseLeft, 1, 0, {}, false},
        ClickCase{"OnePastTheBottomEdge", 360, 117, kMouseLeft, 1, 0, {}, false},
        ClickCase{"OneBeforeTheLeftEdge", 239, 100, kMouseLeft, 1, 0, {}, false},
        ClickCase{"BetweenTwoRows", 300, 120, kMouseLeft, 1, 0, {}, false},
        ClickCase{"SaveSlot1Rdata", 300, 140, kMouseLeft, 1, 0, {"R1"}, false},
        ClickCase{"SaveSlot3Ydata", 460, 230, kMouseLeft, 1, 0, {"Y3"}, false},
        ClickCase{"SaveSlot5YdataCorner", 520, 316, kMouseLeft, 1, 0, {"Y5"}, false},
        ClickCase{"RightClickOnALabel", 300, 108, kMouseRight, 1, 0, {}, false},
        ClickCase{"LeftAndRightTogether", 300, 108, kMouseLeft | kMouseRight, 1, 0, {"R0"}, false},
        ClickCase{"MiddleClick", 300, 108, kMouseMiddle, 1, 0, {}, false},
        ClickCase{"WhileInactive", 300, 108, kMouseLeft, 0, 0, {}, false},
        ClickCase{"WhileMinimised", 300, 108, kMouseLeft, 1, 1, {}, false},
        ClickCase{"QuitLabel", 250, 28, kMouseLeft, 1, 0, {}, true},
        ClickCase{"QuitLabelCorner", 360, 36, kMouseLeft, 1, 0, {}, true},
        ClickCase{"RightClickOnQuit", 250, 28, kMouseRight, 1, 0, {}, false}),
    [](const ::testing::TestParamInfo<ClickCase>& param) { return std::string(param.param.name); });

TEST_F(MenuTest, AKeyHeldWhenTheMenuAppearsMustBeLetGoFirst) {
    // The click at pump 4 comes while the key from before is still held;
    // only the click after the key is let go runs its label.
    std::vector<std::string> ran = RunMenu({At(0, 0, 0, 0, 44), At(4, 300, 148, kMouseLeft, 44),
                                            At(6, 300, 148, 0, 44), At(10), At(15, 460, 108, kMouseLeft),
                                            At(18, 460, 108), At(1000, 0, 0, 0, 44), At(1005), Quit(2000)});
    EXPECT_EQ(ran, std::vector<std::string>{"Y0"});
}

TEST_F(MenuTest, AButtonHeldWhenTheMenuAppearsCountsUntilLetGoWhereverThePointerWent) {
    // Dragged out of the window and back over slot 0's Rdata, the button is
    // still the one from before: only the later click on slot 0's Ydata runs.
    std::vector<std::string> ran = RunMenu({At(0, 300, 108, kMouseLeft), At(3, 700, 108, kMouseLeft),
                                            At(6, 300, 108, kMouseLeft), At(10, 300, 108), At(15, 460, 108, kMouseLeft),
                                            At(18, 460, 108), At(1000, 0, 0, 0, 44), At(1005), Quit(2000)});
    EXPECT_EQ(ran, std::vector<std::string>{"Y0"});
}

TEST_F(MenuTest, AfterAnExportTheMenuPausesExactly200MillisecondsBeforeItTestsTheNextLabel) {
    // Slot 0's Ydata, dismissed by a key; a press held over slot 2's Ydata
    // through the pause runs it as soon as the pause ends.
    RunMenu({At(0), At(3, 460, 108, kMouseLeft), At(6, 460, 108), At(600, 0, 0, 0, 30),
             At(605, 460, 188, kMouseLeft), At(1000, 460, 188), At(1100, 0, 0, 0, 31), At(1105), Quit(1500)});
    const std::vector<ScriptCall>& calls = script_Calls();
    std::vector<size_t> progress;
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].kind == kCallText && calls[i].text == kTextProgress) progress.push_back(i);
    ASSERT_EQ(progress.size(), 2u);
    size_t redrawn = progress[1];
    while (redrawn > 0 && calls[redrawn].kind != kCallPresent) --redrawn;
    ASSERT_GT(redrawn, progress[0]);
    EXPECT_EQ(calls[progress[1]].ms - calls[redrawn].ms, 200u) << "the menu's pause after an export";
}

TEST_F(MenuTest, APressStillHeldAfterThePauseRunsALaterLabelOfTheSamePass) {
    // The press that dismisses the completion screen of slot 0's Ydata (an
    // empty file: a few pumps) lands on slot 2's Ydata, tested later in the
    // same pass. It comes well after the double-click time (one pump per
    // millisecond while the screen waits).
    std::vector<std::string> held = RunMenu({At(0), At(3, 460, 108, kMouseLeft), At(6, 460, 108),
                                             At(600, 460, 188, kMouseLeft), At(1000, 460, 188),
                                             At(1020, 0, 0, 0, 30), At(1025), Quit(1500)});
    EXPECT_EQ(held, (std::vector<std::string>{"Y0", "Y2"}));

    // Let go before the 200 ms pause ends, the same press runs nothing.
    std::vector<std::string> released = RunMenu({At(0), At(3, 460, 108, kMouseLeft), At(6, 460, 108),
                                                 At(600, 460, 188, kMouseLeft), At(700, 460, 188), Quit(1500)});
    EXPECT_EQ(released, std::vector<std::string>{"Y0"});
}

TEST_F(MenuTest, TheMenuReturnsAfterAnExportOnlyOnceItIsRedrawnAndPaused) {
    RunMenu({At(0), At(3, 300, 108, kMouseLeft), At(6, 300, 108), At(1000, 0, 0, 0, 30), At(1005), Quit(2000)});
    // After the completion screen: the menu is drawn again, then 200 ms pass
    // before the next pass pumps.
    const std::vector<ScriptCall>& calls = script_Calls();
    size_t done = 0;
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].kind == kCallText && calls[i].text == kTextRdataDone) done = i;
    ASSERT_GT(done, 0u);
    size_t redraw = done + 1;
    while (redraw < calls.size() && calls[redraw].kind != kCallClear) ++redraw;
    ASSERT_LT(redraw + 1, calls.size());
    EXPECT_EQ(calls[redraw + 1].text, kTextCurrentGame);
    EXPECT_GE(calls[redraw].pump, 1000) << "the menu came back before the press";
}

struct QuitCase {
    const char* name;
    std::vector<ScriptInput> input;
};
void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class MenuQuitTest : public MenuTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(MenuQuitTest, APumpAnsweringMinusOneEndsTheProgramWithZero) {
    shell_Reset(GetParam().input);
    EXPECT_EQ(app_Main(), 0);
    EXPECT_EQ(appState.quitRequested, 1);
    EXPECT_FALSE(script_RanOut());
    EXPECT_EQ(script_Calls().back().kind, kCallShutdown);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, MenuQuitTest,
    ::testing::Values(QuitCase{"WhileWaitingForAHeldKeyToBeLetGo", {At(0, 0, 0, 0, 44), {1, 0, 0, 0, 44, 1, 0, 1}}},
                      QuitCase{"WhileWaitingForAPress", {At(0), Quit(5)}},
                      QuitCase{"DuringThePasses", {At(0), At(3, 600, 400, kMouseLeft), At(5), Quit(50)}},
                      QuitCase{"DuringThePauseAfterAnExport",
                               {At(0), At(3, 460, 108, kMouseLeft), At(6, 460, 108), At(20, 0, 0, 0, 30),
                                At(25), Quit(60)}}),
    [](const ::testing::TestParamInfo<QuitCase>& param) { return std::string(param.param.name); });

TEST_F(MenuTest, StartsUpInOrderAndLogsWhatItIsAndWhatItFound) {
    shell_Reset({At(0), At(3, 250, 28, kMouseLeft)});
    SetLogOutput(1);  // as at process start; an earlier test switched it off
    EXPECT_EQ(app_Main(), 0);
    EXPECT_FALSE(script_RanOut()) << "the quit label did not end it";
    const std::vector<ScriptCall>& calls = script_Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, kCallInitialize);
    // The texts prepared for the window's first frame are the ones it draws.
    std::string drawn;
    for (size_t i = 2; i < calls.size() && calls[i].kind != kCallPresent; ++i)
        if (calls[i].kind == kCallText) drawn += calls[i].text + "\n";
    EXPECT_EQ(calls[0].x, 19);
    EXPECT_EQ(calls[0].text, drawn);
    EXPECT_EQ(calls[1].kind, kCallFont);
    EXPECT_EQ(calls[1].x, 12) << "the small font is 12 pixels";
    EXPECT_EQ(appState.smallFont, calls[1].font);
    EXPECT_EQ(calls[2].kind, kCallClear);
    EXPECT_EQ(calls.back().kind, kCallShutdown);
    EXPECT_EQ(IsWindowedMode(), 1);
    const std::u8string folder = std::filesystem::current_path().u8string();
    const std::string files = "folder found; retirerikisi.dat found, r_kiroku.dat found, rekidai_yuushourikisi.dat found";
    EXPECT_EQ(fixture_ReadFile("Log.txt"),
              "Velkart736 " VELKART_VERSION " (Linux x86_64)\r\n"
              "ChangeWindowMode: windowed mode requested\r\n"
              "ChangeWindowMode: the window will have a 640x480 client area\r\n"
              "working folder: " + std::string(folder.begin(), folder.end()) + "\r\n"
              "game in progress (../data): " + files + "\r\n"
              "save slot 1 (../save/save1): " + files + "\r\n"
              "save slot 2 (../save/save2): " + files + "\r\n"
              "save slot 3 (../save/save3): " + files + "\r\n"
              "save slot 4 (../save/save4): " + files + "\r\n"
              "save slot 5 (../save/save5): " + files + "\r\n");
}

TEST_F(MenuTest, AWindowThatCannotOpenEndsWithMinusOneAndShowsNothing) {
    shell_Reset({});
    script_SetInitializeResult(-1);
    EXPECT_EQ(app_Main(), -1);
    ASSERT_EQ(script_Calls().size(), 1u);
    EXPECT_EQ(script_Calls()[0].kind, kCallInitialize);
}

}  // namespace
