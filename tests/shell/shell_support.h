// shell_support.h - helpers for running the shell on the scripted backend.
#pragma once

#include "app/app.h"
#include "screen/screen_script.h"

#include <string>
#include <vector>

// Input from pump `from` on; everything else released, window active.
inline ScriptInput At(int from, int x = 0, int y = 0, int buttons = 0, int key = 0) {
    return {from, x, y, buttons, key, 1, 0, 0};
}
inline ScriptInput Quit(int from) { return {from, 0, 0, 0, 0, 1, 0, 1}; }

// A fresh AppState and script, as at process start.
void shell_Reset(std::vector<ScriptInput> input);
// The texts drawn since the reset, in order.
std::vector<std::string> shell_Texts();
