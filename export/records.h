// records.h - reading an input file record by record, and of each record
// only the bytes a table's fields use, at their offsets: a career record is
// some 20,000 bytes, of which the table uses a few hundred. A record is
// whole when the file's size holds it; one the size cuts short, or a read
// that fails, ends the file for the exporters, so half-read data never
// reaches a row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "export/export.h"
#include "export/files.h"
#include "export/tables.h"

// Bytes of a record, from `begin` up to `end`.
struct ByteRange {
    std::uint32_t begin;
    std::uint32_t end;
};

struct RecordReader {
    InputFile file;
    std::uint64_t recordSize = 0;
    std::vector<ByteRange> ranges;  // in order, each more than kRangeGap from the next
    std::uint64_t next = 0;         // the number of the record read next
    // The last batch of reads, in file order: each piece takes a range and
    // every later one (this record's and the next records') that lies within
    // kRangeGap of the one before; the pieces lie one after another in
    // `window`, as many as it holds, up to kBatchReads of them.
    std::unique_ptr<unsigned char[]> window;
    std::size_t windowSize = 0;  // kWindowSize, or the largest range when that is larger
    std::vector<ReadRequest> pieces;
    std::size_t piece = 0;  // the piece the last range found lay in
    // Where each range of the record last read lies: in the window, or in
    // `bytes` when a later range of the record needed the window refilled.
    std::vector<const unsigned char*> rangeData;
    std::unique_ptr<unsigned char[]> bytes;
    // Once a read shows the file is not in memory: the system is advised to
    // read kAdviseAhead bytes ahead of the reads, up to `advisedTo`; where it
    // takes no advice, `readsAhead` and the reader reads large pieces itself.
    bool cold = false;
    bool readsAhead = false;
    std::uint64_t advisedTo = 0;
    std::uint64_t readTo = 0;  // where the last piece read ended
    // How a batch is read: files_ReadBatch, or in a test a disk with a bad
    // sector, whose failing bytes only a real disk could give.
    ReadSource (*readBatch)(InputFile& file, ReadRequest* requests, std::size_t count, ReadWay way) = files_ReadBatch;
};

// Ranges closer than this are read as one: a read costs about as much as
// copying a few thousand bytes.
constexpr std::uint32_t kRangeGap = 4096;
// The most one batch reads, unless one range is larger: some 50 retired
// records in one piece, or the ranges of 16 career records in as many (a
// larger batch saves few calls more and costs memory).
constexpr std::size_t kWindowSize = 64u << 10;
constexpr std::size_t kBatchReads = 16;
// A file not in memory: read-ahead advice is kept this far ahead of the
// reads, in pieces of the size a desktop's disk reads ahead by default.
constexpr std::uint64_t kAdviseAhead = 16u << 20;
constexpr std::uint64_t kAdvicePiece = 128u << 10;
// Where the system takes no advice, a file not in memory is read front to
// back in pieces this large, ranges and the bytes between them alike, each
// piece from where the last one ended: reads the system sees as sequential
// and reads ahead of itself.
constexpr std::size_t kAheadPiece = 512u << 10;
// Where the platform cannot ask for memory only, a batch that takes this
// long for each of its reads, and at least the batch's floor, came from the
// disk: a hard disk's seek serves a few records' reads, while cached reads
// take microseconds. Being put aside by the scheduler for a few
// milliseconds must not pass for the disk, so the floor is well above that.
constexpr std::int64_t kDiskReadMicroseconds = 500;
constexpr std::int64_t kDiskBatchMicroseconds = 2000;

// Sets `reader` to read the records of `input`, the open `file` of `table`,
// from the first: of each record the ranges that hold `table`'s fields.
void export_StartRecords(RecordReader& reader, const TableDescription& table, SaveFile file, const InputFile& input);
// Reads the next record's ranges. kRecordNone when the file ends before it,
// kRecordCut when it ends inside it, kRecordFailed (with errno) when a read
// of its own bytes fails (a batch that failed over another record's bytes
// does not fail this one); the record counts as read in every case.
RecordRead export_ReadRecord(RecordReader& reader);
// Where a field lies among a reader's ranges: found once per export, used
// for every record.
struct FieldPlace {
    std::size_t range;
    std::uint32_t at;  // bytes into the range
    FieldType type;
};
FieldPlace export_PlaceField(const RecordReader& reader, const FieldDescription& field);

// The value of the field at `place` in the record last read whole.
inline std::int32_t export_ValueAt(const RecordReader& reader, const FieldPlace& place) {
    const unsigned char* bytes = reader.rangeData[place.range] + place.at;
    if (place.type == kFieldInt8) return static_cast<std::int8_t>(bytes[0]);
    const std::uint32_t value = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    return static_cast<std::int32_t>(value);
}

// The value of `field` in the record last read whole.
std::int32_t export_FieldValue(const RecordReader& reader, const FieldDescription& field);
// The outcome of an export that the read answering `read` ended: the record
// at byte `offset` of `file`, with errno when the file could not be read.
ExportOutcome export_ReadEnded(ExportEndReason reason, RecordRead read, SaveFile file, std::uint64_t offset);
