// screen.h - the window, drawing and input layer the tool runs on.
//
// screen_core.cpp defines every function here, on the small platform
// interface of screen_backend.h, which each backend fills in:
//   screen_sdl.cpp     Linux: SDL2 + SDL2_ttf + fontconfig + iconv + Xlib
//   screen_win32.cpp   Windows: Win32 GDI only
//   screen_script.cpp  tests: records drawing, plays a script of input
// So the argument checks, the waits and the input rules below hold alike on
// every platform. What differs:
//
//                      SDL (Linux)               Win32                    script
//   pads               SDL joystick buttons,     winmm joyGetPosEx        the script's
//                      hats (opened after the    buttons, POV (probed
//                      first frame)              after the first frame)
//   one-copy lock      per user and title        per session and title    none
//                      (flock in XDG_RUNTIME_DIR) (window class + mutex)
//   a second copy      raises the first's window restores and brings the  -
//                      (_NET_ACTIVE_WINDOW, or   first's window to the
//                      XMapRaised + focus)       foreground
//   window destroyed   pump answers -1           pump answers -1          -
//   display lost       pump answers -1;          -                        -
//                      Shutdown -1; lost while
//                      Shutdown runs: the line,
//                      then exit status 1
//   quit from outside  SIGTERM, SIGINT, SIGHUP,  WM_QUIT                  the script's
//                      SIGQUIT
//   double-click time  500 ms                    GetDoubleClickTime       500 ms
//
// Conventions: every operation answers -1 on failure and 0 otherwise unless
// its comment says more. PumpMessages answering -1 means "end the program".
// Texts are NUL-terminated Shift-JIS (code page 932) byte strings. Key codes
// are USB HID keyboard usage IDs (4 "A" ... 44 Space ... 231 right GUI) on
// every platform; a key without one answers kKeyOther. The layer writes its
// faults to stderr as "<window title>: <what>", one line each.
#pragma once

#include <cstdint>

using ScreenColor = std::uint32_t;

// The default font's handle; CreateFontHandle hands out the ones after it.
constexpr int kDefaultFont = 0;
// SelectBackBuffer's argument for the hidden back buffer.
constexpr int kBackBuffer = -2;
// CheckAnyInput mask bits and GetMouseButtons bits.
constexpr int kInputKeys = 1, kInputPads = 2, kInputMouse = 4, kInputAll = 7;
constexpr int kMouseLeft = 1, kMouseRight = 2, kMouseMiddle = 4;
// The key code of a key that has no USB HID usage ID.
constexpr int kKeyOther = 512;

// --- made before Initialize, in this order ---
// Window caption; also names the window class, so it keys the one-copy rule.
int SetWindowTitle(const char* text);
// 1 runs in a window. Writes two lines to the log while it is on.
int ChangeWindowMode(int windowed);
// 0 makes the close box, Alt+F4 and the system menu's Close do nothing.
int SetUserCloseEnabled(int enabled);
// 1 keeps everything running while the window is inactive or minimised.
int SetRunWhileInactive(int enabled);
// 0 stops the layer's log ("Log.txt" in the current folder).
int SetLogOutput(int enabled);
// A text the first frame will draw in the default font, so that a backend
// can have its glyphs ready while the window opens; draws nothing. The text
// must last until Initialize returns; at most 32 are kept.
int PrepareText(const char* text);
// Adds a line of the program's own to "Log.txt", whether or not the layer's
// log is on. The first line of a run, the program's or the layer's,
// re-creates the file.
int WriteLogLine(const char* line);

// --- lifetime ---
// Opens the centred 640x480 window; -1 without a display or while another
// copy with the same title runs, whose window it then brings to the front.
int Initialize();
// Closes the window and releases everything; -1 when the connection to the
// display was lost, which leaves the window to the end of the process.
int Shutdown();
// Handles pending messages without waiting; -1 once the window is gone or a
// quit message came from outside (never from the user). Within a
// millisecond of the last pump it answers from the state that pump left,
// so an export may pump as often as it likes.
int PumpMessages();
// Sleeps at least `ms`, then on until input, a quit or the layer's idle
// limit: nothing the tool waits for changes without input, and a timed
// wait uses WaitMilliseconds. The scripted backend only moves its clock.
void SleepMilliseconds(int ms);

// --- drawing ---
// kBackBuffer: draw to a hidden 640x480 buffer that Present shows.
int SelectBackBuffer(int screen);
// Makes the back buffer visible.
int Present();
int SetCursorVisible(int visible);
// An opaque colour from 0-255 components.
ScreenColor MakeColor(int r, int g, int b);
// Clears the whole back buffer to black; area must be null.
int ClearScreen(const void* area);
// A box from (x1, y1) to (x2, y2), the far edges exclusive.
int FillBox(int x1, int y1, int x2, int y2, ScreenColor color, int filled);
// Text in the default font, (x, y) the top left of its first cell.
int DrawText(int x, int y, const char* text, ScreenColor color, ScreenColor edgeColor);
// A new font; a null face and each -1 take the default's settings. Answers
// the handle (>= 1) or -1.
int CreateFontHandle(const char* face, int size, int thickness, int type, int charSet,
                     int edgeSize, int italic, int handle);
// DrawText in the given font; vertical 0 is left to right.
int DrawTextWithFont(int x, int y, const char* text, ScreenColor color, int font,
                     ScreenColor edgeColor, int vertical);

// --- waits ---
// Waits until no key, pad or mouse button is held anywhere (a button pressed
// in the window counts until it is let go, wherever the pointer went).
// Answers 0, or -1 at once when the pump answers -1.
int WaitForRelease();
// WaitForRelease, then waits until CheckAnyInput(kInputAll) is nonzero and
// answers it; 0 at once when the pump answers -1. The second press of a
// double-click whose first press came before the wait does not count.
int WaitForKey();
// Pumps until `ms` have passed, blocked between pumps until input or the
// deadline; returns early when the pump answers -1.
int WaitMilliseconds(int ms);

// --- input ---
// Client-area pixels, not clamped.
int GetMousePosition(int* x, int* y);
// Buttons held, or pressed since this was last read: kMouseLeft | ...
int GetMouseButtons();
// The first held key's code (a USB HID usage ID, or kKeyOther), -1 for a
// pad or a button held over the active window's client area, else 0.
// Presses since the last read count as held.
int CheckAnyInput(int mask);
// 1 while the window is active and not minimised.
int IsWindowActive();
// 1 when windowed.
int IsWindowedMode();
