// export_fuzzer.cpp - libFuzzer target for the record readers, both
// exporters and the players' names file. Each input becomes the three files of one save slot in a game
// folder of this process's own; the exporters run on it with a pump that
// never quits, and beside the sanitizers every run checks the CSV files'
// shape, their row counts against the records in the files, the end reason,
// and that the pump was called no more often than the input's size allows.
//
// Input layout (integers little-endian):
//   [0]     slot, modulo 6; but "N" makes the rest of the input a players'
//           names file instead, read and checked by fuzz/names_input.cpp
//   [1]     whole retired-wrestler records, modulo 17
//   [2..3]  bytes of one more retired record, cut short, modulo 1,205
//   [4]     whole champion records, modulo 65
//   [5]     bytes of one more champion record, cut short, modulo 41
//   [6]     whole career records, modulo 17
//   [7..8]  bytes of one more career record, cut short, modulo 19,864
//   then the champion file's bytes, the career records' read words (172
//   bytes a record: lead word, 37 block fields, 5 tail values, in file
//   order) and the retired file's bytes; whatever the input lacks is zero.
// The counts put every record boundary and every cut one mutation away. A
// career record is 19,864 bytes of which the reader decodes 172, so only
// those come from the input: two whole records would otherwise need 40 KB.
//
// The game folder lies under $VELKART_FUZZ_DIR, else /dev/shm, else the temp
// folder. The process is in its tool/ folder only while the exporters run,
// so relative corpus paths work; give -artifact_prefix as an absolute path,
// or a sanitizer finding leaves its reproducer in that throw-away folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "export/export.h"
#include "export/records_book.h"
#include "export/tables.h"
#include "fuzz/names_input.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

const std::size_t kRetiredSize = export_InputFile(kFileRetired).recordSize;
const std::size_t kCareerSize = export_InputFile(kFileCareer).recordSize;
const std::size_t kChampionSize = export_InputFile(kFileChampion).recordSize;
constexpr std::size_t kHeaderSize = 9;

// Bytes of a career record that the reader decodes, as record offsets: the
// lead word, the block fields (the block starts at 4) and the tail.
constexpr std::size_t kCareerWordOffsets[] = {
    0,         4 + 0,     4 + 19364, 4 + 19452, 4 + 19460, 4 + 19464, 4 + 19480, 4 + 19488, 4 + 19496,
    4 + 19504, 4 + 19512, 4 + 19520, 4 + 19528, 4 + 19536, 4 + 19544, 4 + 19552, 4 + 19560, 4 + 19568,
    4 + 19576, 4 + 19584, 4 + 19592, 4 + 19600, 4 + 19608, 4 + 19616, 4 + 19624, 4 + 19636, 4 + 19644,
    4 + 19648, 4 + 19656, 4 + 19664, 4 + 19672, 4 + 19680, 4 + 19688, 4 + 19696, 4 + 19704, 4 + 19712,
    4 + 19720, 4 + 19724, 19844,     19848,     19852,     19856,     19860,
};
constexpr std::size_t kCareerPackedSize = 4 * std::size(kCareerWordOffsets);
static_assert(kCareerPackedSize == 172, "lead word, 37 block fields, 5 tail values");

// The header line the columns of a table that the CSV shows make.
std::string headerOf(const TableDescription& table) {
    std::string header;
    for (const ColumnDescription& column : table.columns)
        if (column.inCsv) header += (header.empty() ? "" : ",") + std::string(column.name);
    return header;
}

// The position of the column `name` among those the CSV shows.
std::size_t columnOf(const TableDescription& table, std::string_view name) {
    std::size_t position = 0;
    for (const ColumnDescription& column : table.columns) {
        if (column.name == name) return position;
        if (column.inCsv) ++position;
    }
    std::abort();
}

// How many columns of `table` the CSV shows.
std::size_t csvColumns(const TableDescription& table) {
    std::size_t count = 0;
    for (const ColumnDescription& column : table.columns) count += column.inCsv ? 1 : 0;
    return count;
}

// Columns (0-based) that have a range or name a row.
const std::size_t kRdataFields = csvColumns(kRdataTable);
// The Rdata columns the CSV shows, in its order.
const std::vector<const ColumnDescription*> kRdataCsvColumns = [] {
    std::vector<const ColumnDescription*> columns;
    for (const ColumnDescription& column : kRdataTable.columns)
        if (column.inCsv) columns.push_back(&column);
    return columns;
}();
const std::size_t kColRikisiID = columnOf(kRdataTable, "rikisiID");
const std::size_t kColTokui = columnOf(kRdataTable, "tokui");
const std::size_t kColBinnshousei = columnOf(kRdataTable, "binnshousei");
constexpr std::size_t kYdataFields = 5;
const std::size_t kColRank = columnOf(kYdataTable, "rank");

struct SlotFiles {
    SaveSlot slot;
    Bytes retired;
    Bytes career;
    Bytes champion;
};

struct InputCursor {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

// The steps an export told of: its start, and those of its records.
struct RunLog {
    long pumps;
    int progressShown;
};

// The folder this process started in and its game's tool folder.
fs::path gStartFolder;
fs::path gToolFolder;
fs::path gGameRoot;

// Goes back to the folder the process started in (corpus and artifacts are relative to it).
void leaveToolFolder() {
    if (::chdir(gStartFolder.c_str()) != 0) std::perror("export_fuzzer: chdir back");
}

// Reports a violated check and aborts, which makes libFuzzer keep the input.
[[noreturn]] void fail(const char* what, std::string_view detail) {
    leaveToolFolder();
    std::fprintf(stderr, "export_fuzzer: %s\n  %.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

// Aborts with `what` unless `ok`.
void check(bool ok, const char* what, std::string_view detail = {}) {
    if (!ok) fail(what, detail);
}

// The next input byte, or 0 once the input is used up.
unsigned takeByte(InputCursor& in) {
    return in.at < in.size ? in.data[in.at++] : 0u;
}

// The next little-endian 16-bit value.
unsigned takeU16(InputCursor& in) {
    const unsigned low = takeByte(in);
    return low | takeByte(in) << 8;
}

// Appends `count` input bytes to `out`, zeros where the input has run out.
void takeBytes(InputCursor& in, Bytes& out, std::size_t count) {
    const std::size_t available = in.size - in.at < count ? in.size - in.at : count;
    out.insert(out.end(), in.data + in.at, in.data + in.at + available);
    out.resize(out.size() + (count - available), 0);
    in.at += available;
}

// One career record from its 172 packed bytes; the unread bytes stay zero.
void appendCareerRecord(InputCursor& in, Bytes& career) {
    Bytes packed;
    takeBytes(in, packed, kCareerPackedSize);
    const std::size_t start = career.size();
    career.resize(start + kCareerSize, 0);
    for (std::size_t i = 0; i < std::size(kCareerWordOffsets); ++i) {
        for (std::size_t b = 0; b < 4; ++b) career[start + kCareerWordOffsets[i] + b] = packed[4 * i + b];
    }
}

// Turns a fuzzer input into one slot's three files.
SlotFiles decodeInput(const std::uint8_t* data, std::size_t size) {
    InputCursor in{data, size, 0};
    SlotFiles files{};
    files.slot = static_cast<SaveSlot>(takeByte(in) % 6);
    // One statement per field: the operands of + may be evaluated in any order.
    const std::size_t retiredWhole = takeByte(in) % 17;
    const std::size_t retiredCut = takeU16(in) % kRetiredSize;
    const std::size_t championWhole = takeByte(in) % 65;
    const std::size_t championCut = takeByte(in) % kChampionSize;
    const std::size_t careerWhole = takeByte(in) % 17;
    const std::size_t careerCut = takeU16(in) % kCareerSize;
    static_assert(kHeaderSize == 9, "the header above is 9 bytes");

    takeBytes(in, files.champion, championWhole * kChampionSize + championCut);
    for (std::size_t i = 0; i < careerWhole + (careerCut > 0 ? 1 : 0); ++i) appendCareerRecord(in, files.career);
    files.career.resize(careerWhole * kCareerSize + careerCut);
    takeBytes(in, files.retired, retiredWhole * kRetiredSize + retiredCut);
    return files;
}

// A little-endian int32 at `offset`.
std::int32_t int32At(const Bytes& bytes, std::size_t offset) {
    const std::uint32_t value = std::uint32_t{bytes[offset]} | std::uint32_t{bytes[offset + 1]} << 8 |
                                std::uint32_t{bytes[offset + 2]} << 16 | std::uint32_t{bytes[offset + 3]} << 24;
    return static_cast<std::int32_t>(value);
}

// A signed byte at `offset`.
std::int32_t int8At(const Bytes& bytes, std::size_t offset) {
    return static_cast<std::int8_t>(bytes[offset]);
}

// Writes one input file where the exporters look for it; the process is in the tool folder.
void writeInputFile(SaveSlot slot, SaveFile file, const Bytes& bytes) {
    const std::string path = export_SlotPath("..", slot, file);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    check(out != nullptr, "cannot create an input file", path);
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    check(std::fclose(out) == 0 && written, "cannot write an input file", path);
}

// The whole of a CSV file the exporters wrote ("" when it is missing).
std::string readOutputFile(const char* name) {
    std::string text;
    std::FILE* in = std::fopen(name, "rb");
    if (in == nullptr) return text;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) text.append(chunk, got);
    std::fclose(in);
    return text;
}

// Counts the steps of an export, the start apart, and never asks to quit.
int countStep(void* context, const ExportStep& step) {
    RunLog& log = *static_cast<RunLog*>(context);
    if (step.kind == kStepStart) ++log.progressShown;
    else ++log.pumps;
    return 0;
}

ExportProgress countingProgress(RunLog& log) {
    return ExportProgress{&log, countStep};
}

// The lines of a CSV text, each of which must end in "\r\n" and hold no other line break.
std::vector<std::string_view> splitLines(std::string_view text, const char* name) {
    std::vector<std::string_view> lines;
    check(text.size() >= 2 && text.substr(text.size() - 2) == "\r\n", "CSV does not end in CRLF", name);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        const std::string_view line = text.substr(start, end - start);
        check(line.find_first_of("\r\n") == std::string_view::npos, "stray CR or LF in CSV", line);
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

// The comma-separated fields of one line.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

// True for a run of decimal digits without a superfluous leading zero.
bool isDigitRun(std::string_view s) {
    if (s.empty() || (s.size() > 1 && s[0] == '0')) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Parses "%d" output of an int32: digits, an optional leading '-', no "-0".
bool parseInt32(std::string_view s, std::int32_t& value) {
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) s.remove_prefix(1);
    if (!isDigitRun(s) || s.size() > 10 || (negative && s == "0")) return false;
    std::int64_t magnitude = 0;
    for (char c : s) magnitude = magnitude * 10 + (c - '0');
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue < INT32_MIN || signedValue > INT32_MAX) return false;
    value = static_cast<std::int32_t>(signedValue);
    return true;
}

// True for a win ratio as written: "[-]digits.dddddd" or one of the four non-finite words.
bool isRatioText(std::string_view s) {
    if (s == "+INF" || s == "-INF" || s == "-NAN" || s == "+NAN") return true;
    if (!s.empty() && s[0] == '-') s.remove_prefix(1);
    const std::size_t point = s.find('.');
    if (point == std::string_view::npos || !isDigitRun(s.substr(0, point))) return false;
    const std::string_view decimals = s.substr(point + 1);
    return decimals.size() == 6 && decimals.find_first_not_of("0123456789") == std::string_view::npos;
}

// The stance label a clamped favourite technique must carry.
std::string_view stanceFor(std::int32_t tokui) {
    if (tokui == 3) return "tukiosi";
    if (tokui <= 8) return "migiyotu";
    if (tokui <= 13) return "hidariyotu";
    if (tokui <= 18) return "sotoyotu";
    return "morozasi";
}

// Checks one Rdata.csv row field by field; returns its rikisiID.
std::int32_t checkRdataRow(std::string_view row) {
    const std::vector<std::string_view> fields = splitFields(row);
    check(fields.size() == kRdataFields, "Rdata.csv row without 52 fields", row);
    std::int32_t rikisiID = 0;
    std::int32_t tokui = 0;
    for (std::size_t col = 0; col < fields.size(); ++col) {
        if (kRdataCsvColumns[col]->kind == kValueRatio) {
            check(isRatioText(fields[col]), "Rdata.csv winritu malformed", row);
        } else if (kRdataCsvColumns[col]->kind == kValueText) {
            check(fields[col] == stanceFor(tokui), "Rdata.csv type does not match tokui", row);
        } else {
            std::int32_t value = 0;
            check(parseInt32(fields[col], value), "Rdata.csv integer malformed", row);
            if (col == kColRikisiID) rikisiID = value;
            if (col == kColTokui) {
                check(value >= 3 && value <= 19, "Rdata.csv tokui outside 3..19", row);
                tokui = value;
            }
            if (col == kColBinnshousei) check(value >= 10 && value <= 99, "Rdata.csv binnshousei outside 10..99", row);
        }
    }
    return rikisiID;
}

// The rikisiIDs of the rows Rdata.csv must hold and the reason its export must end with.
std::vector<std::int32_t> expectedRdata(const SlotFiles& files, ExportEndReason& reason) {
    const std::size_t wholeRetired = files.retired.size() / kRetiredSize;
    const std::size_t wholeCareer = files.career.size() / kCareerSize;
    std::vector<std::int32_t> ids;
    // Retired records are read first, so running out of both ends on the retired file.
    reason = wholeRetired <= wholeCareer ? kEndRetiredFile : kEndCareerFile;
    for (std::size_t i = 0; i < wholeRetired && i < wholeCareer; ++i) {
        const std::int32_t id = int32At(files.retired, i * kRetiredSize);
        if (id != int32At(files.career, i * kCareerSize + 4)) {
            reason = kEndIdMismatch;
            break;
        }
        const bool gate = int32At(files.retired, i * kRetiredSize + 57) > 1 ||
                          int8At(files.retired, i * kRetiredSize + 61) > 1;
        if (gate) ids.push_back(id);
    }
    return ids;
}

// Checks Rdata.csv and the retired-wrestler export's outcome against the slot's files.
void checkRdata(const SlotFiles& files, const ExportOutcome& out, const RunLog& log, const std::string& text) {
    const std::size_t wholeRetired = files.retired.size() / kRetiredSize;
    check(out.status == kExportFinished, "Rdata export did not finish");
    check(out.reason == kEndRetiredFile || out.reason == kEndCareerFile || out.reason == kEndIdMismatch,
          "Rdata export ended with a champion-file reason");
    ExportEndReason expectedReason = kEndRetiredFile;
    const std::vector<std::int32_t> ids = expectedRdata(files, expectedReason);
    check(out.reason == expectedReason, "Rdata export ended for the wrong reason");
    // The file that ended it ends in a record cut short exactly when its size is not whole records.
    const RecordRead last = expectedReason == kEndIdMismatch                  ? kRecordWhole
                            : expectedReason == kEndRetiredFile               ? (files.retired.size() % kRetiredSize != 0 ? kRecordCut : kRecordNone)
                                                                              : (files.career.size() % kCareerSize != 0 ? kRecordCut : kRecordNone);
    check(out.last == last, "Rdata export told a cut record and a clean end apart wrongly");
    check(log.progressShown == 1, "Rdata export did not start exactly once");
    // Three steps per record pair and one for the record that is not there.
    check(log.pumps <= 3 * static_cast<long>(wholeRetired) + 3, "Rdata export took too many steps");

    const std::vector<std::string_view> lines = splitLines(text, "Rdata.csv");
    check(lines[0] == headerOf(kRdataTable), "Rdata.csv header wrong", lines[0]);
    const std::size_t rows = lines.size() - 1;
    check(rows <= wholeRetired, "Rdata.csv has more rows than whole retired records");
    check(rows == ids.size(), "Rdata.csv row count differs from the gated pairs");
    check(out.rows == rows, "Rdata export counted other rows than it wrote");
    for (std::size_t i = 0; i < rows; ++i) {
        check(checkRdataRow(lines[i + 1]) == ids[i], "Rdata.csv row for the wrong wrestler", lines[i + 1]);
    }
}

// Checks Ydata.csv and the champion export's outcome: every whole record, field for field.
void checkYdata(const SlotFiles& files, const ExportOutcome& out, const RunLog& log, const std::string& text) {
    const std::size_t wholeChampions = files.champion.size() / kChampionSize;
    check(out.status == kExportFinished && out.reason == kEndChampionFile, "Ydata export did not finish");
    check(out.last == (files.champion.size() % kChampionSize != 0 ? kRecordCut : kRecordNone),
          "Ydata export told a cut record and a clean end apart wrongly");
    check(out.rows == wholeChampions, "Ydata export counted other rows than it wrote");
    check(log.progressShown == 1, "Ydata export did not start exactly once");
    check(log.pumps <= 2 * static_cast<long>(wholeChampions) + 2, "Ydata export took too many steps");

    const std::vector<std::string_view> lines = splitLines(text, "Ydata.csv");
    check(lines[0] == headerOf(kYdataTable), "Ydata.csv header wrong", lines[0]);
    check(lines.size() - 1 == wholeChampions, "Ydata.csv row count differs from the whole records");
    for (std::size_t i = 0; i < wholeChampions; ++i) {
        const std::string_view row = lines[i + 1];
        const std::vector<std::string_view> fields = splitFields(row);
        check(fields.size() == kYdataFields, "Ydata.csv row without 5 fields", row);
        const std::size_t at = i * kChampionSize;
        const std::int32_t expected[kYdataFields] = {int32At(files.champion, at), int32At(files.champion, at + 4),
                                                     int32At(files.champion, at + 8), int32At(files.champion, at + 12),
                                                     int8At(files.champion, at + 28)};
        for (std::size_t col = 0; col < kYdataFields; ++col) {
            std::int32_t value = 0;
            check(parseInt32(fields[col], value), "Ydata.csv integer malformed", row);
            check(value == expected[col], col == kColRank ? "Ydata.csv rank differs from the record"
                                                          : "Ydata.csv value differs from the record",
                  row);
        }
    }
}

// Removes the game folder at exit; a crash leaves it to whoever made its parent.
void removeGameFolder() {
    std::error_code ignored;
    fs::remove_all(gGameRoot, ignored);
}

}  // namespace

// Makes this process's game folder: data/dat, save/save1..5/dat and tool.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::error_code error;
    gStartFolder = fs::current_path(error);
    check(!error, "cannot read the current folder");
    fs::path base;
    if (const char* dir = std::getenv("VELKART_FUZZ_DIR"); dir != nullptr && dir[0] != '\0') {
        base = dir;
    } else if (fs::is_directory("/dev/shm", error)) {
        base = "/dev/shm";  // the files are rewritten every run: keep them in memory
    } else {
        base = fs::temp_directory_path(error);
    }
    gGameRoot = base / ("velkart-fuzz-" + std::to_string(::getpid()));
    gToolFolder = gGameRoot / "tool";
    fs::create_directories(gGameRoot / "data" / "dat", error);
    for (int slot = 1; slot <= 5 && !error; ++slot) {
        fs::create_directories(gGameRoot / "save" / ("save" + std::to_string(slot)) / "dat", error);
    }
    if (!error) fs::create_directories(gToolFolder, error);
    check(!error, "cannot make the game folder", gGameRoot.native());
    std::atexit(removeGameFolder);
    return 0;
}

// A sink that takes every row and keeps none: the records book's alone.
RowSink discardingSink() {
    return RowSink{.context = nullptr,
                   .begin = [](void*, const TableDescription&, int&) { return true; },
                   .row = [](void*, std::span<const CellValue>) { return true; },
                   .finish = [](void*, std::uint64_t& rows, int&) { return rows = 0, true; }};
}

// The records book of the slot's rows: whatever the values, its rankings
// stay within their places and rows, in order.
void checkRecordsBook(const SlotFiles& files) {
    BookState* state = export_BookStart();
    for (const TableDescription* table : export_Tables()) {
        const ExportOutcome out =
            export_WriteTable(*table, files.slot, "..", export_BookSink(*state, discardingSink()), ExportProgress{});
        export_BookTableEnded(*state, *table, out);
    }
    const RecordsBook book = export_BookFinish(state, BookAbout{});
    for (const BookRanking& ranking : book.rankings) {
        check(ranking.entries.size() <= kBookRankingRows, "a ranking over its rows", ranking.title);
        for (std::size_t i = 0; i < ranking.entries.size(); ++i) {
            const BookRankingEntry& entry = ranking.entries[i];
            check(entry.place >= 1 && entry.place <= kBookRankingPlaces && entry.place <= i + 1,
                  "a ranking's place out of range", ranking.title);
            check(i == 0 || !(entry.values[0] > ranking.entries[i - 1].values[0]), "a ranking out of order",
                  ranking.title);
        }
    }
}

// One run: write the slot's files, run both exporters, check what they
// wrote; or read a names file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0 && data[0] == kNamesInputMark) {
        fuzz_NamesFile(data + 1, size - 1, gToolFolder);
        return 0;
    }
    const SlotFiles files = decodeInput(data, size);

    check(::chdir(gToolFolder.c_str()) == 0, "cannot enter the tool folder", gToolFolder.native());
    writeInputFile(files.slot, kFileRetired, files.retired);
    writeInputFile(files.slot, kFileCareer, files.career);
    writeInputFile(files.slot, kFileChampion, files.champion);
    // Last run's CSV files must not stand in for ones that were never written.
    for (const TableDescription* table : export_Tables()) std::remove(table->fileName);

    RunLog rlog{};
    const ExportOutcome r =
        export_WriteCsv(kRdataTable, files.slot, {"..", kRdataTable.fileName}, countingProgress(rlog));
    const std::string rdata = readOutputFile(kRdataTable.fileName);
    RunLog ylog{};
    const ExportOutcome y =
        export_WriteCsv(kYdataTable, files.slot, {"..", kYdataTable.fileName}, countingProgress(ylog));
    const std::string ydata = readOutputFile(kYdataTable.fileName);
    checkRecordsBook(files);
    leaveToolFolder();

    checkRdata(files, r, rlog, rdata);
    checkYdata(files, y, ylog, ydata);
    return 0;
}
