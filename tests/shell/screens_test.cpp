// The message screens and how an export's outcome reaches them, on the
// scripted backend with small save files made here.
#include "app/texts.h"
#include "export/tables.h"
#include "fixtures.h"
#include "shell_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The GameGuard member is built with the fixture object, before SetUp runs, so the game folder is
// already entered when the empty slots are written. Tests then fill the one slot they use.
class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override { fixture_WriteEmptySlots(); }
    GameGuard game = fixture_EnterGame();
};

// The calls from the first Clear on, as "kind x,y text" lines.
std::vector<std::string> Describe() {
    // Kinds without a case here are dropped, so setup calls such as making a font don't disturb
    // the expected lists. For a box the font field serves as the fill flag.
    std::vector<std::string> lines;
    for (const ScriptCall& c : script_Calls()) {
        switch (c.kind) {
        case kCallClear: lines.push_back("clear"); break;
        case kCallPresent: lines.push_back("present"); break;
        case kCallBox:
            lines.push_back("box " + std::to_string(c.x) + "," + std::to_string(c.y) + "-" + std::to_string(c.x2) +
                            "," + std::to_string(c.y2) + (c.font ? " filled" : ""));
            break;
        case kCallText:
            lines.push_back("text " + std::to_string(c.x) + "," + std::to_string(c.y) + " font" +
                            std::to_string(c.font) + " " + c.text);
            break;
        default: break;
        }
    }
    return lines;
}

// Builds the same line Describe makes for a text call, so a change to the format of one has to be
// made in the other as well.
std::string Text(int x, int y, int font, const char* text) {
    return "text " + std::to_string(x) + "," + std::to_string(y) + " font" + std::to_string(font) + " " + text;
}

TEST_F(ScreensTest, ProgressScreenDrawsItsLineInGreenAndReturnsAtOnce) {
    // No input is scripted because the screen is not meant to wait. The pump count of 0 below is
    // what proves that it returns at once.
    shell_Reset({});
    ShowProgressScreen();
    EXPECT_EQ(Describe(), (std::vector<std::string>{"clear", Text(240, 20, 0, kTextProgress), "present"}));
    // Index 1 is the text, between the clear at 0 and the present at 2.
    EXPECT_EQ(script_Calls()[1].color, MakeColor(0, 200, 0));
    EXPECT_EQ(script_Pumps(), 0);
}

TEST_F(ScreensTest, FailureScreenWaitsForAPressThenEndsTheProgram) {
    for (bool small : {false, true}) {
        shell_Reset({At(0), At(5, 0, 0, 0, 30)});
        // The font is made after shell_Reset, which replaces the whole appState and would wipe a
        // handle stored earlier.
        appState.smallFont = CreateFontHandle(nullptr, 12, -1, -1, -1, -1, -1, -1);
        ShowFailureScreen(kTextCareerOpenFailed, kTextHitAnyKey, small);
        const int font = small ? appState.smallFont : kDefaultFont;
        EXPECT_EQ(Describe(), (std::vector<std::string>{"clear", Text(250, 208, font, kTextCareerOpenFailed),
                                                         Text(250, 240, font, kTextHitAnyKey), "present"}));
        // The two lines are looked for at 2 and 3, one later than in the completion test, which
        // makes no font before its screen.
        EXPECT_EQ(script_Calls()[2].color, MakeColor(255, 255, 255));
        EXPECT_EQ(script_Calls()[3].color, MakeColor(255, 255, 255));
        // Key 30 goes down at pump 5, so the wait has to end on that very pump: a smaller count
        // would mean it did not wait, a larger one that it missed the press.
        EXPECT_EQ(script_Pumps(), 5);
        EXPECT_EQ(appState.quitRequested, 1);
    }
}

TEST_F(ScreensTest, CompletionScreenWaitsForAPressAndLeavesTheProgramRunning) {
    shell_Reset({At(0), At(8, 320, 240, kMouseLeft)});
    ShowCompletionScreen(kTextEndRetired, kTextRdataDone);
    EXPECT_EQ(Describe(), (std::vector<std::string>{"clear", Text(20, 20, 0, kTextEndRetired),
                                                     Text(240, 240, 0, kTextRdataDone), "present"}));
    // The upper line, telling how the export ended, is green; the lower one, asking for a press,
    // is white.
    EXPECT_EQ(script_Calls()[1].color, MakeColor(0, 200, 0));
    EXPECT_EQ(script_Calls()[2].color, MakeColor(255, 255, 255));
    EXPECT_EQ(script_Pumps(), 8) << "a click over the window dismisses it";
    EXPECT_EQ(appState.quitRequested, 0);
}

// One input script for the completion screen and the pump at which the wait has to end. The same
// number covers a press and a pump that answers -1, since the test looks at the pump count alone.
struct WaitCase {
    const char* name;
    std::vector<ScriptInput> input;
    int dismissedAtPump;  // 0: not dismissed before the script quits
};
// Printed as its name: CTest lists each case by it, the same from run to run.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class WaitTest : public ScreensTest, public ::testing::WithParamInterface<WaitCase> {};

// The wait pumps once per step, so the count on return names the input that ended it. In the first
// case key 30 is down from pump 0 and let go at 10, then key 31 goes down at 14: ending at 14
// shows that the held key was ignored.
TEST_P(WaitTest, AScreenIsDismissedOnlyByAFreshPress) {
    shell_Reset(GetParam().input);
    ShowCompletionScreen(kTextEndRetired, kTextRdataDone);
    EXPECT_EQ(script_Pumps(), GetParam().dismissedAtPump);
}

// Keeps the pointer and buttons as given and clears just the active flag, so a click can be
// scripted at a point inside the window while another window is in front.
ScriptInput Inactive(int from, int x, int y, int buttons) {
    ScriptInput s = At(from, x, y, buttons);
    s.active = 0;
    return s;
}

// A pad press with no key or mouse button down, so that a dismissal can be due to the pad alone.
ScriptInput Pad(int from) {
    ScriptInput s = At(from);
    s.pad = 1;
    return s;
}

// An input entry holds from its pump until the next entry begins, so letting go needs an entry of
// its own. Where a button held from the start is pressed again, the press comes at 600 to stay
// clear of the double-click rule. The x of 700 stands for a point outside the window and 5,5 for
// one inside. The case names become test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Presses, WaitTest,
    ::testing::Values(
        WaitCase{"KeyHeldFromBeforeMustBeLetGo", {At(0, 0, 0, 0, 30), At(10), At(14, 0, 0, 0, 31)}, 14},
        WaitCase{"ButtonHeldFromBeforeMustBeLetGo", {At(0, 5, 5, kMouseLeft), At(10, 5, 5), At(600, 5, 5, kMouseLeft)}, 600},
        WaitCase{"ClickOutsideTheWindowDoesNotCount", {At(0), At(3, 700, 5, kMouseLeft), At(5), At(9, 0, 0, 0, 30)}, 9},
        WaitCase{"ClickWhileInactiveDoesNotCount", {At(0), Inactive(3, 5, 5, kMouseLeft), At(5), At(9, 0, 0, 0, 30)}, 9},
        WaitCase{"PumpAnsweringMinusOneEndsTheWait", {At(0, 0, 0, 0, 30), Quit(4)}, 4},
        // A button pressed in the window is held until let go, wherever the
        // pointer went and whatever window was active meanwhile.
        WaitCase{"ButtonDraggedOutAndBackIsStillHeld",
                 {At(0, 5, 5, kMouseLeft), At(5, 700, 5, kMouseLeft), At(8, 5, 5, kMouseLeft), At(12, 5, 5),
                  At(20, 5, 5, 0, 31)}, 20},
        WaitCase{"ButtonHeldAcrossADeactivationIsStillHeld",
                 {At(0, 5, 5, kMouseLeft), Inactive(5, 5, 5, kMouseLeft), At(8, 5, 5, kMouseLeft), At(12, 5, 5),
                  At(20, 5, 5, 0, 31)}, 20},
        WaitCase{"PadPressDismisses", {At(0), Pad(6)}, 6},
        WaitCase{"PadHeldFromBeforeMustBeLetGo", {Pad(0), At(5), Pad(9)}, 9},
        // The screen came up on a double-click's first press: its second
        // press does not dismiss it; a key, a later press or another button
        // does.
        WaitCase{"SecondPressOfADoubleClickDoesNotCount",
                 {At(0, 5, 5, kMouseLeft), At(3, 5, 5), At(6, 5, 5, kMouseLeft), At(9, 5, 5),
                  At(14, 5, 5, kMouseLeft)}, 14},
        WaitCase{"SecondPressHeldLongStillDoesNotCount",
                 {At(0, 5, 5, kMouseLeft), At(3, 5, 5), At(6, 5, 5, kMouseLeft), At(700, 5, 5),
                  At(720, 5, 5, 0, 31)}, 720},
        WaitCase{"KeyRightAfterTheFirstPressDismisses", {At(0, 5, 5, kMouseLeft), At(3, 5, 5), At(6, 5, 5, 0, 31)}, 6},
        WaitCase{"OtherButtonRightAfterTheFirstPressDismisses",
                 {At(0, 5, 5, kMouseLeft), At(3, 5, 5), At(6, 5, 5, kMouseRight)}, 6},
        WaitCase{"PressAfterTheDoubleClickTimeDismisses",
                 {At(0, 5, 5, kMouseLeft), At(3, 5, 5), At(520, 5, 5, kMouseLeft)}, 520}),
    [](const ::testing::TestParamInfo<WaitCase>& param) { return std::string(param.param.name); });

// One retired wrestler that passes the gate, and his career record.
void WriteOneWrestler(SaveSlot slot) {
    // Both records are made from the same 77, so that they belong together; the IdentifierMismatch
    // case breaks the pair by replacing the career file.
    fixture_WriteSlotFile(slot, kFileRetired, fixture_Retired(77));
    fixture_WriteSlotFile(slot, kFileCareer, fixture_Career(77));
}

TEST_F(ScreensTest, TheCsvIsWholeOnDiskWhenTheCompletionScreenAppears) {
    WriteOneWrestler(2);
    // The key comes at pump 1000, well after the pumps the export itself uses (440 for clearing
    // and 3 for the one wrestler), so it reaches the completion wait as a fresh press.
    shell_Reset({At(0), At(1000, 0, 0, 0, 30)});
    std::string atCompletion;
    // Runs at each present and copies the file at the moment the completion line is the latest
    // text. The progress screen draws its text before it presents, so back() has something to
    // return.
    script_OnPresent([&atCompletion] {
        if (shell_Texts().back() == kTextRdataDone) atCompletion = fixture_ReadFile("Rdata.csv");
    });
    ExportTable(kRdataTable, 2);
    const std::string final = fixture_ReadFile("Rdata.csv");
    // If rows were still buffered when the screen came up, the copy would be shorter than the
    // final file. If the screen did not come up, the copy would stay empty and differ too.
    EXPECT_EQ(atCompletion, final);
    EXPECT_EQ(std::count(final.begin(), final.end(), '\n'), 2) << "the header and one row";
    EXPECT_EQ(shell_Texts(), (std::vector<std::string>{kTextProgress, kTextEndRetired, kTextRdataDone}));
    EXPECT_EQ(appState.quitRequested, 0);
}

// One export of slot 1 and the texts it must draw, in order. The damage is one of the words
// handled in the test body, or else the path, below the game folder, of a file to remove.
struct OutcomeCase {
    const char* name;
    bool rdata;
    const char* damage;  // which file of slot 1 to spoil
    std::vector<std::string> texts;
    int font;  // of the failure lines (1: the small font); -1 when there is no failure screen
};
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class OutcomeTest : public ScreensTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeTest, EachOutcomeShowsItsScreen) {
    const OutcomeCase& c = GetParam();
    WriteOneWrestler(1);
    const std::string damage = c.damage;
    // A directory under the output's name makes creating the file fail, while a link to /dev/full
    // lets it open but fails the writes for lack of space. Both output names are blocked because
    // the case picks its table later. For the career file, an empty one runs out before the first
    // record, and one filled with 1s has the full size but does not match the retired record.
    if (damage == "output") fs::create_directory("Rdata.csv"), fs::create_directory("Ydata.csv");
    else if (damage == "full") fs::create_symlink("/dev/full", "Rdata.csv"), fs::create_symlink("/dev/full", "Ydata.csv");
    else if (damage == "career-empty") fixture_WriteSlotFile(1, kFileCareer, {});
    else if (damage == "mismatch") fixture_WriteSlotFile(1, kFileCareer, Bytes(kCareerSize, 1));
    else if (!damage.empty()) fs::remove(game->root / damage);

    shell_Reset({At(0), At(1000, 0, 0, 0, 30)});  // after the export's pumps
    appState.smallFont = CreateFontHandle(nullptr, 12, -1, -1, -1, -1, -1, -1);
    if (c.rdata) ExportTable(kRdataTable, 1); else ExportTable(kYdataTable, 1);
    EXPECT_EQ(shell_Texts(), c.texts);
    // The two kinds of ending differ in what follows: a failure screen ends the program, while a
    // completion screen leaves it running.
    const bool failed = c.font >= 0;
    EXPECT_EQ(appState.quitRequested, failed ? 1 : 0);
    if (failed) {
        // The failure screen closes with its second text and then the present, so the last call
        // but one is that text. Expecting 1 for the small font relies on the font made above being
        // the first since the reset.
        EXPECT_EQ(script_Calls()[script_Calls().size() - 2].font, c.font);
    }
}

// A mismatch and a career file that ends early still count as finished exports: they show the
// completion line and carry -1 for the font. Of the failures, the missing career file is the one
// drawn in the small font.
INSTANTIATE_TEST_SUITE_P(
    Exports, OutcomeTest,
    ::testing::Values(
        OutcomeCase{"RetiredFileMissing", true, "save/save1/dat/retirerikisi.dat",
                    {kTextProgress, kTextRetiredOpenFailed, kTextHitAnyKey}, 0},
        OutcomeCase{"CareerFileMissingUsesTheSmallFont", true, "save/save1/dat/r_kiroku.dat",
                    {kTextProgress, kTextCareerOpenFailed, kTextHitAnyKey}, 1},
        OutcomeCase{"RdataCannotBeCreated", true, "output", {kTextProgress, kTextOutputOpenFailed, kTextHitAnyKey}, 0},
        OutcomeCase{"RdataCannotBeWritten", true, "full", {kTextProgress, kTextRdataWriteFailed, kTextHitAnyKey}, 0},
        OutcomeCase{"IdentifierMismatch", true, "mismatch", {kTextProgress, kTextEndMismatch, kTextRdataDone}, -1},
        OutcomeCase{"CareerFileEndsFirst", true, "career-empty", {kTextProgress, kTextEndCareer, kTextRdataDone}, -1},
        OutcomeCase{"ChampionFileMissing", false, "save/save1/rekidai_yuushourikisi.dat",
                    {kTextProgress, kTextChampionOpenFailed, kTextHitAnyKey}, 0},
        OutcomeCase{"YdataCannotBeCreated", false, "output", {kTextProgress, kTextOutputOpenFailed, kTextHitAnyKey}, 0},
        OutcomeCase{"YdataCannotBeWritten", false, "full", {kTextProgress, kTextYdataWriteFailed, kTextHitAnyKey}, 0},
        OutcomeCase{"YdataFinished", false, "", {kTextProgress, kTextEndChampion, kTextYdataDone}, -1}),
    [](const ::testing::TestParamInfo<OutcomeCase>& param) { return std::string(param.param.name); });

TEST_F(ScreensTest, APumpAnsweringMinusOneMidExportEndsTheProgramWithoutAScreen) {
    WriteOneWrestler(0);
    // Rdata: inside the 440 clearing pumps, then at the pump after the
    // first retired record; Ydata: its first pump.
    struct { bool rdata; int quitAt; } cases[] = {{true, 100}, {true, 442}, {false, 1}};
    // Each round starts from a fresh state and script but exports the same slot 0, so the rounds
    // differ just in the table and in the pump that answers -1.
    for (const auto& c : cases) {
        shell_Reset({At(0), Quit(c.quitAt)});
        if (c.rdata) ExportTable(kRdataTable, 0); else ExportTable(kYdataTable, 0);
        EXPECT_EQ(appState.quitRequested, 1);
        // An equal count shows that the export stops at the -1 and does not pump again.
        EXPECT_EQ(script_Pumps(), c.quitAt);
        for (const std::string& text : shell_Texts()) {
            EXPECT_NE(text, kTextRdataDone);
            EXPECT_NE(text, kTextYdataDone);
        }
    }
}

TEST_F(ScreensTest, APumpAnsweringMinusOneDuringTheCompletionWaitEndsAfterTheFilesAreClosed) {
    WriteOneWrestler(0);
    // 440 clearing pumps and 3 per wrestler, then the end; the wait sees -1.
    shell_Reset({At(0), Quit(450)});
    // The export takes 440 + 3 = 443 pumps for its single wrestler, so the -1 at pump 450 falls in
    // the wait that follows, with the completion line already drawn.
    ExportTable(kRdataTable, 0);
    EXPECT_EQ(shell_Texts().back(), kTextRdataDone);
    // A press would have left this at 0, as the completion test shows; the -1 is what sets it.
    EXPECT_EQ(appState.quitRequested, 1);
    const std::string csv = fixture_ReadFile("Rdata.csv");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2);
}

}  // namespace
