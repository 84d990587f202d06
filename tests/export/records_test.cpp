// records_test.cpp - decoding the three record layouts and stopping at a
// file's end, including records the end cuts short, and reads that fail.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "export/records.h"
#include "export/tables.h"
#include "fixtures.h"

namespace {

enum RecordKind { kRetired, kCareer, kChampion };

SaveFile fileOf(RecordKind kind) {
    return kind == kRetired ? kFileRetired : kind == kCareer ? kFileCareer : kFileChampion;
}

const TableDescription& tableOf(RecordKind kind) {
    return kind == kChampion ? kYdataTable : kRdataTable;
}

// A reader of `bytes`, written to a file of the game folder the caller
// entered, as its table reads them. The caller closes reader.file.
bool startReader(RecordKind kind, const Bytes& bytes, RecordReader& reader) {
    const std::string path = "records-" + std::to_string(static_cast<int>(kind)) + ".dat";
    fixture_WriteFile(path, bytes);
    InputFile input;
    if (!files_OpenInput(path, input)) return false;
    export_StartRecords(reader, tableOf(kind), fileOf(kind), input);
    return true;
}

struct FieldValue {
    std::uint32_t offset;
    FieldType type;
    std::int32_t expected;
};

// Reads the one record of `bytes` and checks its fields.
void expectFields(RecordKind kind, const Bytes& bytes, std::initializer_list<FieldValue> fields) {
    RecordReader reader;
    ASSERT_TRUE(startReader(kind, bytes, reader));
    ASSERT_EQ(export_ReadRecord(reader), kRecordWhole);
    for (const FieldValue& f : fields) {
        EXPECT_EQ(export_FieldValue(reader, {fileOf(kind), f.offset, f.type}), f.expected) << "at " << f.offset;
    }
    files_CloseInput(reader.file);
}

TEST(RecordReaders, RetiredRecordDecodesLittleEndianSignedFields) {
    auto game = fixture_EnterGame();
    Bytes bytes = fixture_Retired(0x01020304);
    fixture_SetByte(bytes, kRetiredAtHeyaID, 0xFF);
    fixture_SetInt32(bytes, kRetiredAtGate1, INT_MIN);
    fixture_SetByte(bytes, kRetiredAtGate2, 0x80);
    fixture_SetByte(bytes, kRetiredAtRank, 0xFE);
    fixture_SetInt32(bytes, kRetiredAtWinCount, -2);
    fixture_SetInt32(bytes, kRetiredAtRetireage, INT_MAX);
    expectFields(kRetired, bytes,
                 {{kRetiredAtRikisiID, kFieldInt32, 0x01020304},
                  {kRetiredAtHeyaID, kFieldInt8, -1},
                  {kRetiredAtGate1, kFieldInt32, INT_MIN},
                  {kRetiredAtGate2, kFieldInt8, -128},
                  {kRetiredAtRank, kFieldInt8, -2},
                  {80, kFieldInt32, 8},
                  {84, kFieldInt32, 9},
                  {88, kFieldInt32, 10},
                  {92, kFieldInt32, 11},
                  {96, kFieldInt32, 12},
                  {kRetiredAtWinCount, kFieldInt32, -2},
                  {kRetiredAtLossCount, kFieldInt32, 10},
                  {kRetiredAtRetireage, kFieldInt32, INT_MAX}});
}

TEST(RecordReaders, CareerRecordDecodesBlockAndTail) {
    auto game = fixture_EnterGame();
    Bytes bytes = fixture_Career(-77);
    fixture_SetBlockInt32(bytes, kBlockAtTokui, 0x7F00FF01);
    fixture_SetBlockInt32(bytes, kBlockAtGankoStored, -100);
    const std::int32_t tail[] = {3, -4, 5, INT_MIN, INT_MAX};
    for (std::size_t i = 0; i < 5; ++i) fixture_SetTailInt32(bytes, i, tail[i]);
    // Offsets from the record's start: the block follows a 4-byte lead word.
    constexpr std::uint32_t block = 4, tailAt = 4 + 19840;
    expectFields(kCareer, bytes,
                 {{block + kBlockAtRikisiID, kFieldInt32, -77},
                  {block + kBlockAtTokui, kFieldInt32, 0x7F00FF01},
                  {block + kBlockAtSinchou, kFieldInt32, 185},
                  {block + kBlockAtTaijuu, kFieldInt32, 150},
                  {block + 19464, kFieldInt32, 17},   // sekkyokusei
                  {block + 19480, kFieldInt32, 20},   // tossinnryoku
                  {block + 19624, kFieldInt32, 38},   // hidariakuryoku
                  {block + 19636, kFieldInt32, 40},   // konjou
                  {block + 19644, kFieldInt32, 41},   // nebari
                  {block + kBlockAtGankoStored, kFieldInt32, -100},
                  {block + 19656, kFieldInt32, 45},   // migiuwatenage
                  {block + 19712, kFieldInt32, 52},   // hidarisukuinage
                  {block + 19720, kFieldInt32, 42},   // asihakobi
                  {block + 19724, kFieldInt32, 43},   // juunansei
                  {tailAt, kFieldInt32, 3},
                  {tailAt + 4, kFieldInt32, -4},
                  {tailAt + 8, kFieldInt32, 5},
                  {tailAt + 12, kFieldInt32, INT_MIN},
                  {tailAt + 16, kFieldInt32, INT_MAX}});
}

TEST(RecordReaders, ChampionRecordSignExtendsRank) {
    auto game = fixture_EnterGame();
    expectFields(kChampion, fixture_Champion(1990, 11, 14, -1, 0xFF),
                 {{0, kFieldInt32, 1990}, {4, kFieldInt32, 11}, {8, kFieldInt32, 14}, {12, kFieldInt32, -1},
                  {28, kFieldInt8, -1}});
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
    auto game = fixture_EnterGame();
    for (const CutCase& c : kCutCases) {
        SCOPED_TRACE(c.name);
        const Bytes whole = wholeRecord(c.kind);
        RecordReader reader;
        ASSERT_TRUE(startReader(c.kind, fixture_Concat({whole, fixture_Cut(whole, c.bytesLeft)}), reader));
        EXPECT_EQ(export_ReadRecord(reader), kRecordWhole);
        EXPECT_EQ(export_ReadRecord(reader), c.bytesLeft == 0 ? kRecordNone : kRecordCut);
        EXPECT_EQ(export_ReadRecord(reader), kRecordNone);
        files_CloseInput(reader.file);
    }
}

// A file that cannot be read (here one opened for writing only) is a
// failure, not an end.
TEST(RecordReaders, UnreadableFileIsAFailureNotAnEnd) {
    auto game = fixture_EnterGame();
    for (RecordKind kind : {kRetired, kCareer, kChampion}) {
        SCOPED_TRACE(static_cast<int>(kind));
        fixture_WriteFile("unreadable.dat", wholeRecord(kind));
        const int fd = ::open("unreadable.dat", O_WRONLY);
        ASSERT_NE(fd, -1);
        RecordReader reader;
        export_StartRecords(reader, tableOf(kind), fileOf(kind), InputFile{fd, wholeRecord(kind).size()});
        errno = 0;
        EXPECT_EQ(export_ReadRecord(reader), kRecordFailed);
        EXPECT_EQ(errno, EBADF);
        files_CloseInput(reader.file);
    }
}

// The bytes a disk cannot read, from `begin` up to `end`: a read that takes
// any of them fails whole (EIO), as a read over a bad sector does.
struct BadSector {
    std::uint64_t begin, end;
};
BadSector badSector;

ReadSource readOverBadSector(InputFile& file, ReadRequest* requests, std::size_t count, ReadWay way) {
    const ReadSource source = files_ReadBatch(file, requests, count, way);
    for (std::size_t i = 0; i < count; ++i) {
        if (requests[i].offset < badSector.end && badSector.begin < requests[i].offset + requests[i].count) {
            requests[i].got = -1;
            requests[i].error = EIO;
        }
    }
    return source;
}

// A read error names the record whose bytes failed, not the first record of
// the batch that took them, whichever piece of the batch they lie in and
// however the reader reads. Bytes no field uses that a batch took along
// with the fields around them fail no record: each field reads on its own.
TEST(RecordReaders, AReadErrorIsNamedAtTheRecordWhoseBytesFailed) {
    auto game = fixture_EnterGame();
    constexpr std::uint32_t kCareerTail = 4 + 19840 + 16;
    const struct {
        const char* name;
        RecordKind kind;
        std::uint64_t record;       // the record the bad byte is in
        std::uint32_t at;           // its place in that record
        std::uint64_t failsAt;      // the record named; the count of records when none fails
    } cases[] = {
        {"champion, its year, deep in the first batch", kChampion, 501, 0, 501},
        {"champion, its rank", kChampion, 501, 28, 501},
        {"champion, bytes between two records' fields", kChampion, 501, 35, 600},
        {"retired, its first field, in the second batch", kRetired, 60, 0, 60},
        {"retired, its last field", kRetired, 60, kRetiredAtRetireage, 60},
        {"career, its first field, beside the tail before it", kCareer, 10, 4, 10},
        {"career, its last field, beside the next record's first", kCareer, 10, kCareerTail, 10},
    };
    for (const auto& c : cases) {
        const std::uint64_t records = c.kind == kChampion ? 600 : c.kind == kRetired ? 120 : 40;
        std::vector<Bytes> bytes;
        for (std::uint64_t n = 0; n < records; ++n) {
            const auto id = static_cast<std::int32_t>(n + 1);
            bytes.push_back(c.kind == kRetired ? fixture_Retired(id) : c.kind == kCareer ? fixture_Career(id)
                                                                                         : fixture_Champion(id, 1, 15, 0, 1));
        }
        const std::uint64_t size = wholeRecord(c.kind).size();
        const FieldDescription id = {fileOf(c.kind), c.kind == kCareer ? 4u : 0u, kFieldInt32};
        for (int way = 0; way < 3; ++way) {
            SCOPED_TRACE(std::string(c.name) + (way == 0 ? ", in memory" : way == 1 ? ", cold, advised" : ", cold, reading ahead"));
            RecordReader reader;
            ASSERT_TRUE(startReader(c.kind, fixture_Concat(bytes), reader));
            reader.readBatch = readOverBadSector;
            reader.cold = way > 0;
            reader.readsAhead = way == 2;
            badSector = {c.record * size + c.at, c.record * size + c.at + 1};
            std::uint64_t whole = 0;
            RecordRead read;
            while ((read = export_ReadRecord(reader)) == kRecordWhole) {
                EXPECT_EQ(export_FieldValue(reader, id), static_cast<std::int32_t>(whole + 1));
                ++whole;
            }
            const int error = errno;
            EXPECT_EQ(whole, c.failsAt);
            EXPECT_EQ(read, c.failsAt < records ? kRecordFailed : kRecordNone);
            if (read == kRecordFailed) {
                EXPECT_EQ(error, EIO);
            }
            files_CloseInput(reader.file);
        }
    }
}

TEST(RecordReaders, ConsecutiveRecordsReadInOrder) {
    auto game = fixture_EnterGame();
    for (RecordKind kind : {kRetired, kCareer}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const Bytes records = kind == kRetired ? fixture_Concat({fixture_Retired(10), fixture_Retired(20), fixture_Retired(30)})
                                               : fixture_Concat({fixture_Career(10), fixture_Career(20), fixture_Career(30)});
        const FieldDescription id = {fileOf(kind), kind == kRetired ? 0u : 4u, kFieldInt32};
        RecordReader reader;
        ASSERT_TRUE(startReader(kind, records, reader));
        for (std::int32_t expected : {10, 20, 30}) {
            ASSERT_EQ(export_ReadRecord(reader), kRecordWhole);
            EXPECT_EQ(export_FieldValue(reader, id), expected);
        }
        EXPECT_EQ(export_ReadRecord(reader), kRecordNone);
        files_CloseInput(reader.file);
    }
}

// However the reader reads - in batches while the file looks to be in
// memory; after a read from the disk, with advice ahead and one read after
// another; in large pieces where the system takes no advice - it yields the
// same records and the same end. Enough records for several full batches.
TEST(RecordReaders, EveryWayOfReadingYieldsTheSameRecords) {
    auto game = fixture_EnterGame();
    constexpr std::int32_t kRecords = 300;
    for (RecordKind kind : {kRetired, kCareer}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::vector<Bytes> records;
        for (std::int32_t id = 1; id <= kRecords; ++id) {
            Bytes record = kind == kRetired ? fixture_Retired(id) : fixture_Career(id);
            if (kind == kRetired) fixture_SetInt32(record, kRetiredAtRetireage, -id);
            if (kind == kCareer) fixture_SetTailInt32(record, 4, -id);
            records.push_back(record);
        }
        records.push_back(fixture_Cut(wholeRecord(kind), 10));
        const Bytes bytes = fixture_Concat(records);
        // The first field and the last one of each record.
        const FieldDescription first = {fileOf(kind), kind == kRetired ? 0u : 4u, kFieldInt32};
        const FieldDescription last = {fileOf(kind), kind == kRetired ? std::uint32_t{kRetiredAtRetireage} : 4u + 19840 + 16,
                                       kFieldInt32};
        for (int way = 0; way < 3; ++way) {
            SCOPED_TRACE(way == 0 ? "in memory" : way == 1 ? "cold, advised" : "cold, reading ahead");
            RecordReader reader;
            ASSERT_TRUE(startReader(kind, bytes, reader));
            reader.cold = way > 0;
            reader.readsAhead = way == 2;
            for (std::int32_t id = 1; id <= kRecords; ++id) {
                ASSERT_EQ(export_ReadRecord(reader), kRecordWhole) << "record " << id;
                ASSERT_EQ(export_FieldValue(reader, first), id);
                ASSERT_EQ(export_FieldValue(reader, last), -id);
            }
            EXPECT_EQ(export_ReadRecord(reader), kRecordCut);
            files_CloseInput(reader.file);
        }
    }
}

// A file the system holds no longer in memory turns the reader cold at its
// first read, where the file system can tell (not tmpfs, which cannot let
// it go, nor FUSE); its records read all the same.
TEST(RecordReaders, AFileOutOfMemoryTurnsTheReaderCold) {
    auto game = fixture_EnterGame();
    std::vector<Bytes> records;
    for (std::int32_t id = 1; id <= 100; ++id) records.push_back(fixture_Career(id));
    fixture_WriteFile("cold.dat", fixture_Concat(records));
    const int fd = ::open("cold.dat", O_RDONLY);
    ASSERT_NE(fd, -1);
    iovec nothing{nullptr, 0};
    const bool canTell = !(::preadv2(fd, &nothing, 1, 0, RWF_NOWAIT) == -1 && errno == EOPNOTSUPP);
    ::fdatasync(fd);
    // mincore tells which pages are in memory without reading any (a read
    // that misses starts the system's read-ahead); the file is mapped for
    // that alone, never touched.
    const std::size_t size = 100 * kCareerSize;
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    ASSERT_NE(map, MAP_FAILED);
    std::vector<unsigned char> resident((size + 4095) / 4096);
    bool evicted = false;
    for (int attempt = 0; attempt < 5 && !evicted; ++attempt) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ASSERT_EQ(::mincore(map, size, resident.data()), 0);
        evicted = std::all_of(resident.begin(), resident.end(), [](unsigned char page) { return (page & 1) == 0; });
    }
    ::munmap(map, size);
    ::close(fd);
    if (!canTell || !evicted) GTEST_SKIP() << "this file system keeps the file in memory or cannot tell";
    InputFile input;
    ASSERT_TRUE(files_OpenInput("cold.dat", input));
    RecordReader reader;
    export_StartRecords(reader, kRdataTable, kFileCareer, input);
    const FieldDescription id = {kFileCareer, 4, kFieldInt32};
    ASSERT_EQ(export_ReadRecord(reader), kRecordWhole);
    EXPECT_TRUE(reader.cold);
    EXPECT_EQ(export_FieldValue(reader, id), 1);
    for (std::int32_t expected = 2; expected <= 100; ++expected) {
        ASSERT_EQ(export_ReadRecord(reader), kRecordWhole);
        EXPECT_EQ(export_FieldValue(reader, id), expected);
    }
    EXPECT_EQ(export_ReadRecord(reader), kRecordNone);
    files_CloseInput(reader.file);
}

}  // namespace
