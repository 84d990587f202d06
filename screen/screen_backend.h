// screen_backend.h - what screen_core.cpp needs from the platform file.
#pragma once

// Settings made before Initialize; the backends read them.
struct ScreenSettings {
    char title[64];
    int windowed;
    int userCloseEnabled;
    int runWhileInactive;
};

// The settings made so far.
const ScreenSettings& screen_Settings();
// Appends one line to "Log.txt" while the log is on.
void screen_Log(const char* line);
// Forgets presses latched so far, so that a wait starts from what is held.
void screen_ClearLatches();
