// generated_game_test.cpp - every slot of a game made by tools/make_game.py,
// whose expected CSV bytes are worked out in Python from the values it chose:
// an oracle that shares no code with the exporters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "export/export.h"
#include "export/tables.h"
#include "fixtures.h"

namespace fs = std::filesystem;

namespace {

// Runs a Python script that fills a temporary folder with a game and the answers for its slots,
// then exports both tables of slots 0 to 5 and compares files byte for byte. The process works
// from the folder's "tool" directory, so ".." is the game and the CSV files land beside it under
// relative names. Each export's end reason is turned into a word and checked against a one-line
// text file.
const char* reasonName(ExportEndReason reason) {
    switch (reason) {
        case kEndRetiredFile: return "retired";
        case kEndCareerFile: return "career";
        case kEndIdMismatch: return "mismatch";
        case kEndChampionFile: return "champion";
    }
    return "?";
}

TEST(GeneratedGame, EverySlotMatchesTheIndependentOracle) {
#if defined(VELKART_PYTHON) && defined(VELKART_MAKE_GAME)
    // mkdtemp replaces the six X's in place, so the string must be writable and afterwards holds
    // the real folder name.
    std::string root = (fs::temp_directory_path() / "velkart-game-XXXXXX").string();
    ASSERT_NE(mkdtemp(root.data()), nullptr);
    const std::string command =
        std::string("\"") + VELKART_PYTHON + "\" \"" + VELKART_MAKE_GAME + "\" \"" + root + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The checks inside the loop are EXPECTs, which do not return, so a mismatch still reaches the
    // lines that restore this directory and remove the folder.
    const fs::path previousCwd = fs::current_path();
    fs::current_path(fs::path(root) / "tool");
    const ExportProgress noProgress{};
    for (SaveSlot slot = 0; slot <= 5; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const fs::path expected = fs::path(root) / "expected" / ("slot" + std::to_string(slot));

        const ExportOutcome r = export_WriteCsv(kRdataTable, slot, {"..", "Rdata.csv"}, noProgress);
        EXPECT_EQ(r.status, kExportFinished);
        EXPECT_EQ(std::string(reasonName(r.reason)) + "\n", fixture_ReadFile(expected / "rreason.txt"));
        EXPECT_EQ(fixture_ReadFile("Rdata.csv"), fixture_ReadFile(expected / "Rdata.csv"));

        const ExportOutcome y = export_WriteCsv(kYdataTable, slot, {"..", "Ydata.csv"}, noProgress);
        EXPECT_EQ(y.status, kExportFinished);
        EXPECT_EQ(std::string(reasonName(y.reason)) + "\n", fixture_ReadFile(expected / "yreason.txt"));
        EXPECT_EQ(fixture_ReadFile("Ydata.csv"), fixture_ReadFile(expected / "Ydata.csv"));
    }
    fs::current_path(previousCwd);
    fs::remove_all(root);
#else
    GTEST_SKIP() << "built without the path of python3 or tools/make_game.py";
#endif
}

}  // namespace
