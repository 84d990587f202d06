// records.cpp - reads the game's records byte by byte, little-endian, so the
// result is the same on any host whatever its byte order or alignment rules.
#include "export/records.h"

#include <cerrno>

namespace {

std::int32_t decodeInt32(const unsigned char* bytes) {
    const std::uint32_t value = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    return static_cast<std::int32_t>(value);
}

std::int8_t decodeInt8(const unsigned char* bytes) {
    return static_cast<std::int8_t>(bytes[0]);
}

RecordRead readWhole(std::FILE* file, unsigned char* bytes, std::size_t count) {
    const std::size_t got = std::fread(bytes, 1, count, file);
    if (got == count) return kRecordWhole;
    if (std::ferror(file) != 0) return kRecordFailed;
    return got == 0 ? kRecordNone : kRecordCut;
}

struct Int32Field {
    std::size_t offset;
    std::int32_t RetiredWrestlerRecord::*field;
};

constexpr Int32Field kRetiredInt32Fields[] = {
    {0, &RetiredWrestlerRecord::rikisiID},
    {57, &RetiredWrestlerRecord::exportGate1},
    {80, &RetiredWrestlerRecord::yuushousuu},
    {84, &RetiredWrestlerRecord::kinbosisuu},
    {88, &RetiredWrestlerRecord::shukunshousuu},
    {92, &RetiredWrestlerRecord::kantoushousuu},
    {96, &RetiredWrestlerRecord::ginoushousuu},
    {100, &RetiredWrestlerRecord::winCount},
    {104, &RetiredWrestlerRecord::lossCount},
    {1201, &RetiredWrestlerRecord::retireage},
};

struct BlockField {
    std::size_t offset;
    std::int32_t CareerRecord::*field;
};

// Offsets within the block, which starts after the lead word.
constexpr BlockField kCareerBlockFields[] = {
    {0, &CareerRecord::rikisiID},
    {19364, &CareerRecord::tokui},
    {19452, &CareerRecord::sinchou},
    {19460, &CareerRecord::taijuu},
    {19464, &CareerRecord::sekkyokusei},
    {19480, &CareerRecord::tossinnryoku},
    {19488, &CareerRecord::kerutikara},
    {19496, &CareerRecord::migiwanryoku},
    {19504, &CareerRecord::hidariwanryoku},
    {19512, &CareerRecord::baransu},
    {19520, &CareerRecord::tatiaijutu},
    {19528, &CareerRecord::tuki},
    {19536, &CareerRecord::migiwakikatasa},
    {19544, &CareerRecord::hidariwakikatasa},
    {19552, &CareerRecord::ategai},
    {19560, &CareerRecord::migikaesi},
    {19568, &CareerRecord::hidarikaesi},
    {19576, &CareerRecord::migisibori},
    {19584, &CareerRecord::hidarisibori},
    {19592, &CareerRecord::migikakaekomi},
    {19600, &CareerRecord::hidarikakaekomi},
    {19608, &CareerRecord::hikituke},
    {19616, &CareerRecord::migiakuryoku},
    {19624, &CareerRecord::hidariakuryoku},
    {19636, &CareerRecord::konjou},
    {19644, &CareerRecord::nebari},
    {19648, &CareerRecord::gankoStored},
    {19656, &CareerRecord::migiuwatenage},
    {19664, &CareerRecord::hidariuwatenage},
    {19672, &CareerRecord::migisitatenage},
    {19680, &CareerRecord::hidarisitatenage},
    {19688, &CareerRecord::migikotenage},
    {19696, &CareerRecord::hidarikotenage},
    {19704, &CareerRecord::migisukuinage},
    {19712, &CareerRecord::hidarisukuinage},
    {19720, &CareerRecord::asihakobi},
    {19724, &CareerRecord::juunansei},
};

constexpr std::int32_t CareerRecord::*kCareerTailFields[kCareerTailCount] = {
    &CareerRecord::zaiisuu3,      &CareerRecord::zaiisuu4,      &CareerRecord::zaiisuu5,
    &CareerRecord::staminaAdjust, &CareerRecord::agilityAdjust,
};

}  // namespace

RecordRead export_ReadRetiredWrestler(std::FILE* file, RetiredWrestlerRecord& record) {
    unsigned char bytes[kRetiredRecordSize];
    if (const RecordRead read = readWhole(file, bytes, sizeof bytes); read != kRecordWhole) return read;
    for (const Int32Field& f : kRetiredInt32Fields) record.*f.field = decodeInt32(bytes + f.offset);
    record.heyaID = decodeInt8(bytes + 56);
    record.exportGate2 = decodeInt8(bytes + 61);
    record.rank = decodeInt8(bytes + 70);
    return kRecordWhole;
}

RecordRead export_ReadCareer(std::FILE* file, CareerRecord& record) {
    // One read for lead word, block and tail. The lead word only marks that a
    // record follows; its value means nothing to us.
    unsigned char bytes[kCareerRecordSize];
    if (const RecordRead read = readWhole(file, bytes, sizeof bytes); read != kRecordWhole) return read;
    const unsigned char* block = bytes + kCareerLeadSize;
    const unsigned char* tail = block + kCareerBlockSize;
    for (const BlockField& f : kCareerBlockFields) record.*f.field = decodeInt32(block + f.offset);
    for (std::size_t i = 0; i < kCareerTailCount; ++i) record.*kCareerTailFields[i] = decodeInt32(tail + 4 * i);
    return kRecordWhole;
}

RecordRead export_ReadChampion(std::FILE* file, ChampionRecord& record) {
    unsigned char bytes[kChampionRecordSize];
    if (const RecordRead read = readWhole(file, bytes, sizeof bytes); read != kRecordWhole) return read;
    record.year = decodeInt32(bytes + 0);
    record.month = decodeInt32(bytes + 4);
    record.win = decodeInt32(bytes + 8);
    record.lost = decodeInt32(bytes + 12);
    record.rank = decodeInt8(bytes + 28);
    return kRecordWhole;
}

ExportOutcome export_ReadEnded(ExportEndReason reason, RecordRead read, SaveFile file, std::uint64_t offset) {
    return ExportOutcome{.reason = reason, .last = read, .file = file, .offset = offset,
                         .error = read == kRecordFailed ? errno : 0};
}
