// records.cpp - reads the ranges of each record a table uses and decodes
// its fields byte by byte, little-endian, so the result is the same on any
// host whatever its byte order or alignment rules.
#include "export/records.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

std::uint32_t fieldSize(FieldType type) {
    return type == kFieldInt32 ? 4 : type == kFieldInt8 ? 1 : 0;
}

void addField(std::vector<ByteRange>& ranges, const ColumnInput& input, SaveFile file) {
    if (input.field.type == kFieldNone || input.field.file != file) return;
    ranges.push_back({input.field.offset, input.field.offset + fieldSize(input.field.type)});
}

// The ranges of `file` that `table`'s fields lie in, sorted, with the close ones joined.
std::vector<ByteRange> rangesOf(const TableDescription& table, SaveFile file) {
    std::vector<ByteRange> fields;
    for (const ColumnDescription& column : table.columns)
        for (const ColumnInput& input : column.inputs) addField(fields, input, file);
    for (const ColumnInput& input : table.pairedBy) addField(fields, input, file);
    for (const ColumnInput& input : table.gate) addField(fields, input, file);
    std::sort(fields.begin(), fields.end(), [](ByteRange a, ByteRange b) { return a.begin < b.begin; });
    std::vector<ByteRange> ranges;
    for (const ByteRange& field : fields) {
        if (!ranges.empty() && field.begin <= ranges.back().end + kRangeGap) {
            ranges.back().end = std::max(ranges.back().end, field.end);
        } else {
            ranges.push_back(field);
        }
    }
    return ranges;
}

}  // namespace

void export_StartRecords(RecordReader& reader, const TableDescription& table, SaveFile file, const InputFile& input) {
    reader.file = input;
    reader.recordSize = export_InputFile(file).recordSize;
    reader.ranges = rangesOf(table, file);
    reader.next = 0;
    reader.windowSize = kWindowSize;
    for (const ByteRange& range : reader.ranges) reader.windowSize = std::max<std::size_t>(reader.windowSize, range.end - range.begin);
    reader.window.reset(new unsigned char[reader.windowSize]);
    reader.pieces.clear();
    reader.pieces.reserve(kBatchReads);
    reader.piece = 0;
    reader.rangeData.assign(reader.ranges.size(), nullptr);
    reader.bytes.reset(new unsigned char[reader.recordSize]());
    reader.cold = false;
    reader.readsAhead = false;
    reader.advisedTo = 0;
    reader.readTo = 0;
}

namespace {

// Keeps the system's read-ahead kAdviseAhead bytes ahead of `offset`, in
// kAdvicePiece pieces: the kernel takes one piece of advice no larger than
// the disk's read-ahead, and reads the pieces in the order they came. Where
// the system takes no advice, the reader reads ahead itself from now on.
void adviseAhead(RecordReader& reader, std::uint64_t offset) {
    const std::uint64_t until = std::min(reader.file.size, offset + kAdviseAhead);
    reader.advisedTo = std::max(reader.advisedTo, offset - offset % kAdvicePiece);
    while (reader.advisedTo < until) {
        if (!files_AdviseRead(reader.file, reader.advisedTo, kAdvicePiece)) {
            reader.readsAhead = true;
            return;
        }
        reader.advisedTo += kAdvicePiece;
    }
}

// Plans the next batch from range `index` of record `number` on, into
// reader.pieces. A piece takes a range and every later one (of this record
// and the next ones) within the gap of the one before, as long as the
// window holds it and the file's size does; a batch ends at a full window
// or at twice the pieces of the one before, up to kBatchReads: the file's
// first batches are small, so a cold file shows before many reads wait
// for the disk. Where the reader reads ahead itself, a batch is one piece,
// from where the last one ended: the file is read front to back.
void planBatch(RecordReader& reader, std::uint64_t number, std::size_t index) {
    const std::uint64_t gap = reader.readsAhead ? kAheadPiece : kRangeGap;
    const std::size_t most = reader.readsAhead ? 1 : std::clamp<std::size_t>(2 * reader.pieces.size(), 1, kBatchReads);
    reader.pieces.clear();
    std::size_t used = 0;
    for (;;) {
        std::uint64_t first = number * reader.recordSize + reader.ranges[index].begin;
        std::uint64_t end = number * reader.recordSize + reader.ranges[index].end;
        if (reader.readsAhead && reader.readTo <= first && end - reader.readTo <= reader.windowSize) first = reader.readTo;
        // The first range always fits: the caller saw the file hold its record.
        if (!reader.pieces.empty() && (end > reader.file.size || used + (end - first) > reader.windowSize)) return;
        for (;;) {
            if (++index == reader.ranges.size()) {
                index = 0;
                ++number;
            }
            const std::uint64_t record = number * reader.recordSize;
            const std::uint64_t begin = record + reader.ranges[index].begin;
            const std::uint64_t rangeEnd = record + reader.ranges[index].end;
            if (begin > end + gap || used + (rangeEnd - first) > reader.windowSize || rangeEnd > reader.file.size) break;
            end = rangeEnd;
        }
        reader.pieces.push_back(ReadRequest{.offset = first, .bytes = &reader.window[used],
                                            .count = static_cast<std::size_t>(end - first), .got = 0, .error = 0});
        used += static_cast<std::size_t>(end - first);
        reader.readTo = end;
        if (reader.pieces.size() == most) return;
    }
}

// Reads the next batch from range `index` of record `number` on. While the
// file looks to be in memory the batch is read probing; the first batch
// that shows otherwise turns the reader cold: advice ahead from then on,
// or large pieces where the system takes none.
void fillWindow(RecordReader& reader, std::uint64_t number, std::size_t index) {
    if (reader.readsAhead && reader.windowSize < kAheadPiece) {
        reader.window.reset(new unsigned char[kAheadPiece]);
        reader.windowSize = kAheadPiece;
    }
    planBatch(reader, number, index);
    reader.piece = 0;
    if (reader.cold) {
        if (!reader.readsAhead) adviseAhead(reader, reader.pieces.front().offset);
        reader.readBatch(reader.file, reader.pieces.data(), reader.pieces.size(), kReadInOrder);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const ReadSource source = reader.readBatch(reader.file, reader.pieces.data(), reader.pieces.size(), kReadProbing);
    // Where the platform cannot tell, the batch's time does.
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const std::int64_t slow =
        std::max(kDiskBatchMicroseconds, kDiskReadMicroseconds * static_cast<std::int64_t>(reader.pieces.size()));
    if (source == kReadFromDisk || (source == kReadFromUnknown && took.count() >= slow)) {
        reader.cold = true;
        const ReadRequest& last = reader.pieces.back();
        adviseAhead(reader, last.offset + last.count);
    }
}

// The piece of the last batch that was to hold bytes `begin` to `end`, or
// null when none was; the search goes on from the piece found last.
const ReadRequest* pieceOf(RecordReader& reader, std::uint64_t begin, std::uint64_t end) {
    while (reader.piece < reader.pieces.size() &&
           reader.pieces[reader.piece].offset + reader.pieces[reader.piece].count <= begin)
        ++reader.piece;
    if (reader.piece == reader.pieces.size()) return nullptr;
    const ReadRequest& piece = reader.pieces[reader.piece];
    return begin >= piece.offset && end <= piece.offset + piece.count ? &piece : nullptr;
}

// Reads range `index` of the record at `begin` on its own, into `bytes`,
// after the piece of the batch that held it failed: the failing bytes may
// be another record's, or bytes between fields that the batch took along,
// so only this range's own read tells whether this record fails. Answers
// as export_ReadRecord does for the range: whole, failed (with errno) or
// cut short (the file was cut meanwhile).
RecordRead readAlone(RecordReader& reader, std::size_t index, std::uint64_t begin) {
    const ByteRange& range = reader.ranges[index];
    ReadRequest alone{.offset = begin, .bytes = &reader.bytes[range.begin], .count = range.end - range.begin, .got = 0,
                      .error = 0};
    reader.readBatch(reader.file, &alone, 1, kReadInOrder);
    if (alone.got < 0) {
        errno = alone.error;
        return kRecordFailed;
    }
    if (static_cast<std::uint64_t>(alone.got) < alone.count) return kRecordCut;
    reader.rangeData[index] = alone.bytes;
    return kRecordWhole;
}

}  // namespace

RecordRead export_ReadRecord(RecordReader& reader) {
    const std::uint64_t number = reader.next++;
    const std::uint64_t start = number * reader.recordSize;
    if (start >= reader.file.size) return kRecordNone;
    if (reader.file.size - start < reader.recordSize) return kRecordCut;
    for (std::size_t i = 0; i < reader.ranges.size(); ++i) {
        const std::uint64_t begin = start + reader.ranges[i].begin, end = start + reader.ranges[i].end;
        const ReadRequest* piece = pieceOf(reader, begin, end);
        if (piece == nullptr) {
            // The ranges before this one leave the window: keep them.
            // A range an earlier refill of this record kept is there already.
            for (std::size_t kept = 0; kept < i; ++kept) {
                const ByteRange& range = reader.ranges[kept];
                unsigned char* place = &reader.bytes[range.begin];
                if (reader.rangeData[kept] != place) std::memcpy(place, reader.rangeData[kept], range.end - range.begin);
                reader.rangeData[kept] = place;
            }
            fillWindow(reader, number, i);
            piece = &reader.pieces.front();
        }
        if (piece->got < 0) {
            if (const RecordRead read = readAlone(reader, i, begin); read != kRecordWhole) return read;
            continue;
        }
        // Shorter than its size said: the file was cut while being read.
        if (end > piece->offset + static_cast<std::uint64_t>(piece->got)) return kRecordCut;
        reader.rangeData[i] = piece->bytes + (begin - piece->offset);
    }
    return kRecordWhole;
}

FieldPlace export_PlaceField(const RecordReader& reader, const FieldDescription& field) {
    std::size_t range = 0;
    while (range + 1 < reader.ranges.size() && field.offset >= reader.ranges[range + 1].begin) ++range;
    return FieldPlace{range, field.offset - reader.ranges[range].begin, field.type};
}

std::int32_t export_FieldValue(const RecordReader& reader, const FieldDescription& field) {
    return export_ValueAt(reader, export_PlaceField(reader, field));
}

ExportOutcome export_ReadEnded(ExportEndReason reason, RecordRead read, SaveFile file, std::uint64_t offset) {
    return ExportOutcome{.reason = reason, .last = read, .file = file, .offset = offset,
                         .error = read == kRecordFailed ? errno : 0};
}
