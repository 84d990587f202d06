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
    reader.lookahead = 0;
    if (!reader.ranges.empty()) {
        const std::uint64_t gap = reader.recordSize - reader.ranges.back().end + reader.ranges.front().begin;
        if (gap <= kRangeGap) reader.lookahead = static_cast<std::uint32_t>(gap + reader.ranges.front().end -
                                                                            reader.ranges.front().begin);
    }
    reader.next = 0;
    reader.carried = false;
    reader.bytes.reset(new unsigned char[reader.recordSize + reader.lookahead]());
}

RecordRead export_ReadRecord(RecordReader& reader) {
    const std::uint64_t number = reader.next++;
    const bool carried = reader.carried;
    reader.carried = false;
    const std::uint64_t start = number * reader.recordSize;
    if (start >= reader.file.size) return kRecordNone;
    if (reader.file.size - start < reader.recordSize) return kRecordCut;
    for (std::size_t i = 0; i < reader.ranges.size(); ++i) {
        const ByteRange& range = reader.ranges[i];
        const std::size_t size = range.end - range.begin;
        if (i == 0 && carried) {
            // Read with the record before: it lies after that record's bytes.
            std::memcpy(&reader.bytes[range.begin], &reader.bytes[reader.recordSize + range.begin], size);
            continue;
        }
        const bool last = i + 1 == reader.ranges.size();
        const std::size_t ask = size + (last ? reader.lookahead : 0);
        const std::int64_t got = export_ReadAt(reader.file, start + range.begin, &reader.bytes[range.begin], ask);
        if (got < 0) return kRecordFailed;
        // Shorter than its size said: the file was cut while being read.
        if (static_cast<std::size_t>(got) < size) return kRecordCut;
        reader.carried = last && reader.lookahead > 0 && static_cast<std::size_t>(got) == ask;
    }
    return kRecordWhole;
}

std::int32_t export_FieldValue(const RecordReader& reader, const FieldDescription& field) {
    const unsigned char* bytes = &reader.bytes[field.offset];
    if (field.type == kFieldInt8) return static_cast<std::int8_t>(bytes[0]);
    const std::uint32_t value = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    return static_cast<std::int32_t>(value);
}

ExportOutcome export_ReadEnded(ExportEndReason reason, RecordRead read, SaveFile file, std::uint64_t offset) {
    return ExportOutcome{.reason = reason, .last = read, .file = file, .offset = offset,
                         .error = read == kRecordFailed ? errno : 0};
}
