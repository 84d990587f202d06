// screen_script.cpp - the screen layer for unit tests: no window, no clock.
//   drawing       recorded as ScriptCall entries
//   input         each pump feeds the core the change to the script's state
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
static ScriptInput fed;  // the state the core has been fed up to
constexpr int kPumpLimit = 1000000;
static const ScriptInput kReleased = {0, 0, 0, 0, 0, 1, 0, 0};

void script_Reset(std::vector<ScriptInput> input) {
    script = std::move(input);
    calls.clear();
    presentHook = nullptr;
    pumps = sleeps = fontsMade = initializeResult = 0;
    clockMs = 0;
    ranOut = false;
    fed = kReleased;
    screen_InputReset();
    screen_FeedFocus(true);
}

void script_SetInitializeResult(int result) { initializeResult = result; }
void script_OnPresent(std::function<void()> hook) { presentHook = std::move(hook); }
const std::vector<ScriptCall>& script_Calls() { return calls; }
int script_Pumps() { return pumps; }
int script_Sleeps() { return sleeps; }
bool script_RanOut() { return ranOut; }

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

std::uint64_t script_Milliseconds() { return clockMs; }
std::uint64_t screen_Milliseconds() { return clockMs; }
int screen_DoubleClickMs() { return 500; }

void SleepMilliseconds(int ms) {
    ++sleeps;
    clockMs += static_cast<std::uint64_t>(ms < 0 ? 0 : ms);
}

// Input may come at any pump, so a block is one sleep.
void screen_Block(int) { SleepMilliseconds(1); }

int Initialize() {
    script_Record(kCallInitialize, 0, 0, 0, 0, nullptr, 0, 0);
    return initializeResult;
}

int Shutdown() {
    script_Record(kCallShutdown, 0, 0, 0, 0, nullptr, 0, 0);
    return 0;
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
    if (now.pad != fed.pad) screen_FeedPads(now.pad != 0);
    if (now.quit && !fed.quit) screen_FeedQuit();
    fed = now;
}

// Every pump is a real one: the clock only moves with sleeps.
int PumpMessages() {
    if (pumps >= kPumpLimit) {
        ranOut = true;
        return -1;
    }
    ++pumps;
    screen_BeginPump();
    script_Feed(script_Now());
    return screen_PumpAnswer();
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

