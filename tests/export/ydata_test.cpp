// ydata_test.cpp - "Ydata.csv" end to end on small games.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "export/export.h"
#include "export/tables.h"
#include "fixtures.h"

namespace fs = std::filesystem;

namespace {

const std::string kHeader = "year,month,win,lost,rank\r\n";

ExportOutcome run(SaveSlot slot, PumpLog& log) {
    return export_WriteCsv(kYdataTable, slot, {"..", "Ydata.csv"}, fixture_Progress(log, "Ydata.csv"));
}

TEST(ChampionExport, CopiesEveryRecordAndNothingOfTheUnusedFields) {
    auto game = fixture_EnterGame();
    fixture_WriteSlotFile(0, kFileChampion,
                          fixture_Concat({fixture_Champion(1990, 1, 15, 0, 1), fixture_Champion(-3, 13, INT_MAX, INT_MIN, 0xFF),
                                          fixture_Champion(1991, 3, 13, 2, 0x7F)}));
    fixture_WriteFile("Ydata.csv", Bytes(300, 'x'));
    PumpLog log;
    const ExportOutcome out = run(0, log);
    EXPECT_EQ(out.status, kExportFinished);
    EXPECT_EQ(out.reason, kEndChampionFile);
    EXPECT_EQ(fixture_ReadFile("Ydata.csv"),
              kHeader + "1990,1,15,0,1\r\n-3,13,2147483647,-2147483648,-1\r\n1991,3,13,2,127\r\n");
}

// A cut record ends the table as the end of the file does; the outcome
// tells it apart, with where the cut record begins.
TEST(ChampionExport, EmptyOrCutRecordEndsTheTable) {
    const Bytes first = fixture_Champion(2001, 5, 14, 1, 2);
    const struct {
        const char* name;
        Bytes file;
        std::string rows;
        RecordRead last;
        std::uint64_t offset;
    } cases[] = {
        {"empty file", {}, "", kRecordNone, 0},
        {"two whole records", fixture_Concat({first, first}), "2001,5,14,1,2\r\n2001,5,14,1,2\r\n", kRecordNone,
         2 * kChampionSize},
        {"cut inside the year", fixture_Concat({first, fixture_Cut(first, 2)}), "2001,5,14,1,2\r\n", kRecordCut,
         kChampionSize},
        {"cut inside an unused field", fixture_Concat({first, fixture_Cut(first, 33)}), "2001,5,14,1,2\r\n",
         kRecordCut, kChampionSize},
        {"one byte short", fixture_Cut(first, 40), "", kRecordCut, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = fixture_EnterGame();
        fixture_WriteSlotFile(3, kFileChampion, c.file);
        PumpLog log;
        const ExportOutcome out = run(3, log);
        EXPECT_EQ(out.status, kExportFinished);
        EXPECT_EQ(out.reason, kEndChampionFile);
        EXPECT_EQ(out.last, c.last);
        EXPECT_EQ(out.file, kFileChampion);
        EXPECT_EQ(out.offset, c.offset);
        EXPECT_EQ(fixture_ReadFile("Ydata.csv"), kHeader + c.rows);
    }
}

TEST(ChampionExport, PumpsTwicePerRecordAndQuitKeepsTheRowsSoFar) {
    const struct {
        int quitAtCall;  // 0: never
        int pumps;
        std::string rows;
    } cases[] = {
        {0, 2 * 2 + 1, "1,1,1,1,1\r\n2,2,2,2,2\r\n"},
        {1, 1, ""},
        {2, 2, ""},
        {3, 3, "1,1,1,1,1\r\n"},
        {4, 4, "1,1,1,1,1\r\n"},
        {5, 5, "1,1,1,1,1\r\n2,2,2,2,2\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("quit at pump " + std::to_string(c.quitAtCall));
        auto game = fixture_EnterGame();
        fixture_WriteSlotFile(5, kFileChampion,
                              fixture_Concat({fixture_Champion(1, 1, 1, 1, 1), fixture_Champion(2, 2, 2, 2, 2)}));
        PumpLog log;
        log.quitAtCall = c.quitAtCall;
        EXPECT_EQ(run(5, log).status, c.quitAtCall == 0 ? kExportFinished : kExportQuit);
        EXPECT_EQ(log.calls, c.pumps);
        EXPECT_EQ(log.progressAtCall, 0);
        EXPECT_EQ(fixture_ReadFile("Ydata.csv"), kHeader + c.rows);
    }
}

TEST(ChampionExport, OpenFailureNamesTheFileAndClosesTheInput) {
    const struct {
        const char* name;
        bool input, outputIsFolder;
        ExportStatus status;
    } cases[] = {
        {"no champion file", false, false, kExportInputFailed},
        {"output is a folder", true, true, kExportOutputFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = fixture_EnterGame();
        if (c.input) fixture_WriteSlotFile(2, kFileChampion, fixture_Champion(1, 1, 1, 1, 1));
        if (c.outputIsFolder) fs::create_directory("Ydata.csv");
        const int openBefore = fixture_OpenFileCount();
        PumpLog log;
        const ExportOutcome out = run(2, log);
        EXPECT_EQ(out.status, c.status);
        if (c.status == kExportInputFailed) {
            EXPECT_EQ(out.file, kFileChampion);
        }
        EXPECT_EQ(fixture_OpenFileCount(), openBefore);
        EXPECT_FALSE(fs::is_regular_file("Ydata.csv"));
    }
}

TEST(ChampionExport, SlotZeroReadsBesideTheDatFolder) {
    auto game = fixture_EnterGame();
    fixture_WriteFile("../data/rekidai_yuushourikisi.dat", fixture_Champion(1, 2, 3, 4, 5));
    fixture_WriteFile("../data/dat/rekidai_yuushourikisi.dat", fixture_Champion(9, 9, 9, 9, 9));
    PumpLog log;
    EXPECT_EQ(run(0, log).status, kExportFinished);
    EXPECT_EQ(fixture_ReadFile("Ydata.csv"), kHeader + "1,2,3,4,5\r\n");
}

TEST(ChampionExport, FailedWriteIsNeverReportedAsSuccess) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "needs /dev/full";
    auto game = fixture_EnterGame();
    fixture_WriteSlotFile(1, kFileChampion, fixture_Champion(1, 1, 1, 1, 1));
    fs::create_symlink("/dev/full", "Ydata.csv");
    PumpLog log;
    EXPECT_EQ(run(1, log).status, kExportWriteFailed);
}

}  // namespace
