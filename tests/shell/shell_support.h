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

// The completion and write-failure lines of the two tables, as Shift-JIS
// bytes (the comment above each is the same text in UTF-8).
// Rdata.csvを出力しました  Hit Any Key
inline constexpr char kTextRdataDone[] = "Rdata.csv\x82\xf0\x8fo\x97\xcd\x82\xb5\x82\xdc\x82\xb5\x82\xbd  Hit Any Key";
// Ydata.csvを出力しました  Hit Any Key
inline constexpr char kTextYdataDone[] = "Ydata.csv\x82\xf0\x8fo\x97\xcd\x82\xb5\x82\xdc\x82\xb5\x82\xbd  Hit Any Key";
// Rdata.csvの書き込みに失敗
inline constexpr char kTextRdataWriteFailed[] = "Rdata.csv\x82\xcc\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x82\xc9\x8e\xb8\x94s";
// Ydata.csvの書き込みに失敗
inline constexpr char kTextYdataWriteFailed[] = "Ydata.csv\x82\xcc\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x82\xc9\x8e\xb8\x94s";
