// screen_backend.h - what screen_core.cpp and the platform files share.
//
// The core keeps the one input state; a backend's PumpMessages starts with
// screen_BeginPump and then feeds it what the platform reported. Every
// backend provides the three functions at the end.
#pragma once

#include <cstddef>
#include <cstdint>

// Settings made before Initialize; the backends read them.
struct ScreenSettings {
    char title[64];
    int windowed;
    int userCloseEnabled;
    int runWhileInactive;
};

// The settings made so far.
const ScreenSettings& screen_Settings();

// Window geometry every backend uses.
constexpr int kScreenWidth = 640, kScreenHeight = 480;

// --- the input state ---
// Forgets all input: at Initialize and at Shutdown.
void screen_InputReset();
// Notes a pump's time and clears the presses latched by the pump before.
void screen_BeginPump();
// True when a quit was fed or a pump was made within this millisecond: the
// caller answers screen_PumpAnswer() without asking the platform, and the
// presses latched stay for the next pump that does. Otherwise it begins a
// pump as screen_BeginPump does.
bool screen_PumpFromLatch();
// What the pump answers from the state: -1 once a quit was fed, else 0.
int screen_PumpAnswer();
// The pointer moved, in client pixels.
void screen_FeedPointer(int x, int y);
// A button (kMouseLeft...) went down or up at (x, y). A press is latched
// until the next pump, so a click shorter than a pump still counts.
void screen_FeedButton(int bit, bool down, int x, int y);
// Every button up: the platform can no longer say when they are let go.
void screen_FeedButtonsLost();
// A key went down or up; repeats are not fed.
void screen_FeedKey(int code, bool down);
// The window gained or lost the keyboard focus; losing it lets go of every
// key, since the platform reports no key-up to an unfocused window.
void screen_FeedFocus(bool active);
void screen_FeedMinimized(bool minimized);
// Whether any pad button or direction is held now; going from none to some
// latches a press.
void screen_FeedPads(bool held);
// The program is to end: a quit from outside or the window destroyed.
void screen_FeedQuit();

// Walks a Shift-JIS text cell by cell: visit(bytes, length, x, context) for
// each character, x advancing by `full` for two-byte characters and by
// half of it for one-byte ones.
void screen_WalkCells(const char* text, int x, int full,
                      void (*visit)(const char* bytes, std::size_t length, int x, void* context),
                      void* context);

// --- provided by each backend ---
// Milliseconds from an arbitrary start; the scripted backend counts its sleeps.
std::uint64_t screen_Milliseconds();
// Blocks until the platform has something for the window, a quit arrives,
// or `ms` pass; may return early.
void screen_Block(int ms);
// The platform's double-click time in milliseconds.
int screen_DoubleClickMs();
