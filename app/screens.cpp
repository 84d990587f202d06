// screens.cpp - the three full-window message screens of an export.
#include "app/app.h"
#include "app/texts.h"

#include "screen/screen.h"

// Each screen is cleared, drawn and then shown by one Present() at the end. The progress screen
// returns so that the export can go on; the other two block in WaitForKey().
void ShowProgressScreen() {
    ClearScreen(nullptr);
    DrawText(240, 20, kTextProgress, MakeColor(0, 200, 0), 0);
    Present();
}

void ShowFailureScreen(const char* line1, const char* line2, bool useSmallFont) {
    const ScreenColor white = MakeColor(255, 255, 255);
    ClearScreen(nullptr);
    if (useSmallFont) {
        DrawTextWithFont(250, 208, line1, white, appState.smallFont, 0, 0);
        DrawTextWithFont(250, 240, line2, white, appState.smallFont, 0, 0);
    } else {
        DrawText(250, 208, line1, white, 0);
        DrawText(250, 240, line2, white, 0);
    }
    Present();
    WaitForKey();
    appState.quitRequested = 1;  // every failure ends the program
}

// Leaves quitRequested alone: exports_Report pumps messages afterwards and sets it on -1,
// otherwise the menu goes on.
void ShowCompletionScreen(const char* reason, const char* done) {
    ClearScreen(nullptr);
    DrawText(20, 20, reason, MakeColor(0, 200, 0), 0);
    DrawText(240, 240, done, MakeColor(255, 255, 255), 0);
    Present();
    WaitForKey();
}
