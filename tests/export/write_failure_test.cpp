// write_failure_test.cpp - a CSV whose write fails part way (a full disk, a
// file size limit) keeps only whole rows: the file is never left ending
// inside a row that a spreadsheet would read as a real one.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "export/export.h"
#include "export/tables.h"
#include "fixtures.h"

namespace fs = std::filesystem;

namespace {

// Runs `body` with writes past `limit` bytes of any file failing (EFBIG), as
// a full disk fails them, and restores the limit afterwards.
template <typename Body>
void withFileSizeLimit(rlim_t limit, Body body) {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = limit;
    // Ignored, SIGXFSZ no longer kills the process: the write fails instead.
    void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    body();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
}


// Enough rows for more than two 16 KiB buffers of either table.
void writeBigSlot() {
    std::vector<Bytes> retired, career, champions;
    for (std::int32_t id = 0; id < 250; ++id) {
        retired.push_back(fixture_Retired(id));
        career.push_back(fixture_Career(id));
    }
    for (int i = 0; i < 2500; ++i) champions.push_back(fixture_Champion(1990 + i, 1, 15, 0, 1));
    fixture_WriteSlotFile(1, kFileRetired, fixture_Concat(retired));
    fixture_WriteSlotFile(1, kFileCareer, fixture_Concat(career));
    fixture_WriteSlotFile(1, kFileChampion, fixture_Concat(champions));
}

std::size_t countLines(const std::string& text) {
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    return lines;
}

TEST(WriteFailure, FileIsCutBackToItsLastWholeRow) {
    auto game = fixture_EnterGame();
    writeBigSlot();
    for (const TableDescription* table : export_Tables()) {
        // The whole table, written without a limit.
        ASSERT_EQ(export_WriteCsv(*table, 1, {"..", table->fileName}, ExportProgress{}).status, kExportFinished);
        const std::string whole = fixture_ReadFile(table->fileName);
        ASSERT_GT(whole.size(), 2 * 16384u);
        // Limits inside the first write, just past it, and inside the second.
        for (rlim_t limit : {rlim_t{100}, rlim_t{16384 + 7}, rlim_t{16384 + 9000}}) {
            SCOPED_TRACE(std::string(table->name) + ", writes fail past byte " + std::to_string(limit));
            fs::remove(table->fileName);
            ExportOutcome out;
            withFileSizeLimit(limit, [&] { out = export_WriteCsv(*table, 1, {"..", table->fileName}, ExportProgress{}); });
            EXPECT_EQ(out.status, kExportWriteFailed);
            const std::string kept = fixture_ReadFile(table->fileName);
            EXPECT_LE(kept.size(), limit);
            EXPECT_EQ(whole.substr(0, kept.size()), kept);
            if (limit > 16384) {
                ASSERT_GE(kept.size(), 2u);
                EXPECT_EQ(kept.substr(kept.size() - 2), "\r\n");
                EXPECT_EQ(out.rows, countLines(kept) - 1);  // the header is no row
            } else {
                EXPECT_EQ(kept, "");  // nothing had been written whole yet
                EXPECT_EQ(out.rows, 0u);
            }
        }
    }
}

}  // namespace
