// screen_backend.h - the platform interface. screen_core.cpp owns every
// function of screen.h; a backend file defines the platform_ functions
// below and nothing else of the layer. A new backend starts as a copy of
// this list, each body filled in (the comments on the declarations say
// what each must do):
//
//   PlatformOpen platform_Open(const ScreenSettings& settings) {}
//   void platform_RaiseOtherCopy(const ScreenSettings& settings) {}
//   int platform_Close() {}
//   int platform_Pump() {}
//   int platform_Present() {}
//   int platform_FillBox(int x1, int y1, int x2, int y2, ScreenColor color) {}
//   int platform_DrawText(int font, int cellSize, int x, int y, const char* text, ScreenColor color) {}
//   int platform_OpenFont(int handle, const char* face, int size, int weight) {}
//   int platform_SetCursorVisible(int visible) {}
//   void platform_Sleep(int ms) {}
//   void platform_Block(int ms) {}
//   std::uint64_t platform_Milliseconds() {}
//   int platform_DoubleClickMs() {}
//
// The core in turn gives a backend the settings, the input state it feeds
// (screen_Feed...), the cell walk for text and one way to report a fault.
// Sizes, argument checks, colour packing, the idle limit, the waits and
// every input rule are the core's; a backend only translates.
#pragma once

#include <cstddef>
#include <cstdint>

#include "screen/screen.h"

// Settings made before Initialize; the backends read them.
constexpr int kMaxPreparedTexts = 32;

struct ScreenSettings {
    char title[64];
    int windowed;
    int userCloseEnabled;
    int runWhileInactive;
    const char* preparedTexts[kMaxPreparedTexts];  // PrepareText's, in order
    int preparedCount;
};

// Window geometry every backend uses.
constexpr int kScreenWidth = 640, kScreenHeight = 480;
// The default font (kDefaultFont): "ＭＳ ゴシック" or its stand-in.
constexpr int kDefaultFontSize = 16, kDefaultFontWeight = 600;
// Pad directions fed with screen_FeedPads.
constexpr unsigned kPadUp = 1, kPadRight = 2, kPadDown = 4, kPadLeft = 8;

// ---------------------------------------------------------------------------
// What each backend provides.

enum PlatformOpen { kPlatformOpened, kPlatformFailed, kPlatformAnotherCopy };

// Opens the centred, fixed-size window with a kScreenWidth x kScreenHeight
// client area, minimise and close boxes, titled settings.title, which also
// names the window's class; the default font is open as handle 0, the back
// buffer black. kPlatformAnotherCopy when a copy with the same title runs
// (nothing is opened); kPlatformFailed after a screen_Report of the reason.
PlatformOpen platform_Open(const ScreenSettings& settings);
// Brings the window of the copy that runs to the front, restored if it was
// minimised.
void platform_RaiseOtherCopy(const ScreenSettings& settings);
// Closes the window and releases everything, safe when nothing is open;
// -1 when the connection to the display was lost.
int platform_Close();
// Feeds the core what the platform reports, starting with screen_BeginPump,
// or returning at once when screen_PumpFromLatch() says a pump this
// millisecond already did. -1 when no window is open.
int platform_Pump();
// Shows the back buffer in the window.
int platform_Present();
// Fills x1 <= x < x2, y1 <= y < y2 of the back buffer, already clipped to
// it and never empty.
int platform_FillBox(int x1, int y1, int x2, int y2, ScreenColor color);
// Draws an opened font's text, each character in its own cell from (x, y):
// screen_WalkCells with the font's cell size.
int platform_DrawText(int font, int cellSize, int x, int y, const char* text, ScreenColor color);
// Opens the font the core will know as `handle` (1, 2, ... in order): the
// face named (null: the default's), `size` pixels to the em, `weight` as
// 100 to 900. -1 when it cannot.
int platform_OpenFont(int handle, const char* face, int size, int weight);
int platform_SetCursorVisible(int visible);
// Sleeps `ms` (> 0) at least.
void platform_Sleep(int ms);
// Blocks until the platform has something for the window, a quit arrives,
// or `ms` pass; may return early, and shortens `ms` only to read pads.
void platform_Block(int ms);
// Milliseconds from an arbitrary start, never going back.
std::uint64_t platform_Milliseconds();
// The platform's double-click time in milliseconds.
int platform_DoubleClickMs();

// ---------------------------------------------------------------------------
// What the core gives the backends.

// The settings made so far.
const ScreenSettings& screen_Settings();
// One line on stderr: "<title>: <what>", or "<title>: <what>: <detail>".
void screen_Report(const char* what, const char* detail = nullptr);

// Forgets all input and every font but the default, as at the start: at
// Initialize and at Shutdown, and for the scripted backend at each reset.
void screen_Reset();
// Notes a pump's time and clears the presses latched by the pump before.
void screen_BeginPump();
// True when a quit was fed or a pump was made within this millisecond: the
// pump then asks the platform nothing, and the presses latched stay for the
// next pump that does. Otherwise it begins a pump as screen_BeginPump does.
bool screen_PumpFromLatch();
// What a pump answers from the state: -1 once a quit was fed, else 0.
int screen_PumpAnswer();
// The pointer moved, in client pixels.
void screen_FeedPointer(int x, int y);
// A button (kMouseLeft...) went down or up at (x, y). A press is latched
// until the next pump, so a click shorter than a pump still counts.
void screen_FeedButton(int bit, bool down, int x, int y);
// Every button up: the platform can no longer say when they are let go.
void screen_FeedButtonsLost();
// A key went down or up, as its USB HID usage ID (kKeyOther for a key
// without one); repeats are not fed.
void screen_FeedKey(int code, bool down);
// The window gained or lost the keyboard focus; losing it lets go of every
// key, since the platform reports no key-up to an unfocused window.
void screen_FeedFocus(bool active);
void screen_FeedMinimized(bool minimized);
// The buttons (bit n: button n) and directions (kPadUp...) held now on all
// pads together.
void screen_FeedPads(std::uint32_t buttons, unsigned directions);
// The program is to end: a quit from outside or the window destroyed.
void screen_FeedQuit();

// Walks a Shift-JIS text cell by cell: visit(bytes, length, x, context) for
// each character, x advancing by `full` for two-byte characters and by
// half of it for one-byte ones.
void screen_WalkCells(const char* text, int x, int full,
                      void (*visit)(const char* bytes, std::size_t length, int x, void* context),
                      void* context);
