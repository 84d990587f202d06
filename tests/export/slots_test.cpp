// slots_test.cpp - which files each save slot reads.
#include <gtest/gtest.h>

#include <string>

#include "export/export.h"

namespace {

struct SlotCase {
    SaveSlot slot;
    SaveFile file;
    // Spelled out in full for the root "..", so a change to any folder or file name in the lookup
    // shows up here.
    const char* path;
};

// Slot 0 reads from data and slots 1 to 5 from save/saveN, with the champion file one level above
// the dat folder of the other two. Slots -1 and 6 lie just past either end and must give an empty
// path.
const SlotCase kSlotCases[] = {
    {0, kFileRetired, "../data/dat/retirerikisi.dat"},
    {0, kFileCareer, "../data/dat/r_kiroku.dat"},
    {0, kFileChampion, "../data/rekidai_yuushourikisi.dat"},
    {1, kFileRetired, "../save/save1/dat/retirerikisi.dat"},
    {1, kFileCareer, "../save/save1/dat/r_kiroku.dat"},
    {1, kFileChampion, "../save/save1/rekidai_yuushourikisi.dat"},
    {2, kFileChampion, "../save/save2/rekidai_yuushourikisi.dat"},
    {3, kFileCareer, "../save/save3/dat/r_kiroku.dat"},
    {4, kFileRetired, "../save/save4/dat/retirerikisi.dat"},
    {5, kFileRetired, "../save/save5/dat/retirerikisi.dat"},
    {5, kFileCareer, "../save/save5/dat/r_kiroku.dat"},
    {5, kFileChampion, "../save/save5/rekidai_yuushourikisi.dat"},
    {-1, kFileRetired, ""},
    {6, kFileChampion, ""},
};

TEST(SlotPaths, EachSlotNamesItsOwnFiles) {
    for (const SlotCase& c : kSlotCases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + " file " + std::to_string(c.file));
        // A mismatch doesn't stop the loop, so one run reports every wrong pair.
        EXPECT_EQ(export_SlotPath("..", c.slot, c.file), c.path);
    }
}

}  // namespace
