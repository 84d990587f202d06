// rdata_test.cpp - what only "Rdata.csv" does, on small games: its row's
// values, the gate, paired records that disagree, a read error in either
// file. What every table does is in table_export_test.cpp.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>

#include "export/export.h"
#include "export/records.h"
#include "export/tables.h"
#include "fixtures.h"

namespace fs = std::filesystem;

namespace {

const std::string kHeader = fixture_RdataHeader();

void writePairs(SaveSlot slot, const std::vector<std::int32_t>& ids) {
    std::vector<Bytes> retired, career;
    for (std::int32_t id : ids) {
        retired.push_back(fixture_Retired(id));
        career.push_back(fixture_Career(id));
    }
    fixture_WriteSlotFile(slot, kFileRetired, fixture_Concat(retired));
    fixture_WriteSlotFile(slot, kFileCareer, fixture_Concat(career));
}

ExportOutcome run(SaveSlot slot) {
    return export_WriteCsv(kRdataTable, slot, {"..", "Rdata.csv"}, ExportProgress{});
}

TEST(RetiredExport, RowCarriesSignExtendedBytesAndDerivedValues) {
    auto game = fixture_EnterGame();
    Bytes retired = fixture_Retired(9);
    fixture_SetByte(retired, kRetiredAtHeyaID, 0xFF);
    fixture_SetByte(retired, kRetiredAtRank, 0x80);
    fixture_SetInt32(retired, kRetiredAtWinCount, INT_MAX);
    fixture_SetInt32(retired, kRetiredAtLossCount, 1);
    Bytes career = fixture_Career(9);
    fixture_SetBlockInt32(career, kBlockAtTokui, 25);
    fixture_SetBlockInt32(career, kBlockAtSinchou, 170);
    fixture_SetBlockInt32(career, kBlockAtTaijuu, 200);
    fixture_SetBlockInt32(career, kBlockAtGankoStored, INT_MIN);
    fixture_SetTailInt32(career, 3, -100);  // staminaAdjust
    fixture_WriteSlotFile(1, kFileRetired, retired);
    fixture_WriteSlotFile(1, kFileCareer, career);
    EXPECT_EQ(run(1).status, kExportFinished);
    EXPECT_EQ(fixture_ReadFile("Rdata.csv"),
              kHeader +
                  "9,-1,-128,33,-1.000000,19,morozasi,8,9,10,11,12,13,14,15,170,200,17,10,"
                  "20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,-10,40,41,42,43,-2147483548,"
                  "45,46,47,48,49,50,51,52\r\n");
}

struct GateCase {
    std::int32_t gate1;
    unsigned char gate2;
    bool written;
};

const GateCase kGateCases[] = {
    {1, 1, false},   {2, 0, true},    {1, 2, true},          {0, 0, false},
    {INT_MAX, 0, true}, {-1, 0x7F, true}, {1, 0x80, false},  // 0x80 is -128, not 128
    {1, 0xFF, false}, {INT_MIN, 1, false},
};

TEST(RetiredExport, GateKeepsPairsWithEitherValueAboveOne) {
    for (const GateCase& c : kGateCases) {
        SCOPED_TRACE("gate " + std::to_string(c.gate1) + ", " + std::to_string(c.gate2));
        auto game = fixture_EnterGame();
        Bytes retired = fixture_Retired(3);
        fixture_SetInt32(retired, kRetiredAtGate1, c.gate1);
        fixture_SetByte(retired, kRetiredAtGate2, c.gate2);
        fixture_WriteSlotFile(4, kFileRetired, fixture_Concat({fixture_Retired(2), retired, fixture_Retired(4)}));
        fixture_WriteSlotFile(4, kFileCareer, fixture_Concat({fixture_Career(2), fixture_Career(3), fixture_Career(4)}));
        const ExportOutcome out = run(4);
        EXPECT_EQ(out.reason, kEndRetiredFile);
        // A pair left out is counted, for the workbook's about sheet.
        EXPECT_EQ(out.skipped, c.written ? 0u : 1u);
        const std::string middle = c.written ? fixture_ExpectedRow(3) : "";
        EXPECT_EQ(fixture_ReadFile("Rdata.csv"), kHeader + fixture_ExpectedRow(2) + middle + fixture_ExpectedRow(4));
    }
}

// The records name different wrestlers: the table ends at the career
// record, whole, with the rows of the pairs before it.
TEST(RetiredExport, IdentifiersThatDifferEndTheTableAtTheCareerRecord) {
    const Bytes r1 = fixture_Retired(1), r2 = fixture_Retired(2);
    const Bytes c1 = fixture_Career(1), c2 = fixture_Career(2);
    const struct {
        const char* name;
        Bytes retired;
        Bytes career;
        std::string rows;
        std::uint64_t offset;
    } cases[] = {
        {"on the second pair", fixture_Concat({r1, r2}), fixture_Concat({c1, fixture_Career(3)}),
         fixture_ExpectedRow(1), kCareerSize},
        {"on the first pair", fixture_Concat({r1}), fixture_Concat({c2}), "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = fixture_EnterGame();
        fixture_WriteSlotFile(3, kFileRetired, c.retired);
        fixture_WriteSlotFile(3, kFileCareer, c.career);
        const ExportOutcome out = run(3);
        EXPECT_EQ(out.status, kExportFinished);
        EXPECT_EQ(out.reason, kEndIdMismatch);
        EXPECT_EQ(out.last, kRecordWhole);
        EXPECT_EQ(out.file, kFileCareer);
        EXPECT_EQ(out.offset, c.offset);
        EXPECT_EQ(out.rows, c.rows.empty() ? 0u : 1u);
        EXPECT_EQ(fixture_ReadFile("Rdata.csv"), kHeader + c.rows);
    }
}

// Makes the open input at `path` unreadable: its descriptor now names a
// file open for writing only, so the next read of it fails (EBADF).
void breakOpenInput(const fs::path& path) {
    const fs::path target = fs::canonical(path);
    const int writeOnly = ::open(path.c_str(), O_WRONLY);
    ASSERT_NE(writeOnly, -1);
    bool broken = false;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const int fd = std::stoi(entry.path().filename().string());
        if (fd == writeOnly || fs::read_symlink(entry.path(), error) != target || error) continue;
        ASSERT_NE(::dup2(writeOnly, fd), -1);
        broken = true;
    }
    ::close(writeOnly);
    ASSERT_TRUE(broken) << path << " is not open";
}

// A read that fails part way through the files ends the export at the
// record it was reading, whichever of its bytes the failing read was for.
// Reads go in batches: the retired file's records lie close enough to be
// read many at a time. A career file's batches grow from one piece (its
// first field), doubling: each piece after the first is a record's tail
// with the next record's first field, so the batches after the first
// start inside records 2, 6, 14, ... 2^n - 2, up to the first after a
// batch of kBatchReads pieces.
constexpr std::uint64_t kRetiredPerRead = kWindowSize / kRetiredSize;
constexpr std::uint64_t kCareerSecondBatch = 2;
constexpr std::uint64_t kCareerAfterFullBatch = 2 * kBatchReads - 2;

TEST(RetiredExport, AReadErrorIsReportedAtTheRecordItHappenedIn) {
    const struct {
        SaveFile file;
        std::uint64_t record;
        ExportEndReason reason;
        std::uint64_t offset;
    } cases[] = {
        {kFileCareer, 0, kEndCareerFile, 0},
        {kFileCareer, kCareerSecondBatch, kEndCareerFile, kCareerSecondBatch * kCareerSize},
        {kFileCareer, kCareerAfterFullBatch, kEndCareerFile, kCareerAfterFullBatch * kCareerSize},
        {kFileRetired, 0, kEndRetiredFile, 0},
        {kFileRetired, kRetiredPerRead, kEndRetiredFile, kRetiredPerRead * kRetiredSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file == kFileCareer ? "career" : "retired") + " record " +
                     std::to_string(c.record));
        auto game = fixture_EnterGame();
        std::vector<std::int32_t> ids;
        const auto records = static_cast<std::int32_t>(std::max(kRetiredPerRead, kCareerAfterFullBatch)) + 3;
        for (std::int32_t id = 1; id <= records; ++id) ids.push_back(id);
        writePairs(1, ids);
        struct Breaker {
            SaveFile file;
            std::uint64_t record;
        } breaker{c.file, c.record};
        const ExportProgress progress = {&breaker, [](void* context, const ExportStep& step) {
            const Breaker& b = *static_cast<const Breaker*>(context);
            if (step.kind == kStepRead && step.file == b.file && step.record == b.record)
                breakOpenInput(export_SlotPath("..", 1, b.file));
            return 0;
        }};
        const ExportOutcome out = export_WriteCsv(kRdataTable, 1, {"..", "Rdata.csv"}, progress);
        EXPECT_EQ(out.status, kExportFinished);
        EXPECT_EQ(out.reason, c.reason);
        EXPECT_EQ(out.last, kRecordFailed);
        EXPECT_EQ(out.file, c.file);
        EXPECT_EQ(out.offset, c.offset);
        EXPECT_EQ(out.error, EBADF);
        EXPECT_EQ(out.rows, c.record);
        std::string rows;
        for (std::int32_t id = 1; id <= static_cast<std::int32_t>(c.record); ++id) rows += fixture_ExpectedRow(id);
        EXPECT_EQ(fixture_ReadFile("Rdata.csv"), kHeader + rows);
    }
}

}  // namespace
