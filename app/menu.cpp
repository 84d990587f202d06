// menu.cpp - the main menu: one table of labels that is both drawn and
// clicked, and the passes that test it once a millisecond.
#include "app/app.h"
#include "app/texts.h"

#include "export/tables.h"
#include "screen/screen.h"

namespace {

// What a click on a label does; plain labels do nothing.
enum MenuAction { kMenuNone, kMenuExport, kMenuQuit };

// The groups a menu pass tests, in this order; plain labels are in none.
enum MenuPass { kNotTested = -1, kPassRdata, kPassYdata, kPassQuit, kPassGroups };

// A label's area, its edges included: the text is drawn from its top left,
// and a click anywhere inside runs the label's action.
struct MenuRect {
    int x1, y1, x2, y2;
};

struct Rgb {
    int r, g, b;
};

struct MenuItem {
    const char* text;
    MenuRect area;
    Rgb colour;
    MenuAction action;
    const TableDescription* table;  // kMenuExport: the table it writes
    SaveSlot slot;                  // kMenuExport: the save slot it writes
    int pass;                       // a clickable label's group in a menu pass (MenuPass)
};

constexpr Rgb kWhite = {255, 255, 255}, kGreen = {0, 200, 0};

// One row per slot, 40 pixels apart: the game in progress, then save slots
// 1 to 5; the labels in the order they are drawn.
constexpr MenuItem kMenu[] = {
    {kTextCurrentGame, {10, 100, 105, 115}, kWhite, kMenuNone, nullptr, 0, kNotTested},
    {kTextRdataLabel, {240, 100, 360, 116}, kGreen, kMenuExport, &kRdataTable, 0, kPassRdata},
    {kTextYdataLabel, {400, 100, 520, 116}, kGreen, kMenuExport, &kYdataTable, 0, kPassYdata},
    {kTextSlot1, {10, 140, 113, 155}, kWhite, kMenuNone, nullptr, 1, kNotTested},
    {kTextRdataLabel, {240, 140, 360, 156}, kGreen, kMenuExport, &kRdataTable, 1, kPassRdata},
    {kTextYdataLabel, {400, 140, 520, 156}, kGreen, kMenuExport, &kYdataTable, 1, kPassYdata},
    {kTextSlot2, {10, 180, 113, 195}, kWhite, kMenuNone, nullptr, 2, kNotTested},
    {kTextRdataLabel, {240, 180, 360, 196}, kGreen, kMenuExport, &kRdataTable, 2, kPassRdata},
    {kTextYdataLabel, {400, 180, 520, 196}, kGreen, kMenuExport, &kYdataTable, 2, kPassYdata},
    {kTextSlot3, {10, 220, 113, 235}, kWhite, kMenuNone, nullptr, 3, kNotTested},
    {kTextRdataLabel, {240, 220, 360, 236}, kGreen, kMenuExport, &kRdataTable, 3, kPassRdata},
    {kTextYdataLabel, {400, 220, 520, 236}, kGreen, kMenuExport, &kYdataTable, 3, kPassYdata},
    {kTextSlot4, {10, 260, 113, 275}, kWhite, kMenuNone, nullptr, 4, kNotTested},
    {kTextRdataLabel, {240, 260, 360, 276}, kGreen, kMenuExport, &kRdataTable, 4, kPassRdata},
    {kTextYdataLabel, {400, 260, 520, 276}, kGreen, kMenuExport, &kYdataTable, 4, kPassYdata},
    {kTextSlot5, {10, 300, 113, 315}, kWhite, kMenuNone, nullptr, 5, kNotTested},
    {kTextRdataLabel, {240, 300, 360, 316}, kGreen, kMenuExport, &kRdataTable, 5, kPassRdata},
    {kTextYdataLabel, {400, 300, 520, 316}, kGreen, kMenuExport, &kYdataTable, 5, kPassYdata},
    {kTextQuit, {240, 20, 360, 36}, kGreen, kMenuQuit, nullptr, 0, kPassQuit},
};

// Whether the left button is down inside the area. Clicks are ignored
// while the window is inactive or minimised; a right or middle click never
// counts, and the left button counts even with another one held.
bool menu_LeftClickIn(const MenuRect& r) {
    if (IsWindowActive() != 1 && IsWindowedMode() != 0) return false;
    if (!(GetMouseButtons() & kMouseLeft)) return false;
    int x = 0, y = 0;
    GetMousePosition(&x, &y);
    return r.x1 <= x && x <= r.x2 && r.y1 <= y && y <= r.y2;
}

// Runs a clicked label; false once the program is to end. After an export
// the menu is drawn again and pauses 200 ms, so the press that dismissed
// the completion screen does not at once run the label under it.
bool menu_Run(const MenuItem& item) {
    if (item.action == kMenuQuit) {
        appState.quitRequested = 1;
        return false;
    }
    ExportTable(*item.table, item.slot);
    if (appState.quitRequested == 1) return false;
    DrawMainMenu();
    WaitMilliseconds(200);
    return true;
}

}  // namespace

void PrepareMainMenu() {
    for (const MenuItem& item : kMenu) PrepareText(item.text);
}

void DrawMainMenu() {
    ClearScreen(nullptr);
    for (const MenuItem& item : kMenu)
        DrawText(item.area.x1, item.area.y1, item.text, MakeColor(item.colour.r, item.colour.g, item.colour.b), 0);
    Present();
}

void RunMainMenu() {
    DrawMainMenu();
    // Once, before the first pass: let go of whatever is held, then wait
    // for a press, which the first pass then tests.
    if (WaitForRelease() == 0)
        while (PumpMessages() == 0 && CheckAnyInput(kInputAll) == 0) SleepMilliseconds(1);

    for (;;) {
        // A pass tests every "Rdata.csv出力", then every "Ydata.csv出力", then "終了".
        for (int group = 0; group < kPassGroups; ++group)
            for (const MenuItem& item : kMenu)
                if (item.pass == group && menu_LeftClickIn(item.area) && !menu_Run(item)) return;
        SleepMilliseconds(1);
        if (PumpMessages() == -1) {
            appState.quitRequested = 1;
            return;
        }
    }
}
