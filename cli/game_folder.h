// game_folder.h - how the command tells a game's folder: one that holds
// the folder of at least one of its slots.
#pragma once

#include <string>

// True when the folder of at least one slot (data, save/save1 ...
// save/save5, export_SlotFolder) stands in `game`.
bool cli_HoldsGame(const std::string& game);
