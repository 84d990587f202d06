// screen_script.cpp - the screen layer for unit tests: no window, no clock.
//   drawing       recorded as ScriptCall entries
//   input         read from the script's state at the current pump
//   sleeps        advance a virtual millisecond clock
//   PumpMessages  answers -1 once the script says quit, or past its limit
#include "screen/screen_script.h"
#include "screen/screen_backend.h"

#include <utility>

static std::vector<ScriptInput> script;
static std::vector<ScriptCall> calls;
static std::function<void()> presentHook;
static int pumps = 0, sleeps = 0, fontsMade = 0, initializeResult = 0;
static std::uint64_t clockMs = 0;
static bool ranOut = false;
constexpr int kPumpLimit = 1000000;

void script_Reset(std::vector<ScriptInput> input) {
    script = std::move(input);
    calls.clear();
    presentHook = nullptr;
    pumps = sleeps = fontsMade = initializeResult = 0;
    clockMs = 0;
    ranOut = false;
}

void script_SetInitializeResult(int result) { initializeResult = result; }
void script_OnPresent(std::function<void()> hook) { presentHook = std::move(hook); }
const std::vector<ScriptCall>& script_Calls() { return calls; }
int script_Pumps() { return pumps; }
int script_Sleeps() { return sleeps; }
bool script_RanOut() { return ranOut; }

static ScriptInput script_Now() {
    ScriptInput now = {0, 0, 0, 0, 0, 1, 0, 0};
    for (const ScriptInput& step : script)
        if (step.fromPump <= pumps) now = step;
    return now;
}

static void script_Record(ScriptCallKind kind, int x, int y, int x2, int y2, const char* text,
                          ScreenColor color, int font) {
    calls.push_back({kind, x, y, x2, y2, text ? text : "", color, font, pumps});
}

std::uint64_t screen_Milliseconds() { return clockMs; }

void SleepMilliseconds(int ms) {
    ++sleeps;
    clockMs += static_cast<std::uint64_t>(ms < 0 ? 0 : ms);
}

int Initialize() {
    script_Record(kCallInitialize, 0, 0, 0, 0, nullptr, 0, 0);
    return initializeResult;
}

int Shutdown() {
    script_Record(kCallShutdown, 0, 0, 0, 0, nullptr, 0, 0);
    return 0;
}

int PumpMessages() {
    if (pumps >= kPumpLimit) {
        ranOut = true;
        return -1;
    }
    ++pumps;
    return script_Now().quit ? -1 : 0;
}

int SelectBackBuffer(int screen) { return screen == kBackBuffer ? 0 : -1; }

int Present() {
    script_Record(kCallPresent, 0, 0, 0, 0, nullptr, 0, 0);
    if (presentHook) presentHook();
    return 0;
}

int SetCursorVisible(int) { return 0; }

int ClearScreen(const void* area) {
    if (area) return -1;
    script_Record(kCallClear, 0, 0, 0, 0, nullptr, 0, 0);
    return 0;
}

int FillBox(int x1, int y1, int x2, int y2, ScreenColor color, int filled) {
    script_Record(kCallBox, x1, y1, x2, y2, nullptr, color, filled);
    return 0;
}

int DrawText(int x, int y, const char* text, ScreenColor color, ScreenColor) {
    script_Record(kCallText, x, y, 0, 0, text, color, kDefaultFont);
    return 0;
}

int CreateFontHandle(const char*, int size, int, int, int, int, int, int handle) {
    if (handle != -1) return -1;
    script_Record(kCallFont, size, 0, 0, 0, nullptr, 0, ++fontsMade);
    return fontsMade;
}

int DrawTextWithFont(int x, int y, const char* text, ScreenColor color, int font, ScreenColor,
                     int vertical) {
    if (vertical) return -1;
    script_Record(kCallText, x, y, 0, 0, text, color, font);
    return 0;
}

int GetMousePosition(int* x, int* y) {
    ScriptInput now = script_Now();
    if (x) *x = now.x;
    if (y) *y = now.y;
    return 0;
}

int GetMouseButtons() { return script_Now().buttons; }

int CheckAnyInput(int mask) {
    ScriptInput now = script_Now();
    if ((mask & kInputKeys) && now.key) return now.key;
    if ((mask & kInputMouse) && now.buttons && now.active && !now.minimized && now.x >= 0 &&
        now.x < kScreenWidth && now.y >= 0 && now.y < kScreenHeight)
        return -1;
    return 0;
}

int IsWindowActive() {
    ScriptInput now = script_Now();
    return now.active && !now.minimized ? 1 : 0;
}
