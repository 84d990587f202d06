// screen_core.cpp - every function of screen.h, on the platform interface
// of screen_backend.h: the settings made before Initialize, the "Log.txt"
// log, the argument checks, the fonts' cells, the one input state with its
// queries, the sleeps and waits with their idle limit, and the Shift-JIS
// cell walk.
#include "screen/screen.h"
#include "screen/screen_backend.h"
#include "i18n/i18n.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

static ScreenSettings settings = {"", 0, 1, 0, {}, 0};
static int logEnabled = 1;
static int logStarted = 0;

const ScreenSettings& screen_Settings() { return settings; }

void screen_Report(const char* what, const char* detail) {
    if (detail) std::fprintf(stderr, "%s: %s: %s\n", settings.title, what, detail);
    else std::fprintf(stderr, "%s: %s\n", settings.title, what);
}

// The log is re-created at the first line of every run, then appended to;
// each line is closed at once, so it survives whatever comes next. The
// first line is written over the last run's log, which is then cut after
// it: emptying the file first made the file system free its blocks and
// write the new ones out at once, the better part of a millisecond before
// the window could open.
int WriteLogLine(const char* line) {
    if (!line) return -1;
    const bool first = !logStarted;
    logStarted = 1;
    std::FILE* f = first ? std::fopen("Log.txt", "r+b") : nullptr;
    if (!f) f = std::fopen("Log.txt", first ? "wb" : "ab");
    if (!f) return -1;  // a read-only folder costs the log, nothing else
    bool written = std::fputs(line, f) >= 0 && std::fputs("\r\n", f) >= 0;
    const long length = first ? std::ftell(f) : 0;
    if (std::fclose(f) != 0) written = false;
    if (first) {
        std::error_code error;
        std::filesystem::resize_file("Log.txt", length > 0 ? static_cast<std::uintmax_t>(length) : 0, error);
        if (error || length < 0) written = false;
    }
    return written ? 0 : -1;
}

// The layer's own lines, while its log is on.
static void screen_Log(const char* line) {
    if (logEnabled) WriteLogLine(line);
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

int PrepareText(const char* text) {
    if (!text || settings.preparedCount >= kMaxPreparedTexts) return -1;
    settings.preparedTexts[settings.preparedCount++] = text;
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

// A quiet window blocks this long at most between pumps: some platforms
// apply focus changes only on a later pump, and hot-plugged pads show up
// on one. Nothing the tool waits for changes without input otherwise.
constexpr int kIdleBlockMs = 250;

// The fonts made so far, by handle: each one's full-width cell. Handle 0,
// the default font, is there from the start.
constexpr int kMaxFonts = 16;
static int fontCells[kMaxFonts] = {kDefaultFontSize};
static int fontCount = 1;
static int windowOpen = 0;

void screen_Reset() {
    input = ScreenInput{};
    fontCount = 1;
    windowOpen = 0;
}

void screen_BeginPump() {
    input.pumped = 1;
    input.lastPumpMs = platform_Milliseconds();
    input.buttonsPressed = 0;
    input.keyPressed = 0;
    input.padsPressed = 0;
}

bool screen_PumpFromLatch() {
    if (input.quit || (input.pumped && platform_Milliseconds() == input.lastPumpMs)) return true;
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
    const std::uint64_t now = platform_Milliseconds();
    const bool paired = input.presses > 0 && !input.lastPressPaired && input.lastPressBit == bit &&
                        now - input.lastPressMs < static_cast<std::uint64_t>(platform_DoubleClickMs());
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

// Any button or direction of any pad counts as held.
void screen_FeedPads(std::uint32_t buttons, unsigned directions) {
    const bool held = buttons != 0 || directions != 0;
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
    const std::uint64_t start = platform_Milliseconds();
    const std::uint64_t length = static_cast<std::uint64_t>(ms < 0 ? 0 : ms);
    for (;;) {
        if (PumpMessages() == -1) return 0;
        const std::uint64_t passed = platform_Milliseconds() - start;
        if (passed >= length) return 0;
        const std::uint64_t left = length - passed;
        platform_Block(left < static_cast<std::uint64_t>(kIdleBlockMs) ? static_cast<int>(left) : kIdleBlockMs);
    }
}

void SleepMilliseconds(int ms) {
    if (ms > 0) platform_Sleep(ms);
    platform_Block(kIdleBlockMs);
}

// --- lifetime ---

int Initialize() {
    if (windowOpen) return -1;
    screen_Reset();
    const PlatformOpen opened = platform_Open(settings);
    settings.preparedCount = 0;  // the texts were for this window's first frame
    switch (opened) {
    case kPlatformOpened:
        windowOpen = 1;
        return 0;
    case kPlatformAnotherCopy:
        platform_RaiseOtherCopy(settings);
        screen_Report(_("already running; its window is brought to the front"));
        return -1;
    case kPlatformFailed:
        break;
    }
    return -1;
}

int Shutdown() {
    const int closed = platform_Close();
    screen_Reset();
    return closed;
}

int PumpMessages() { return platform_Pump() == -1 ? -1 : screen_PumpAnswer(); }

// --- drawing ---

// Drawing always goes to the back buffer; only that choice is accepted.
int SelectBackBuffer(int screen) { return screen == kBackBuffer ? 0 : -1; }

int Present() { return platform_Present(); }

int SetCursorVisible(int visible) { return platform_SetCursorVisible(visible ? 1 : 0); }

int ClearScreen(const void* area) {
    if (area) return -1;
    return platform_FillBox(0, 0, kScreenWidth, kScreenHeight, MakeColor(0, 0, 0));
}

// Fills x1 <= x < x2, y1 <= y < y2 clipped to the buffer; nothing left is
// no failure.
static int screen_Fill(int x1, int y1, int x2, int y2, ScreenColor color) {
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 > kScreenWidth) x2 = kScreenWidth;
    if (y2 > kScreenHeight) y2 = kScreenHeight;
    if (x2 <= x1 || y2 <= y1) return 0;
    return platform_FillBox(x1, y1, x2, y2, color);
}

int FillBox(int x1, int y1, int x2, int y2, ScreenColor color, int filled) {
    if (filled) return screen_Fill(x1, y1, x2, y2, color);
    if (x2 <= x1 || y2 <= y1) return 0;
    // The outline: its four one-pixel edges.
    const int top = screen_Fill(x1, y1, x2, y1 + 1, color), bottom = screen_Fill(x1, y2 - 1, x2, y2, color),
              left = screen_Fill(x1, y1, x1 + 1, y2, color), right = screen_Fill(x2 - 1, y1, x2, y2, color);
    return top == -1 || bottom == -1 || left == -1 || right == -1 ? -1 : 0;
}

int DrawText(int x, int y, const char* text, ScreenColor color, ScreenColor edgeColor) {
    return DrawTextWithFont(x, y, text, color, kDefaultFont, edgeColor, 0);
}

// Every font is a face at a size and weight; type, character set, edge and
// italic are not drawn by any backend.
int CreateFontHandle(const char* face, int size, int thickness, int /*type*/, int /*charSet*/,
                     int /*edgeSize*/, int /*italic*/, int handle) {
    if (handle != -1 || fontCount >= kMaxFonts) return -1;
    if (size == -1) size = kDefaultFontSize;
    if (thickness == -1) thickness = kDefaultFontWeight / 100;
    // Thickness 0 to 9 is weight 0 to 900; a cell is at most the window.
    if (size <= 0 || size > kScreenHeight || thickness < 0 || thickness > 9) return -1;
    if (platform_OpenFont(fontCount, face, size, thickness * 100) == -1) return -1;
    fontCells[fontCount] = size;
    return fontCount++;
}

// The edge colour has no effect: no font has an edge.
int DrawTextWithFont(int x, int y, const char* text, ScreenColor color, int font, ScreenColor /*edgeColor*/,
                     int vertical) {
    if (!text || vertical || font < 0 || font >= fontCount) return -1;
    return platform_DrawText(font, fontCells[font], x, y, text, color);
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
