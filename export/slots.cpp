// slots.cpp - where each save slot keeps its input files, and its name.
#include "export/export.h"
#include "export/tables.h"

std::string export_SlotFolder(const std::string& game, SaveSlot slot) {
    if (slot < 0 || slot >= kSlotCount) return "";
    return export_JoinPath(game, slot == 0 ? "data" : "save/save" + std::to_string(slot));
}

std::string export_SlotPath(const std::string& game, SaveSlot slot, SaveFile file) {
    if (slot < 0 || slot >= kSlotCount) return "";
    // The champion history sits beside "dat", not inside it, even for slot 0.
    const InputFileDescription& input = export_InputFile(file);
    return export_JoinPath(export_SlotFolder(game, slot), std::string(input.inDatFolder ? "dat/" : "") + input.name);
}

std::string export_SlotTitle(SaveSlot slot) {
    return slot == 0 ? "現在のゲーム" : "保存スロット" + std::to_string(slot);
}

std::string export_JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}
