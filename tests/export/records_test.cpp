// records_test.cpp - decoding the three record layouts and stopping at a
// file's end, including records the end cuts short.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

#include "export/records.h"
#include "fixtures.h"

namespace {

// A temporary file holding `bytes`, positioned at its start.
std::FILE* fileWith(const Bytes& bytes) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return nullptr;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

TEST(RecordReaders, RetiredRecordDecodesLittleEndianSignedFields) {
    Bytes bytes = fixture_Retired(0x01020304);
    fixture_SetByte(bytes, kRetiredAtHeyaID, 0xFF);
    fixture_SetInt32(bytes, kRetiredAtGate1, INT_MIN);
    fixture_SetByte(bytes, kRetiredAtGate2, 0x80);
    fixture_SetByte(bytes, kRetiredAtRank, 0xFE);
    fixture_SetInt32(bytes, kRetiredAtWinCount, -2);
    fixture_SetInt32(bytes, kRetiredAtRetireage, INT_MAX);
    std::FILE* file = fileWith(bytes);
    ASSERT_NE(file, nullptr);
    RetiredWrestlerRecord r{};
    ASSERT_EQ(export_ReadRetiredWrestler(file, r), kRecordWhole);
    EXPECT_EQ(r.rikisiID, 0x01020304);
    EXPECT_EQ(r.heyaID, -1);
    EXPECT_EQ(r.exportGate1, INT_MIN);
    EXPECT_EQ(r.exportGate2, -128);
    EXPECT_EQ(r.rank, -2);
    EXPECT_EQ(r.yuushousuu, 8);
    EXPECT_EQ(r.kinbosisuu, 9);
    EXPECT_EQ(r.shukunshousuu, 10);
    EXPECT_EQ(r.kantoushousuu, 11);
    EXPECT_EQ(r.ginoushousuu, 12);
    EXPECT_EQ(r.winCount, -2);
    EXPECT_EQ(r.lossCount, 10);
    EXPECT_EQ(r.retireage, INT_MAX);
    std::fclose(file);
}

TEST(RecordReaders, CareerRecordDecodesBlockAndTail) {
    Bytes bytes = fixture_Career(-77);
    fixture_SetBlockInt32(bytes, kBlockAtTokui, 0x7F00FF01);
    fixture_SetBlockInt32(bytes, kBlockAtGankoStored, -100);
    const std::int32_t tail[] = {3, -4, 5, INT_MIN, INT_MAX};
    for (std::size_t i = 0; i < 5; ++i) fixture_SetTailInt32(bytes, i, tail[i]);
    std::FILE* file = fileWith(bytes);
    ASSERT_NE(file, nullptr);
    CareerRecord c{};
    ASSERT_EQ(export_ReadCareer(file, c), kRecordWhole);
    EXPECT_EQ(c.rikisiID, -77);
    EXPECT_EQ(c.tokui, 0x7F00FF01);
    EXPECT_EQ(c.sinchou, 185);
    EXPECT_EQ(c.taijuu, 150);
    EXPECT_EQ(c.sekkyokusei, 17);
    EXPECT_EQ(c.tossinnryoku, 20);
    EXPECT_EQ(c.hidariakuryoku, 38);
    EXPECT_EQ(c.konjou, 40);
    EXPECT_EQ(c.nebari, 41);
    EXPECT_EQ(c.gankoStored, -100);
    EXPECT_EQ(c.migiuwatenage, 45);
    EXPECT_EQ(c.hidarisukuinage, 52);
    EXPECT_EQ(c.asihakobi, 42);
    EXPECT_EQ(c.juunansei, 43);
    EXPECT_EQ(c.zaiisuu3, 3);
    EXPECT_EQ(c.zaiisuu4, -4);
    EXPECT_EQ(c.zaiisuu5, 5);
    EXPECT_EQ(c.staminaAdjust, INT_MIN);
    EXPECT_EQ(c.agilityAdjust, INT_MAX);
    std::fclose(file);
}

TEST(RecordReaders, ChampionRecordSignExtendsRank) {
    std::FILE* file = fileWith(fixture_Champion(1990, 11, 14, -1, 0xFF));
    ASSERT_NE(file, nullptr);
    ChampionRecord c{};
    ASSERT_EQ(export_ReadChampion(file, c), kRecordWhole);
    EXPECT_EQ(c.year, 1990);
    EXPECT_EQ(c.month, 11);
    EXPECT_EQ(c.win, 14);
    EXPECT_EQ(c.lost, -1);
    EXPECT_EQ(c.rank, -1);
    std::fclose(file);
}

enum RecordKind { kRetired, kCareer, kChampion };

RecordRead readOne(RecordKind kind, std::FILE* file) {
    RetiredWrestlerRecord r{};
    CareerRecord c{};
    ChampionRecord y{};
    switch (kind) {
        case kRetired: return export_ReadRetiredWrestler(file, r);
        case kCareer: return export_ReadCareer(file, c);
        case kChampion: return export_ReadChampion(file, y);
    }
    return kRecordFailed;
}

Bytes wholeRecord(RecordKind kind) {
    switch (kind) {
        case kRetired: return fixture_Retired(1);
        case kCareer: return fixture_Career(1);
        case kChampion: return fixture_Champion(2000, 1, 15, 0, 1);
    }
    return {};
}

struct CutCase {
    const char* name;
    RecordKind kind;
    std::size_t bytesLeft;  // of the record after the whole one
};

const CutCase kCutCases[] = {
    {"retired, empty", kRetired, 0},
    {"retired, inside the identifier", kRetired, 3},
    {"retired, inside a later field", kRetired, 58},
    {"retired, inside the last field", kRetired, 1204},
    {"career, empty", kCareer, 0},
    {"career, inside the lead word", kCareer, 2},
    {"career, after the lead word", kCareer, 4},
    {"career, inside the unused bytes of the block", kCareer, 4 + 100},
    {"career, inside the block", kCareer, 4 + 19364},
    {"career, block whole, no tail", kCareer, 4 + 19840},
    {"career, inside the tail", kCareer, 4 + 19840 + 9},
    {"career, inside the last tail value", kCareer, kCareerSize - 1},
    {"champion, empty", kChampion, 0},
    {"champion, inside the year", kChampion, 1},
    {"champion, inside an unused field", kChampion, 20},
    {"champion, one byte short", kChampion, 40},
};

// A record cut short is no record, told apart from a clean end: the whole
// one before it reads, then nothing does.
TEST(RecordReaders, RecordCutShortCountsAsTheEnd) {
    for (const CutCase& c : kCutCases) {
        SCOPED_TRACE(c.name);
        const Bytes whole = wholeRecord(c.kind);
        std::FILE* file = fileWith(fixture_Concat({whole, fixture_Cut(whole, c.bytesLeft)}));
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(readOne(c.kind, file), kRecordWhole);
        EXPECT_EQ(readOne(c.kind, file), c.bytesLeft == 0 ? kRecordNone : kRecordCut);
        EXPECT_EQ(readOne(c.kind, file), kRecordNone);
        std::fclose(file);
    }
}

// A stream that cannot be read (here one opened for writing only) is a
// failure, not an end.
TEST(RecordReaders, UnreadableFileIsAFailureNotAnEnd) {
    for (RecordKind kind : {kRetired, kCareer, kChampion}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::FILE* file = std::fopen("/dev/null", "wb");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(readOne(kind, file), kRecordFailed);
        std::fclose(file);
    }
}

TEST(RecordReaders, ConsecutiveRecordsReadInOrder) {
    std::FILE* file = fileWith(fixture_Concat({fixture_Career(10), fixture_Career(20)}));
    ASSERT_NE(file, nullptr);
    CareerRecord c{};
    ASSERT_EQ(export_ReadCareer(file, c), kRecordWhole);
    EXPECT_EQ(c.rikisiID, 10);
    ASSERT_EQ(export_ReadCareer(file, c), kRecordWhole);
    EXPECT_EQ(c.rikisiID, 20);
    EXPECT_EQ(export_ReadCareer(file, c), kRecordNone);
    std::fclose(file);
}

}  // namespace
