// table_export_test.cpp - what every table's CSV export does alike, run for
// each table of export_Tables(): the header, rows in file order, the end
// at whichever input runs out or is cut short, the steps and quits, open
// failures and a failed write. What only one table does is in its own file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "export/export.h"
#include "export/tables.h"
#include "fixtures.h"

namespace fs = std::filesystem;

namespace {

// A record cut short: the bytes of it a file keeps.
struct Cut {
    std::size_t kept;
    const char* where;
};

struct InputFixture {
    SaveFile file;
    std::uint64_t recordSize;
    ExportEndReason end;  // the table's end when this file runs out or is cut short first
    std::vector<Cut> cuts;
};

// A table as these tests make its games: record `n` of every input belongs
// to row `n`.
struct TableFixture {
    const char* name;
    std::string header;
    std::vector<InputFixture> inputs;  // in the table's order
    Bytes (*record)(SaveFile file, std::int32_t n);
    std::string (*row)(std::int32_t n);
};

Bytes pairedRecord(SaveFile file, std::int32_t n) {
    return file == kFileRetired ? fixture_Retired(n) : fixture_Career(n);
}

Bytes championRecord(SaveFile, std::int32_t n) {
    return fixture_Champion(n, n + 1, n + 2, n + 3, static_cast<unsigned char>(n));
}

std::string championRow(std::int32_t n) {
    return std::to_string(n) + "," + std::to_string(n + 1) + "," + std::to_string(n + 2) + "," + std::to_string(n + 3) +
           "," + std::to_string(static_cast<signed char>(n)) + "\r\n";
}

const TableFixture kFixtures[] = {
    {"Rdata",
     fixture_RdataHeader(),
     {{kFileRetired, kRetiredSize, kEndRetiredFile, {{60, "inside a field"}, {kRetiredSize - 1, "one byte short"}}},
      {kFileCareer, kCareerSize, kEndCareerFile, {{9000, "inside the block"}, {kCareerSize - 3, "inside the tail"}}}},
     pairedRecord,
     fixture_ExpectedRow},
    {"Ydata",
     "year,month,win,lost,rank\r\n",
     {{kFileChampion, kChampionSize, kEndChampionFile,
       {{2, "inside the year"}, {33, "inside an unused field"}, {kChampionSize - 1, "one byte short"}}}},
     championRecord,
     championRow},
};

// The caller's pumps at the start step, before the progress screen: any
// count the window may want there (its own is its tests' business).
constexpr int kStartPumps = 2;

class TableExport : public ::testing::TestWithParam<const TableDescription*> {
protected:
    const TableDescription& table() const { return *GetParam(); }

    void SetUp() override {
        for (const TableFixture& f : kFixtures) {
            if (std::string(f.name) == table().name) fixture_ = &f;
        }
        ASSERT_NE(fixture_, nullptr) << table().name << " has no fixture here: every table is to be tested";
    }

    const TableFixture& fixture() const { return *fixture_; }

    std::string rows(std::int32_t count) const {
        std::string text;
        for (std::int32_t n = 1; n <= count; ++n) text += fixture().row(n);
        return text;
    }

    // Writes records 1 to counts[i] into input i of `slot`; input `cutInput`
    // (-1: none) then gets the first `kept` bytes of its next record too.
    void write(SaveSlot slot, const std::vector<std::int32_t>& counts, int cutInput = -1, std::size_t kept = 0) const {
        const TableFixture& f = fixture();
        for (std::size_t i = 0; i < f.inputs.size(); ++i) {
            std::vector<Bytes> records;
            for (std::int32_t n = 1; n <= counts[i]; ++n) records.push_back(f.record(f.inputs[i].file, n));
            if (static_cast<int>(i) == cutInput) records.push_back(fixture_Cut(f.record(f.inputs[i].file, counts[i] + 1), kept));
            fixture_WriteSlotFile(slot, f.inputs[i].file, fixture_Concat(records));
        }
    }

    void writeAll(SaveSlot slot, std::int32_t count) const {
        write(slot, std::vector<std::int32_t>(fixture().inputs.size(), count));
    }

    ExportOutcome run(SaveSlot slot, PumpLog& log) const {
        log.startPumps = kStartPumps;
        return export_WriteCsv(table(), slot, {"..", table().fileName}, fixture_Progress(log, table().fileName));
    }

    std::string output() const { return fixture_ReadFile(table().fileName); }

private:
    const TableFixture* fixture_ = nullptr;
};

TEST_P(TableExport, FixtureDescribesTheTablesInputs) {
    const TableFixture& f = fixture();
    ASSERT_EQ(f.inputs.size(), table().inputs.size());
    for (std::size_t i = 0; i < f.inputs.size(); ++i) EXPECT_EQ(f.inputs[i].file, table().inputs[i]);
}

TEST_P(TableExport, EmptyInputsWriteTheHeaderOnlyOverAnEarlierLongerFile) {
    auto game = fixture_EnterGame();
    writeAll(2, 0);
    fixture_WriteFile(table().fileName, Bytes(5000, 'x'));
    PumpLog log;
    const ExportOutcome out = run(2, log);
    EXPECT_EQ(out.status, kExportFinished);
    EXPECT_EQ(out.reason, fixture().inputs.front().end);
    EXPECT_EQ(out.last, kRecordNone);
    EXPECT_EQ(out.file, fixture().inputs.front().file);
    EXPECT_EQ(out.offset, 0u);
    EXPECT_EQ(out.rows, 0u);
    EXPECT_EQ(output(), fixture().header);
}

TEST_P(TableExport, WritesOneRowPerRecordInFileOrder) {
    auto game = fixture_EnterGame();
    const TableFixture& f = fixture();
    for (const InputFixture& input : f.inputs) {
        std::vector<Bytes> records;
        for (std::int32_t n : {101, -5, 7}) records.push_back(f.record(input.file, n));
        fixture_WriteSlotFile(0, input.file, fixture_Concat(records));
    }
    PumpLog log;
    const ExportOutcome out = run(0, log);
    EXPECT_EQ(out.status, kExportFinished);
    EXPECT_EQ(out.reason, f.inputs.front().end);
    EXPECT_EQ(out.rows, 3u);
    EXPECT_EQ(output(), f.header + f.row(101) + f.row(-5) + f.row(7));
}

// The first input to run out or to hold a record cut short ends the table,
// after the rows of the records every input held whole. A cut record ends it
// as the end of its file does; the outcome tells them apart, with where the
// record that ended it begins.
TEST_P(TableExport, EndsAtTheFirstInputToRunOutOrBeCutShort) {
    struct Case {
        std::size_t input;
        std::int32_t whole;  // its whole records; the others hold one more
        const Cut* cut;      // then the start of one more of its records; null for none
    };
    std::vector<Case> cases;
    for (std::size_t i = 0; i < fixture().inputs.size(); ++i) {
        for (std::int32_t whole : {0, 1, 2}) cases.push_back({i, whole, nullptr});
        for (const Cut& cut : fixture().inputs[i].cuts) {
            for (std::int32_t whole : {0, 1}) cases.push_back({i, whole, &cut});
        }
    }
    for (const Case& c : cases) {
        const InputFixture& input = fixture().inputs[c.input];
        SCOPED_TRACE(std::string(export_InputFile(input.file).name) + " holds " + std::to_string(c.whole) +
                     (c.cut != nullptr ? std::string(" and a record cut ") + c.cut->where : std::string()));
        auto game = fixture_EnterGame();
        std::vector<std::int32_t> counts(fixture().inputs.size(), c.whole + 1);
        counts[c.input] = c.whole;
        write(3, counts, c.cut != nullptr ? static_cast<int>(c.input) : -1, c.cut != nullptr ? c.cut->kept : 0);
        PumpLog log;
        const ExportOutcome out = run(3, log);
        EXPECT_EQ(out.status, kExportFinished);
        EXPECT_EQ(out.reason, input.end);
        EXPECT_EQ(out.last, c.cut != nullptr ? kRecordCut : kRecordNone);
        EXPECT_EQ(out.file, input.file);
        EXPECT_EQ(out.offset, static_cast<std::uint64_t>(c.whole) * input.recordSize);
        EXPECT_EQ(out.rows, static_cast<std::uint64_t>(c.whole));
        EXPECT_EQ(output(), fixture().header + rows(c.whole));
    }
}

// The pumps a table's records take: the caller's at the start, then one
// before each input's read and one before each row, and one before the read
// that finds the end.
int pumpsFor(const TableDescription& table, int records) {
    return kStartPumps + records * (static_cast<int>(table.inputs.size()) + 1) + 1;
}

TEST_P(TableExport, StepsNameTheFileAndRecordOfEachPump) {
    auto game = fixture_EnterGame();
    writeAll(1, 2);
    PumpLog log;
    EXPECT_EQ(run(1, log).status, kExportFinished);
    EXPECT_EQ(log.progressAtCall, kStartPumps);
    EXPECT_FALSE(log.outputExistedAtProgress);
    EXPECT_EQ(log.calls, pumpsFor(table(), 2));
    std::vector<ExportStep> expected = {{kStepStart, table().inputs.front(), 0}};
    for (std::uint64_t record = 0; record < 2; ++record) {
        for (SaveFile file : table().inputs) expected.push_back({kStepRead, file, record});
        expected.push_back({kStepRow, table().inputs.back(), record});
    }
    expected.push_back({kStepRead, table().inputs.front(), 2});
    ASSERT_EQ(log.steps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log.steps[i].kind, expected[i].kind);
        EXPECT_EQ(log.steps[i].file, expected[i].file);
        EXPECT_EQ(log.steps[i].record, expected[i].record);
    }
}

// At any pump: a quit at the start touches no file; a later one keeps the
// rows of the records whose row step came before it.
TEST_P(TableExport, APumpAnsweringQuitStopsAtOnceAndKeepsTheRowsSoFar) {
    const int pumps = pumpsFor(table(), 2);
    for (int quitAt = 1; quitAt <= pumps; ++quitAt) {
        SCOPED_TRACE("quit at pump " + std::to_string(quitAt));
        auto game = fixture_EnterGame();
        writeAll(2, 2);
        PumpLog log;
        log.quitAtCall = quitAt;
        EXPECT_EQ(run(2, log).status, kExportQuit);
        EXPECT_EQ(log.calls, quitAt);
        if (quitAt <= kStartPumps) {
            EXPECT_EQ(log.progressAtCall, -1);
            EXPECT_FALSE(fs::exists(table().fileName));
            continue;
        }
        EXPECT_EQ(log.progressAtCall, kStartPumps);
        // One pump per step after the start's: the quit came at steps[quitStep],
        // and a row is written once its step has passed.
        const std::ptrdiff_t quitStep = quitAt - kStartPumps;
        ASSERT_EQ(log.steps.size(), static_cast<std::size_t>(quitStep) + 1);
        const auto rowsKept = std::count_if(log.steps.begin(), log.steps.begin() + quitStep,
                                            [](const ExportStep& step) { return step.kind == kStepRow; });
        EXPECT_EQ(output(), fixture().header + rows(static_cast<std::int32_t>(rowsKept)));
    }
}

TEST_P(TableExport, OpenFailureNamesTheFileAndClosesTheOthers) {
    struct Case {
        std::string name;
        SaveSlot slot;
        int missingInput;  // -1: none
        bool outputIsFolder;
        ExportStatus status;
        SaveFile failed;
    };
    std::vector<Case> cases;
    for (std::size_t i = 0; i < fixture().inputs.size(); ++i) {
        const SaveFile file = fixture().inputs[i].file;
        cases.push_back({std::string("no ") + export_InputFile(file).name, 1, static_cast<int>(i), false,
                         kExportInputFailed, file});
    }
    cases.push_back({"output is a folder", 1, -1, true, kExportOutputFailed, table().inputs.front()});
    cases.push_back({"slot out of range", 6, -1, false, kExportInputFailed, table().inputs.front()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = fixture_EnterGame();
        writeAll(1, 1);
        if (c.missingInput >= 0)
            fs::remove(export_SlotPath("..", 1, fixture().inputs[static_cast<std::size_t>(c.missingInput)].file));
        if (c.outputIsFolder) fs::create_directory(table().fileName);
        const int openBefore = fixture_OpenFileCount();
        PumpLog log;
        const ExportOutcome out = run(c.slot, log);
        EXPECT_EQ(out.status, c.status);
        if (c.status == kExportInputFailed) {
            EXPECT_EQ(out.file, c.failed);
        }
        EXPECT_EQ(log.progressAtCall, kStartPumps);
        EXPECT_EQ(fixture_OpenFileCount(), openBefore);
        EXPECT_EQ(fs::exists(table().fileName), c.outputIsFolder);
        EXPECT_FALSE(fs::is_regular_file(table().fileName));
    }
}

TEST_P(TableExport, FailedWriteIsNeverReportedAsSuccess) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "needs /dev/full";
    for (std::int32_t records : {0, 1, 40}) {
        SCOPED_TRACE(std::to_string(records) + " records");
        auto game = fixture_EnterGame();
        writeAll(0, records);
        fs::create_symlink("/dev/full", table().fileName);
        const int openBefore = fixture_OpenFileCount();
        PumpLog log;
        EXPECT_EQ(run(0, log).status, kExportWriteFailed);
        EXPECT_EQ(fixture_OpenFileCount(), openBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTable, TableExport, ::testing::ValuesIn(export_Tables().begin(), export_Tables().end()),
                         [](const ::testing::TestParamInfo<const TableDescription*>& table) {
                             return std::string(table.param->name);
                         });

}  // namespace
