// slots.cpp - where each save slot keeps its three files.
#include "export/export.h"

namespace {

// The champion history sits beside "dat", not inside it, even for slot 0.
constexpr const char* kSlotPaths[kSlotCount][3] = {
    {"data/dat/retirerikisi.dat", "data/dat/r_kiroku.dat", "data/rekidai_yuushourikisi.dat"},
    {"save/save1/dat/retirerikisi.dat", "save/save1/dat/r_kiroku.dat", "save/save1/rekidai_yuushourikisi.dat"},
    {"save/save2/dat/retirerikisi.dat", "save/save2/dat/r_kiroku.dat", "save/save2/rekidai_yuushourikisi.dat"},
    {"save/save3/dat/retirerikisi.dat", "save/save3/dat/r_kiroku.dat", "save/save3/rekidai_yuushourikisi.dat"},
    {"save/save4/dat/retirerikisi.dat", "save/save4/dat/r_kiroku.dat", "save/save4/rekidai_yuushourikisi.dat"},
    {"save/save5/dat/retirerikisi.dat", "save/save5/dat/r_kiroku.dat", "save/save5/rekidai_yuushourikisi.dat"},
};

}  // namespace

std::string export_SlotPath(const std::string& game, SaveSlot slot, SaveFile file) {
    if (slot < 0 || slot >= kSlotCount) return "";
    return export_JoinPath(game, kSlotPaths[slot][file]);
}

std::string export_JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}
