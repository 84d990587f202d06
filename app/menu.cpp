// menu.cpp - the main menu: 19 labels, 13 clickable rectangles, one pass
// of tests per millisecond.
#include "app/app.h"
#include "app/texts.h"

#include "screen/screen.h"

struct MenuLabel {
    int x, y;
    const char* text;
    bool green;
};

static const MenuLabel kMenuLabels[] = {
    {10, 100, kTextCurrentGame, false}, {240, 100, kTextRdataLabel, true}, {400, 100, kTextYdataLabel, true},
    {10, 140, kTextSlot1, false},       {240, 140, kTextRdataLabel, true}, {400, 140, kTextYdataLabel, true},
    {10, 180, kTextSlot2, false},       {240, 180, kTextRdataLabel, true}, {400, 180, kTextYdataLabel, true},
    {10, 220, kTextSlot3, false},       {240, 220, kTextRdataLabel, true}, {400, 220, kTextYdataLabel, true},
    {10, 260, kTextSlot4, false},       {240, 260, kTextRdataLabel, true}, {400, 260, kTextYdataLabel, true},
    {10, 300, kTextSlot5, false},       {240, 300, kTextRdataLabel, true}, {400, 300, kTextYdataLabel, true},
    {240, 20, kTextQuit, true},
};

// Six rows, 40 pixels apart: the game in progress, then save slots 1 to 5.
constexpr int kSlotRows = 6, kRowTop = 100, kRowPitch = 40, kRowHeight = 16;
constexpr int kRdataLeft = 240, kRdataRight = 360, kYdataLeft = 400, kYdataRight = 520;

int HitTest(int x1, int y1, int x2, int y2) {
    if (IsWindowActive() != 1 && IsWindowedMode() != 0) return 0;
    appState.mouseButtons = GetMouseButtons();
    GetMousePosition(&appState.mouseX, &appState.mouseY);
    const bool inside = x1 <= appState.mouseX && appState.mouseX <= x2 && y1 <= appState.mouseY &&
                        appState.mouseY <= y2;
    if (appState.mouseButtons & kMouseLeft) return inside ? 1 : 0;  // left wins over right
    if (appState.mouseButtons & kMouseRight) return inside ? 2 : 0;
    return 0;
}

void DrawMainMenu() {
    const ScreenColor white = MakeColor(255, 255, 255), green = MakeColor(0, 200, 0);
    ClearScreen(nullptr);
    for (const MenuLabel& label : kMenuLabels)
        DrawText(label.x, label.y, label.text, label.green ? green : white, 0);
    Present();
}

// Runs one export label and redraws the menu; false once the program is to end.
static bool menu_RunExport(int slot, void (*exporter)()) {
    appState.slotIndex = slot;
    exporter();
    if (appState.quitRequested == 1) return false;
    DrawMainMenu();
    WaitMilliseconds(200);
    return true;
}

void RunMainMenu() {
    DrawMainMenu();
    // Once, before the first pass: let go of whatever is held, then wait
    // for a press, which the first pass then tests.
    if (WaitForRelease() == 0)
        while (PumpMessages() == 0 && CheckAnyInput(kInputAll) == 0) SleepMilliseconds(1);

    for (;;) {
        for (int k = 0; k < kSlotRows; ++k) {
            const int top = kRowTop + kRowPitch * k;
            if (HitTest(kRdataLeft, top, kRdataRight, top + kRowHeight) == 1 &&
                !menu_RunExport(k, ExportRetiredWrestlers))
                return;
        }
        for (int k = 0; k < kSlotRows; ++k) {
            const int top = kRowTop + kRowPitch * k;
            if (HitTest(kYdataLeft, top, kYdataRight, top + kRowHeight) == 1 &&
                !menu_RunExport(k, ExportChampionHistory))
                return;
        }
        if (HitTest(240, 20, 360, 36) == 1) {
            appState.quitRequested = 1;
            return;
        }
        SleepMilliseconds(1);
        if (PumpMessages() == -1) {
            appState.quitRequested = 1;
            return;
        }
    }
}
