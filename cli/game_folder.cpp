// game_folder.cpp - a game's folder told by its slots' folders, the same
// ones the export reads.
#include "cli/game_folder.h"

#include "export/export.h"
#include "export/files.h"

bool cli_HoldsGame(const std::string& game) {
    for (SaveSlot slot = 0; slot < kSlotCount; ++slot)
        if (files_PathKind(export_SlotFolder(game, slot)) != kPathMissing) return true;
    return false;
}
