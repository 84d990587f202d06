// screen_script.h - the scripted backend's controls, for tests only.
// Input is a script of states, each in force from a given pump on: the pump
// that reaches a state feeds the screen core the events that lead to it, as
// a platform backend would. Every drawing call is recorded with the number
// of pumps made before it and the clock. Sleeps only advance the clock, one
// millisecond each, so a whole session runs in microseconds.
#pragma once

#include "screen/screen.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ScriptInput {
    int fromPump;  // in force once this many pumps have been made
    int x, y;
    int buttons;   // kMouseLeft | kMouseRight | kMouseMiddle
    int key;       // a held key's code, 0 for none
    int active;    // 1: the window is the active one
    int minimized;
    int quit;      // 1: the pump answers -1 from here on
    int pad = 0;   // 1: a pad button is held
};

enum ScriptCallKind {
    kCallInitialize, kCallShutdown, kCallClear, kCallBox, kCallText, kCallPresent, kCallFont,
    kCallRaiseOtherCopy,  // Initialize found another copy running
};

struct ScriptCall {
    ScriptCallKind kind;
    int x, y, x2, y2;  // box corners; text position; font size in x; Initialize: texts prepared in x
    std::string text;  // Shift-JIS bytes as drawn; Initialize: the texts prepared, each ended by "\n"
    ScreenColor color;
    int font;          // text: the font handle; box: filled
    int pump;          // pumps made before the call
    std::uint64_t ms;  // the clock at the call
};

// Starts a new session with this input script and no recorded calls.
void script_Reset(std::vector<ScriptInput> input);
// What Initialize answers (0 unless set).
void script_SetInitializeResult(int result);
// Initialize finds another copy running.
void script_SetAnotherCopyRuns();
// Shutdown finds the connection to the display lost.
void script_SetDisplayLost();
// Runs at every Present, after it is recorded.
void script_OnPresent(std::function<void()> hook);
// The calls recorded since the reset.
const std::vector<ScriptCall>& script_Calls();
// Pumps and 1 ms sleeps made since the reset.
int script_Pumps();
int script_Sleeps();
// The virtual clock, in milliseconds since the reset.
std::uint64_t script_Milliseconds();
// True when the script's pump limit was reached: the code under test looped.
bool script_RanOut();
