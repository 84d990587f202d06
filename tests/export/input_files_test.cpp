// input_files_test.cpp - what may stand where an exporter looks for an input
// file. A folder would open and read as an empty file, a named pipe without
// a writer would block in open for ever, a device would read as anything:
// all fail as a missing file does. A link to a regular file is that file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "export/export.h"
#include "export/tables.h"
#include "fixtures.h"

namespace fs = std::filesystem;

namespace {

struct InputCase {
    const TableDescription* table;
    SaveFile file;
};

const InputCase kInputs[] = {
    {&kRdataTable, kFileRetired},
    {&kRdataTable, kFileCareer},
    {&kYdataTable, kFileChampion},
};

// Slot 5 with one whole record in each of its three files.
void writeSlot() {
    fixture_WriteSlotFile(5, kFileRetired, fixture_Retired(1));
    fixture_WriteSlotFile(5, kFileCareer, fixture_Career(1));
    fixture_WriteSlotFile(5, kFileChampion, fixture_Champion(1990, 1, 15, 0, 1));
}

TEST(InputFiles, AnythingButARegularFileFailsToOpen) {
    for (const InputCase& c : kInputs) {
        for (SpecialFile kind : {kSpecialFolder, kSpecialPipe, kSpecialDevice}) {
            SCOPED_TRACE(std::string(c.table->name) + ", input " + std::to_string(c.file) + " is " +
                         fixture_SpecialName(kind));
            auto game = fixture_EnterGame();
            writeSlot();
            fixture_ReplaceWithSpecial(export_SlotPath("..", 5, c.file), kind);
            const int openBefore = fixture_OpenFileCount();
            const ExportOutcome out = export_WriteCsv(*c.table, 5, {"..", c.table->fileName}, ExportProgress{});
            EXPECT_EQ(out.status, kExportInputFailed);
            EXPECT_EQ(out.file, c.file);
            EXPECT_EQ(fixture_OpenFileCount(), openBefore);
            EXPECT_FALSE(fs::exists(c.table->fileName));
        }
    }
}

TEST(InputFiles, ALinkToARegularFileIsThatFile) {
    for (const InputCase& c : kInputs) {
        SCOPED_TRACE(std::string(c.table->name) + ", input " + std::to_string(c.file) + " is a link");
        auto game = fixture_EnterGame();
        writeSlot();
        const fs::path path = export_SlotPath("..", 5, c.file);
        fs::rename(path, path.string() + ".real");
        fs::create_symlink(path.filename().string() + ".real", path);
        const ExportOutcome out = export_WriteCsv(*c.table, 5, {"..", c.table->fileName}, ExportProgress{});
        EXPECT_EQ(out.status, kExportFinished);
        EXPECT_EQ(out.rows, 1u);
    }
}

}  // namespace
