// What the tool adds to "Log.txt" for support: each slot's folder and files
// as found, and the full path and the system's reason of a failed export.
#include "app/texts.h"
#include "export/tables.h"
#include "fixtures.h"
#include "shell_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Damages the slot files or the output on disk, runs the folder report or an export, and compares
// the whole of "Log.txt" with the lines expected. The working folder is "tool" under the game's
// root, so plain names such as "Rdata.csv" land there and ".." leads to the data and save folders.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override { fixture_WriteEmptySlots(); }

    // The lines written to "Log.txt" in this test's folder.
    static std::vector<std::string> Lines() {
        std::istringstream log(fixture_ReadFile("Log.txt"));
        std::vector<std::string> lines;
        // getline takes off the "\n" and this the "\r" before it. An empty line stays empty, as
        // size() - 1 then wraps round to npos.
        for (std::string line; std::getline(log, line);) lines.push_back(line.substr(0, line.size() - 1));
        return lines;
    }

    // Built before SetUp runs, so the slots are written inside the game's folder.
    GameGuard game = fixture_EnterGame();
};

std::string Utf8(const fs::path& path) {
    // u8string() gives char8_t text, which does not convert to std::string, so the bytes are
    // copied over one by one.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

TEST_F(LogTest, EachSlotLineSaysWhatIsMissingAndWhatIsNoFile) {
    fs::remove_all(game->root / "save" / "save3");
    // A save slot keeps its files in "dat", but its log line names the folder above; the game in
    // progress has them directly in "data".
    fs::remove(game->root / "save" / "save2" / "dat" / "r_kiroku.dat");
    fs::remove(game->root / "data" / "rekidai_yuushourikisi.dat");
    // The name exists again but as a folder, which must be told apart from a missing file.
    fs::create_directory(game->root / "data" / "rekidai_yuushourikisi.dat");
    log_Folders("..");
    const std::string all = "folder found; retirerikisi.dat found, r_kiroku.dat found, rekidai_yuushourikisi.dat found";
    const std::vector<std::string> expected = {
        "working folder: " + Utf8(fs::current_path()),
        "game in progress (../data): folder found; retirerikisi.dat found, r_kiroku.dat found, "
        "rekidai_yuushourikisi.dat not a regular file",
        "save slot 1 (../save/save1): " + all,
        "save slot 2 (../save/save2): folder found; retirerikisi.dat found, r_kiroku.dat not found, "
        "rekidai_yuushourikisi.dat found",
        "save slot 3 (../save/save3): folder not found",
        "save slot 4 (../save/save4): " + all,
        "save slot 5 (../save/save5): " + all,
    };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(LogTest, AFailedExportLogsTheFullPathAndTheReason) {
    struct Case {
        const char* name;
        const TableDescription& table;
        // "output" and "full" are keywords for the output side; other text is the path, below the
        // game's root, of an input file to delete.
        const char* damage;
        std::string line;
    };
    const std::string root = Utf8(game->root);
    const Case cases[] = {
        {"input missing", kRdataTable, "save/save1/dat/r_kiroku.dat",
         "Rdata.csv not written: cannot open " + root + "/save/save1/dat/r_kiroku.dat: No such file or directory"},
        {"output a folder", kYdataTable, "output",
         "Ydata.csv not written: cannot create " + root + "/tool/Ydata.csv: Is a directory"},
        {"output full", kRdataTable, "full",
         "Rdata.csv cut short: cannot write " + root + "/tool/Rdata.csv: No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove("Log.txt");
        // Takes away an earlier case's output. A link is removed without touching its target, and
        // a name that does not exist is no error.
        fs::remove("Rdata.csv");
        fs::remove("Ydata.csv");
        fixture_WriteSlotFile(1, kFileRetired, fixture_Retired(77));
        // Writing both inputs anew puts back the one that the first case deletes.
        fixture_WriteSlotFile(1, kFileCareer, fixture_Career(77));
        const std::string damage = c.damage;
        if (damage == "output") fs::create_directory("Ydata.csv");
        else if (damage == "full") fs::create_symlink("/dev/full", "Rdata.csv");
        else fs::remove(game->root / damage);
        // Key 30 goes down at pump 1000, which gives a screen that waits for a press one to end
        // on.
        shell_Reset({At(0), At(1000, 0, 0, 0, 30)});
        ExportTable(c.table, 1);
        EXPECT_EQ(appState.quitRequested, 1) << "no failure screen";
        EXPECT_EQ(Lines(), std::vector<std::string>{c.line});
        if (damage == "output") fs::remove("Ydata.csv");
    }
}

TEST_F(LogTest, AnExportThatWorksLogsNothing) {
    shell_Reset({At(0), At(1000, 0, 0, 0, 30)});
    ExportTable(kYdataTable, 0);
    // Not even an empty file may appear, so the log must not be opened ahead of its first line.
    EXPECT_FALSE(fs::exists("Log.txt"));
}

}  // namespace
