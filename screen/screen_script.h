// screen_script.h - the scripted backend's controls, for tests only.
// Input is a script of states, each in force from a given pump on; every
// drawing call is recorded with the number of pumps made before it. Sleeps
// only advance a clock, so a whole session runs in microseconds.
#pragma once

#include "screen/screen.h"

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
};

enum ScriptCallKind { kCallInitialize, kCallShutdown, kCallClear, kCallBox, kCallText, kCallPresent, kCallFont };

struct ScriptCall {
    ScriptCallKind kind;
    int x, y, x2, y2;  // box corners; text position; font size in x
    std::string text;  // Shift-JIS bytes as drawn
    ScreenColor color;
    int font;          // text: the font handle; box: filled
    int pump;          // pumps made before the call
};

// Starts a new session with this input script and no recorded calls.
void script_Reset(std::vector<ScriptInput> input);
// What Initialize answers (0 unless set).
void script_SetInitializeResult(int result);
// Runs at every Present, after it is recorded.
void script_OnPresent(std::function<void()> hook);
// The calls recorded since the reset.
const std::vector<ScriptCall>& script_Calls();
// Pumps and 1 ms sleeps made since the reset.
int script_Pumps();
int script_Sleeps();
// True when the script's pump limit was reached: the code under test looped.
bool script_RanOut();
