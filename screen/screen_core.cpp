// screen_core.cpp - the part of the screen layer every backend shares:
//   the settings made before Initialize, the "Log.txt" log, the two waits.
#include "screen/screen.h"
#include "screen/screen_backend.h"

#include <cstdio>
#include <cstring>

static ScreenSettings settings = {"", 0, 1, 0};
static int logEnabled = 1;
static int logStarted = 0;

const ScreenSettings& screen_Settings() { return settings; }

// The log is re-created at the first line of every run, then appended to.
static void screen_Log(const char* line) {
    if (!logEnabled) return;
    std::FILE* f = std::fopen("Log.txt", logStarted ? "ab" : "wb");
    logStarted = 1;
    if (!f) return;  // a read-only folder costs the log, nothing else
    std::fputs(line, f);
    std::fputs("\r\n", f);
    std::fclose(f);
}

int SetWindowTitle(const char* text) {
    if (!text) return -1;
    std::snprintf(settings.title, sizeof settings.title, "%s", text);
    return 0;
}

int ChangeWindowMode(int windowed) {
    settings.windowed = windowed ? 1 : 0;
    screen_Log(windowed ? "ChangeWindowMode: windowed mode requested"
                        : "ChangeWindowMode: full-screen mode requested");
    screen_Log(windowed ? "ChangeWindowMode: the window will have a 640x480 client area"
                        : "ChangeWindowMode: the screen will be 640x480");
    return 0;
}

int SetUserCloseEnabled(int enabled) {
    settings.userCloseEnabled = enabled ? 1 : 0;
    return 0;
}

int SetRunWhileInactive(int enabled) {
    settings.runWhileInactive = enabled ? 1 : 0;
    return 0;
}

int SetLogOutput(int enabled) {
    logEnabled = enabled ? 1 : 0;
    return 0;
}

int IsWindowedMode() { return settings.windowed; }

// One packing for every backend, 0xAARRGGBB, which each decodes when it draws.
ScreenColor MakeColor(int r, int g, int b) {
    auto clamp = [](int v) { return static_cast<ScreenColor>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return 0xFF000000u | clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

int WaitForKey() {
    // Something held from before the wait began must be let go first.
    for (;;) {
        if (PumpMessages() == -1) return 0;
        if (CheckAnyInput(kInputAll) == 0) break;
        SleepMilliseconds(1);
    }
    for (;;) {
        if (PumpMessages() == -1) return 0;
        int code = CheckAnyInput(kInputAll);
        if (code != 0) return code;
        SleepMilliseconds(1);
    }
}

int WaitMilliseconds(int ms) {
    // Timed by the clock, not by counting sleeps, which each overshoot.
    const std::uint64_t start = screen_Milliseconds();
    while (screen_Milliseconds() - start < static_cast<std::uint64_t>(ms < 0 ? 0 : ms)) {
        if (PumpMessages() == -1) return 0;
        SleepMilliseconds(1);
    }
    return 0;
}
