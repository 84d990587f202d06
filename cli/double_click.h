// double_click.h - velkart736-export.exe started from Explorer: alone on a
// console made for it, which closes when it ends. A player who never opens
// a console gets every slot's workbook beside the .exe and reads what
// happened before the console goes away.
#pragma once

#include <string>
#include <vector>

// Runs the command as a double-click asks, `run` being the command itself
// on its arguments: with no argument, or with one that is a folder (a
// folder dropped on the .exe, read as the game's), every slot's workbook
// into `programFolder`, where the lines say the workbooks are, with the
// names of velkart736-names.txt when it stands there; with other
// arguments, as they ask. Either way it then waits for a key, so the
// console stays until the player has read it. `run` told `doubleClick`
// says a line per slot, short enough for the console. Answers the exit code.
int cli_RunDoubleClicked(const std::vector<std::string>& args, const std::string& programFolder,
                         int (*run)(const std::vector<std::string>& args, bool doubleClick));
