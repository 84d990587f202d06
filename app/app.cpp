// app.cpp - AppState and the entry function's start-up and shutdown.
#include "app/app.h"

#include "screen/screen.h"

AppState appState = {};

int app_Main() {
    SetWindowTitle("Velkart736");
    ChangeWindowMode(1);  // the log is still on: this call's lines reach "Log.txt"
    SetUserCloseEnabled(0);
    SetRunWhileInactive(1);
    if (SetLogOutput(0) == -1) return -1;
    if (Initialize() == -1) return -1;  // also a second copy while one runs
    SelectBackBuffer(kBackBuffer);
    SetCursorVisible(1);
    appState.smallFont = CreateFontHandle(nullptr, 12, -1, -1, -1, -1, -1, -1);
    appState.quitRequested = 0;
    RunMainMenu();
    return Shutdown() == -1 ? 1 : 0;  // the display lost: not an end anyone asked for
}
