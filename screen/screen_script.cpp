// screen_script.cpp - the platform interface for unit tests: no window, no
// clock, so the tests run the real core.
//   drawing       recorded as ScriptCall entries; a fill of the whole
//                 buffer in black is recorded as the clear it is
//   input         each pump feeds the core the change to the script's state
//   sleeps        advance a virtual millisecond clock
//   pumps         every one a real one, counted: the script is keyed by them
#include "screen/screen_script.h"
#include "screen/screen_backend.h"

#include <string>
#include <utility>

static std::vector<ScriptInput> script;
static std::vector<ScriptCall> calls;
static std::function<void()> presentHook;
static int pumps = 0, sleeps = 0, initializeResult = 0;
static std::uint64_t clockMs = 0, pumpClockMs = 0;
static bool ranOut = false, anotherCopy = false, displayLost = false;
static ScriptInput fed;  // the state the core has been fed up to
constexpr int kPumpLimit = 1000000;
static const ScriptInput kReleased = {0, 0, 0, 0, 0, 1, 0, 0};

void script_Reset(std::vector<ScriptInput> input) {
    script = std::move(input);
    calls.clear();
    presentHook = nullptr;
    pumps = sleeps = initializeResult = 0;
    clockMs = pumpClockMs = 0;
    ranOut = anotherCopy = displayLost = false;
    fed = kReleased;
    screen_Reset();
    screen_FeedFocus(true);
}

void script_SetInitializeResult(int result) { initializeResult = result; }
void script_SetAnotherCopyRuns() { anotherCopy = true; }
void script_SetDisplayLost() { displayLost = true; }
void script_OnPresent(std::function<void()> hook) { presentHook = std::move(hook); }
const std::vector<ScriptCall>& script_Calls() { return calls; }
int script_Pumps() { return pumps; }
int script_Sleeps() { return sleeps; }
bool script_RanOut() { return ranOut; }
std::uint64_t script_Milliseconds() { return clockMs; }

static ScriptInput script_Now() {
    ScriptInput now = kReleased;
    for (const ScriptInput& step : script)
        if (step.fromPump <= pumps) now = step;
    return now;
}

static void script_Record(ScriptCallKind kind, int x, int y, int x2, int y2, const char* text,
                          ScreenColor color, int font) {
    calls.push_back({kind, x, y, x2, y2, text ? text : "", color, font, pumps, clockMs});
}

std::uint64_t platform_Milliseconds() { return clockMs; }
int platform_DoubleClickMs() { return 500; }

void platform_Sleep(int ms) {
    ++sleeps;
    clockMs += static_cast<std::uint64_t>(ms);
}

// New input may come at any pump, so a block lasts until the clock has
// moved on from the last pump: one millisecond, or none after a sleep.
void platform_Block(int) {
    if (clockMs == pumpClockMs) platform_Sleep(1);
}

PlatformOpen platform_Open(const ScreenSettings& s) {
    std::string prepared;
    for (int i = 0; i < s.preparedCount; ++i) prepared += std::string(s.preparedTexts[i]) + "\n";
    script_Record(kCallInitialize, s.preparedCount, 0, 0, 0, prepared.c_str(), 0, 0);
    if (anotherCopy) return kPlatformAnotherCopy;
    if (initializeResult != 0) return kPlatformFailed;
    // The core starts afresh: the window opens active, with nothing held.
    fed = kReleased;
    screen_FeedFocus(true);
    return kPlatformOpened;
}

void platform_RaiseOtherCopy(const ScreenSettings&) {
    script_Record(kCallRaiseOtherCopy, 0, 0, 0, 0, nullptr, 0, 0);
}

int platform_Close() {
    script_Record(kCallShutdown, 0, 0, 0, 0, nullptr, 0, 0);
    return displayLost ? -1 : 0;
}

// Feeds the events from the state fed so far to `now`, in the order a
// platform reports them: focus, pointer, buttons, keys, pads, quit.
static void script_Feed(const ScriptInput& now) {
    if (now.active != fed.active) screen_FeedFocus(now.active != 0);
    if (now.minimized != fed.minimized) screen_FeedMinimized(now.minimized != 0);
    if (now.x != fed.x || now.y != fed.y) screen_FeedPointer(now.x, now.y);
    for (int bit : {kMouseLeft, kMouseRight, kMouseMiddle})
        if ((now.buttons & bit) != (fed.buttons & bit)) screen_FeedButton(bit, (now.buttons & bit) != 0, now.x, now.y);
    if (now.key != fed.key) {
        if (fed.key) screen_FeedKey(fed.key, false);
        if (now.key) screen_FeedKey(now.key, true);
    }
    if (now.pad != fed.pad) screen_FeedPads(now.pad ? 1u : 0u, 0);
    if (now.quit && !fed.quit) screen_FeedQuit();
    fed = now;
}

// Every pump is a real one: the clock only moves with sleeps. Past the
// limit the code under test looped, and the pump ends it.
int platform_Pump() {
    if (pumps >= kPumpLimit) {
        ranOut = true;
        screen_FeedQuit();
        return 0;
    }
    ++pumps;
    pumpClockMs = clockMs;
    screen_BeginPump();
    script_Feed(script_Now());
    return 0;
}

int platform_Present() {
    script_Record(kCallPresent, 0, 0, 0, 0, nullptr, 0, 0);
    if (presentHook) presentHook();
    return 0;
}

int platform_SetCursorVisible(int) { return 0; }

int platform_FillBox(int x1, int y1, int x2, int y2, ScreenColor color) {
    const bool clear = x1 == 0 && y1 == 0 && x2 == kScreenWidth && y2 == kScreenHeight && color == MakeColor(0, 0, 0);
    script_Record(clear ? kCallClear : kCallBox, x1, y1, x2, y2, nullptr, color, 1);
    return 0;
}

int platform_DrawText(int font, int, int x, int y, const char* text, ScreenColor color) {
    script_Record(kCallText, x, y, 0, 0, text, color, font);
    return 0;
}

int platform_OpenFont(int handle, const char*, int size, int) {
    script_Record(kCallFont, size, 0, 0, 0, nullptr, 0, handle);
    return 0;
}
