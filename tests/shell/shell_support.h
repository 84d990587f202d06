// shell_support.h - helpers for running the shell on the scripted backend.
#pragma once

#include "app/app.h"
#include "screen/screen_script.h"

#include <filesystem>
#include <string>
#include <vector>

// Input from pump `from` on; everything else released, window active.
inline ScriptInput At(int from, int x = 0, int y = 0, int buttons = 0, int key = 0) {
    return {from, x, y, buttons, key, 1, 0, 0};
}
inline ScriptInput Quit(int from) { return {from, 0, 0, 0, 0, 1, 0, 1}; }

// A game folder in a fresh temporary directory, with the process inside
// its "tool" folder for the length of the test.
struct GameFolder {
    std::filesystem::path root;
    std::filesystem::path previous;
};

// Makes the folder; every slot gets its three files, empty.
GameFolder shell_MakeGame();
// Puts the process back where it was and removes the folder.
void shell_RemoveGame(const GameFolder& game);
// Writes bytes to a file of the game, relative to its root.
void shell_WriteFile(const GameFolder& game, const std::string& relative, const std::string& bytes);
// Reads a file whole ("" when missing).
std::string shell_ReadFile(const std::filesystem::path& path);

// A fresh AppState and script, as at process start.
void shell_Reset(std::vector<ScriptInput> input);
// The texts drawn since the reset, in order.
std::vector<std::string> shell_Texts();
