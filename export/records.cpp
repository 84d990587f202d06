// records.cpp - reads the ranges of each record a table uses and decodes
// its fields byte by byte, little-endian, so the result is the same on any
// host whatever its byte order or alignment rules.
#include "export/records.h"

#include <algorithm>
#include <cerrno>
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
    reader.windowStart = 0;
    reader.windowBytes = 0;
    reader.rangeData.assign(reader.ranges.size(), nullptr);
    reader.bytes.reset(new unsigned char[reader.recordSize]());
}

namespace {

// Fills the window from range `index` of record `number` on: that range and
// every later one (of this record and the next ones) that lies within
// kRangeGap of the one before and the window's size of the first. False, with
// errno, when the read fails.
bool fillWindow(RecordReader& reader, std::uint64_t number, std::size_t index) {
    const std::uint64_t first = number * reader.recordSize + reader.ranges[index].begin;
    std::uint64_t end = number * reader.recordSize + reader.ranges[index].end;
    for (;;) {
        if (++index == reader.ranges.size()) {
            index = 0;
            ++number;
        }
        const std::uint64_t record = number * reader.recordSize;
        const std::uint64_t begin = record + reader.ranges[index].begin;
        const std::uint64_t rangeEnd = record + reader.ranges[index].end;
        if (begin > end + kRangeGap || rangeEnd - first > reader.windowSize || rangeEnd > reader.file.size) break;
        end = rangeEnd;
    }
    const std::int64_t got = files_ReadAt(reader.file, first, reader.window.get(), end - first);
    reader.windowStart = first;
    reader.windowBytes = got < 0 ? 0 : static_cast<std::size_t>(got);
    return got >= 0;
}

bool inWindow(const RecordReader& reader, std::uint64_t begin, std::uint64_t end) {
    return begin >= reader.windowStart && end <= reader.windowStart + reader.windowBytes;
}

}  // namespace

RecordRead export_ReadRecord(RecordReader& reader) {
    const std::uint64_t number = reader.next++;
    const std::uint64_t start = number * reader.recordSize;
    if (start >= reader.file.size) return kRecordNone;
    if (reader.file.size - start < reader.recordSize) return kRecordCut;
    for (std::size_t i = 0; i < reader.ranges.size(); ++i) {
        const std::uint64_t begin = start + reader.ranges[i].begin, end = start + reader.ranges[i].end;
        if (!inWindow(reader, begin, end)) {
            // The ranges before this one leave the window: keep them.
            // A range an earlier refill of this record kept is there already.
            for (std::size_t kept = 0; kept < i; ++kept) {
                const ByteRange& range = reader.ranges[kept];
                unsigned char* place = &reader.bytes[range.begin];
                if (reader.rangeData[kept] != place) std::memcpy(place, reader.rangeData[kept], range.end - range.begin);
                reader.rangeData[kept] = place;
            }
            if (!fillWindow(reader, number, i)) return kRecordFailed;
            // Shorter than its size said: the file was cut while being read.
            if (!inWindow(reader, begin, end)) return kRecordCut;
        }
        reader.rangeData[i] = &reader.window[begin - reader.windowStart];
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
