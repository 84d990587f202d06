// app.cpp - AppState and the entry function's start-up and shutdown.
#include "app/app.h"

#include "screen/screen.h"

AppState appState = {};

constexpr char kTitle[] = "Velkart736";

int app_Main() {
    SetWindowTitle(kTitle);
    log_Identity(kTitle);  // re-creates "Log.txt"
    ChangeWindowMode(1);   // the log is still on: this call's lines reach "Log.txt"
    log_Folders(kGameFolder);
    SetUserCloseEnabled(0);
    SetRunWhileInactive(1);
    if (SetLogOutput(0) == -1) return -1;
    PrepareMainMenu();  // its glyphs made while the window opens
    if (Initialize() == -1) return -1;  // also a second copy while one runs
    SelectBackBuffer(kBackBuffer);
    SetCursorVisible(1);
    appState.smallFont = CreateFontHandle(nullptr, 12, -1, -1, -1, -1, -1, -1);
    appState.quitRequested = 0;
    RunMainMenu();
    return Shutdown() == -1 ? 1 : 0;  // the display lost: not an end anyone asked for
}
