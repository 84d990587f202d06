// ydata_test.cpp - what only "Ydata.csv" does, on small games: every field
// copied as it is, the unused ones never, and its input beside the "dat"
// folder. What every table does is in table_export_test.cpp.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "export/export.h"
#include "export/tables.h"
#include "fixtures.h"

namespace {

const std::string kHeader = "year,month,win,lost,rank\r\n";

ExportOutcome run(SaveSlot slot) {
    return export_WriteCsv(kYdataTable, slot, {"..", "Ydata.csv"}, ExportProgress{});
}

TEST(ChampionExport, CopiesEveryRecordAndNothingOfTheUnusedFields) {
    auto game = fixture_EnterGame();
    fixture_WriteSlotFile(0, kFileChampion,
                          fixture_Concat({fixture_Champion(1990, 1, 15, 0, 1), fixture_Champion(-3, 13, INT_MAX, INT_MIN, 0xFF),
                                          fixture_Champion(1991, 3, 13, 2, 0x7F)}));
    fixture_WriteFile("Ydata.csv", Bytes(300, 'x'));
    const ExportOutcome out = run(0);
    EXPECT_EQ(out.status, kExportFinished);
    EXPECT_EQ(out.reason, kEndChampionFile);
    EXPECT_EQ(fixture_ReadFile("Ydata.csv"),
              kHeader + "1990,1,15,0,1\r\n-3,13,2147483647,-2147483648,-1\r\n1991,3,13,2,127\r\n");
}

TEST(ChampionExport, SlotZeroReadsBesideTheDatFolder) {
    auto game = fixture_EnterGame();
    fixture_WriteFile("../data/rekidai_yuushourikisi.dat", fixture_Champion(1, 2, 3, 4, 5));
    fixture_WriteFile("../data/dat/rekidai_yuushourikisi.dat", fixture_Champion(9, 9, 9, 9, 9));
    EXPECT_EQ(run(0).status, kExportFinished);
    EXPECT_EQ(fixture_ReadFile("Ydata.csv"), kHeader + "1,2,3,4,5\r\n");
}

}  // namespace
