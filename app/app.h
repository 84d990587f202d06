// app.h - the shell: the entry function, AppState, the main menu and the
// message screens the exporters report through.
#pragma once

#include <cstdint>
#include <string>

#include "export/export.h"

// Process-wide state, one instance, zero-initialised.
struct AppState {
    std::int32_t quitRequested;  // 1 once the program is to end; never goes back to 0
    int smallFont;               // the 12-pixel font, for one failure screen
};

extern AppState appState;

// Configures and starts the screen layer, runs the menu, shuts down.
// Answers the process exit code:
//   0   the "終了" label, a failure screen dismissed, the window destroyed,
//       or a quit from outside (a signal on Linux, WM_QUIT on Windows)
//   1   the connection to the display was lost (one line on stderr)
//   -1  the window could not open: no display, no font, or another copy
//       runs (brought to the front instead)
int app_Main();

// The folder holding the game's data/ and save/: the tool folder's parent.
inline constexpr char kGameFolder[] = "..";

// "Log.txt" lines for support. The first line of a run: the tool's name,
// version and system.
void log_Identity(const char* title);
// The working folder, and for each slot whether its folder and files are
// under `game`.
void log_Folders(const std::string& game);
// The full path that made an export fail and the system's reason; nothing
// for an export that did not fail.
void log_ExportFailure(const char* fileName, const std::string& game, SaveSlot slot, const ExportOutcome& outcome);

// Hands the main menu's labels to PrepareText, before Initialize.
void PrepareMainMenu();
// Draws the 19 labels of the main menu and presents them.
void DrawMainMenu();
// Runs the menu until quitRequested is set.
void RunMainMenu();

struct TableDescription;
// An export as the menu runs it: writes the table's CSV file from the
// slot's files, shows its screens, and may set quitRequested.
void ExportTable(const TableDescription& table, SaveSlot slot);

// "出力中…" while an export works; returns at once.
void ShowProgressScreen();
// A failure, then a wait for a press; sets quitRequested.
void ShowFailureScreen(const char* line1, const char* line2, bool useSmallFont);
// How an export ended, then a wait for a press.
void ShowCompletionScreen(const char* reason, const char* done);
