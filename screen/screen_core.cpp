// screen_core.cpp - the part of the screen layer every backend shares:
//   the settings made before Initialize, the "Log.txt" log, the one input
//   state with its queries, the waits, and the Shift-JIS cell walk.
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

// Everything the backends have fed, reset by assignment.
struct ScreenInput {
    int quit;
    int active, minimized;
    int x, y;
    int buttonsHeld;     // went down and not yet up, wherever the pointer is
    int buttonsPressed;  // went down since the pump before
    int keysHeld[32];    // in the order they went down
    int keyCount;
    int keyPressed;      // the first key down since the pump before
    int padsHeld, padsPressed;
    std::uint64_t lastPumpMs;
    int pumped;
    // The double-click rule of WaitForKey.
    int presses;               // mouse presses so far
    int lastPressBit;
    int lastPressPaired;       // the last press was a double-click's second
    std::uint64_t lastPressMs;
    int waiting;               // inside WaitForKey's press step
    int pressesBeforeWait;
    int buttonsIgnored;        // held by a press the wait does not count
};

static ScreenInput input = {};

void screen_InputReset() { input = ScreenInput{}; }

void screen_BeginPump() {
    input.pumped = 1;
    input.lastPumpMs = screen_Milliseconds();
    input.buttonsPressed = 0;
    input.keyPressed = 0;
    input.padsPressed = 0;
}

bool screen_PumpFromLatch() {
    if (input.quit || (input.pumped && screen_Milliseconds() == input.lastPumpMs)) return true;
    screen_BeginPump();
    return false;
}

int screen_PumpAnswer() { return input.quit ? -1 : 0; }

void screen_FeedPointer(int x, int y) {
    input.x = x;
    input.y = y;
}

void screen_FeedButton(int bit, bool down, int x, int y) {
    screen_FeedPointer(x, y);
    if (!down) {
        input.buttonsHeld &= ~bit;
        input.buttonsIgnored &= ~bit;
        return;
    }
    // A press within the double-click time of the one before, with the same
    // button, is that one's second unless that one was a second itself.
    const std::uint64_t now = screen_Milliseconds();
    const bool paired = input.presses > 0 && !input.lastPressPaired && input.lastPressBit == bit &&
                        now - input.lastPressMs < static_cast<std::uint64_t>(screen_DoubleClickMs());
    // The first press of a wait, pairing with one from before it, is the
    // end of a double-click that opened the screen: the user meant no answer.
    const bool ignored = paired && input.waiting && input.presses == input.pressesBeforeWait;
    ++input.presses;
    input.lastPressBit = bit;
    input.lastPressPaired = paired ? 1 : 0;
    input.lastPressMs = now;
    input.buttonsHeld |= bit;
    if (ignored) {
        input.buttonsIgnored |= bit;
    } else {
        input.buttonsPressed |= bit;
    }
}

void screen_FeedButtonsLost() {
    input.buttonsHeld = 0;
    input.buttonsIgnored = 0;
}

void screen_FeedKey(int code, bool down) {
    int kept = 0;
    for (int i = 0; i < input.keyCount; ++i)
        if (input.keysHeld[i] != code) input.keysHeld[kept++] = input.keysHeld[i];
    input.keyCount = kept;
    if (!down) return;
    if (input.keyCount < static_cast<int>(sizeof input.keysHeld / sizeof input.keysHeld[0]))
        input.keysHeld[input.keyCount++] = code;
    if (!input.keyPressed) input.keyPressed = code;
}

void screen_FeedFocus(bool active) {
    input.active = active ? 1 : 0;
    if (!active) input.keyCount = 0;
}

void screen_FeedMinimized(bool minimized) { input.minimized = minimized ? 1 : 0; }

void screen_FeedPads(bool held) {
    if (held && !input.padsHeld) input.padsPressed = 1;
    input.padsHeld = held ? 1 : 0;
}

void screen_FeedQuit() { input.quit = 1; }

int GetMousePosition(int* x, int* y) {
    if (x) *x = input.x;
    if (y) *y = input.y;
    return 0;
}

int GetMouseButtons() { return input.buttonsHeld | input.buttonsPressed; }

int IsWindowActive() { return input.active && !input.minimized ? 1 : 0; }

// CheckAnyInput, with the buttons a wait does not count left out.
static int screen_AnyInput(int mask, int buttonsIgnored) {
    if (mask & kInputKeys) {
        if (input.keyCount) return input.keysHeld[0];
        if (input.keyPressed) return input.keyPressed;
    }
    if ((mask & kInputPads) && (input.padsHeld || input.padsPressed)) return -1;
    const int buttons = (input.buttonsHeld & ~buttonsIgnored) | input.buttonsPressed;
    if ((mask & kInputMouse) && buttons && IsWindowActive() && input.x >= 0 && input.x < kScreenWidth &&
        input.y >= 0 && input.y < kScreenHeight)
        return -1;
    return 0;
}

int CheckAnyInput(int mask) { return screen_AnyInput(mask, 0); }

int WaitForRelease() {
    for (;;) {
        if (PumpMessages() == -1) return -1;
        if (!input.keyCount && !input.padsHeld && !input.buttonsHeld) return 0;
        SleepMilliseconds(1);
    }
}

int WaitForKey() {
    if (WaitForRelease() == -1) return 0;
    input.waiting = 1;
    input.pressesBeforeWait = input.presses;
    int code = 0;
    for (;;) {
        if (PumpMessages() == -1) break;
        code = screen_AnyInput(kInputAll, input.buttonsIgnored);
        if (code != 0) break;
        SleepMilliseconds(1);
    }
    input.waiting = 0;
    return code;
}

int WaitMilliseconds(int ms) {
    // Timed by the clock, not by counting sleeps, which each overshoot.
    const std::uint64_t start = screen_Milliseconds();
    const std::uint64_t length = static_cast<std::uint64_t>(ms < 0 ? 0 : ms);
    for (;;) {
        if (PumpMessages() == -1) return 0;
        const std::uint64_t passed = screen_Milliseconds() - start;
        if (passed >= length) return 0;
        screen_Block(static_cast<int>(length - passed));
    }
}

static bool screen_IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

void screen_WalkCells(const char* text, int x, int full,
                      void (*visit)(const char* bytes, std::size_t length, int x, void* context),
                      void* context) {
    for (const char* p = text; *p;) {
        const std::size_t length = screen_IsLeadByte(static_cast<unsigned char>(*p)) && p[1] ? 2 : 1;
        visit(p, length, x, context);
        x += length == 2 ? full : full / 2;
        p += length;
    }
}
