// fixtures.cpp - record bytes and game folders for the exporter and shell tests.
#include "fixtures.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

// Builds binary records in memory, puts them on disk in a temporary game tree, and holds the CSV
// text an export of them should give. Record builders fill a buffer with filler first and then
// overwrite the known fields through the offset setters, so that order matters. The slot writers
// use paths relative to the working directory, so fixture_EnterGame must run before them and its
// guard must stay alive while they are used. A separate callback logs the steps of an export and
// can stop it at a chosen call.
void fixture_SetInt32(Bytes& bytes, std::size_t offset, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    // Stores the low byte first whatever the host's byte order: 185 becomes B9 00 00 00, and -7
    // becomes F9 FF FF FF through the unsigned cast. at() throws if the field runs past the
    // record.
    for (std::size_t i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<unsigned char>(u >> (8 * i));
}

void fixture_SetByte(Bytes& bytes, std::size_t offset, unsigned char value) {
    bytes.at(offset) = value;
}

void fixture_SetBlockInt32(Bytes& career, std::size_t blockOffset, std::int32_t value) {
    fixture_SetInt32(career, 4 + blockOffset, value);
}

void fixture_SetTailInt32(Bytes& career, std::size_t index, std::int32_t value) {
    // The tail follows the lead word and the block. Index 4 starts at 19860 and ends exactly at
    // kCareerSize, 19864; index 5 would throw.
    fixture_SetInt32(career, 4 + 19840 + 4 * index, value);
}

namespace {

// Noise that differs from byte to byte, so a misplaced read shows.
Bytes noise(std::size_t size, unsigned seed) {
    Bytes bytes(size);
    // 37 is no multiple of the prime 251, so neighbouring bytes always differ; the pattern repeats
    // every 251 bytes and is the same on every run.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>((i * 37 + seed) % 251);
    return bytes;
}

// Career block fields copied straight into the row, with their fixture values.
struct BlockValue {
    std::size_t offset;
    std::int32_t value;
};
// Offsets count from the block, not the record. From 20 on, each value is its column's 1-based
// position in the CSV row; 39 and 44 are left out because sutamina and ganko, which stand there,
// are computed.
constexpr BlockValue kBlockValues[] = {
    {19464, 17},                                     // sekkyokusei
    {19480, 20}, {19488, 21}, {19496, 22}, {19504, 23}, {19512, 24}, {19520, 25}, {19528, 26},
    {19536, 27}, {19544, 28}, {19552, 29}, {19560, 30}, {19568, 31}, {19576, 32}, {19584, 33},
    {19592, 34}, {19600, 35}, {19608, 36}, {19616, 37}, {19624, 38},  // tossinnryoku .. hidariakuryoku
    {19636, 40}, {19644, 41}, {19720, 42}, {19724, 43},               // konjou nebari asihakobi juunansei
    {19656, 45}, {19664, 46}, {19672, 47}, {19680, 48}, {19688, 49}, {19696, 50}, {19704, 51},
    {19712, 52},                                                      // the eight throws
};

}  // namespace

Bytes fixture_Retired(std::int32_t rikisiID) {
    Bytes r = noise(kRetiredSize, 11);
    fixture_SetInt32(r, kRetiredAtRikisiID, rikisiID);
    fixture_SetByte(r, kRetiredAtHeyaID, 7);
    fixture_SetInt32(r, kRetiredAtGate1, 2);
    fixture_SetByte(r, kRetiredAtGate2, 0);
    fixture_SetByte(r, kRetiredAtRank, 4);
    const std::int32_t honours[] = {8, 9, 10, 11, 12};  // yuushousuu .. ginoushousuu
    // Fills bytes 80 to 99, right up to the win count at 100.
    for (std::size_t i = 0; i < 5; ++i) fixture_SetInt32(r, 80 + 4 * i, honours[i]);
    // 30 wins and 10 losses give 30 / 40, the 0.750000 in the expected row.
    fixture_SetInt32(r, kRetiredAtWinCount, 30);
    fixture_SetInt32(r, kRetiredAtLossCount, 10);
    fixture_SetInt32(r, kRetiredAtRetireage, 33);
    return r;
}

Bytes fixture_Career(std::int32_t rikisiID) {
    Bytes c = noise(kCareerSize, 5);
    fixture_SetBlockInt32(c, kBlockAtRikisiID, rikisiID);
    fixture_SetBlockInt32(c, kBlockAtTokui, 5);
    fixture_SetBlockInt32(c, kBlockAtSinchou, 185);
    fixture_SetBlockInt32(c, kBlockAtTaijuu, 150);
    // Stored inverted: the row shows 100 - 30 = 70.
    fixture_SetBlockInt32(c, kBlockAtGankoStored, 30);
    for (const BlockValue& v : kBlockValues) fixture_SetBlockInt32(c, v.offset, v.value);
    const std::int32_t tail[] = {13, 14, 15, 0, 0};  // zaiisuu3..5, stamina and agility adjustments
    for (std::size_t i = 0; i < 5; ++i) fixture_SetTailInt32(c, i, tail[i]);
    return c;
}

// Only the id varies; the rest is literal, so a changed value in fixture_Retired or fixture_Career
// needs the same change here.
std::string fixture_ExpectedRow(std::int32_t rikisiID) {
    // Agility 60 - 13 - 16 = 31 (limit 164 not exceeded), stamina 31 + 80, ganko 100 - 30.
    return std::to_string(rikisiID) +
           ",7,4,33,0.750000,5,migiyotu,8,9,10,11,12,13,14,15,185,150,17,31,"
           "20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,111,40,41,42,43,70,"
           "45,46,47,48,49,50,51,52\r\n";
}

std::string fixture_RdataHeader() {
    return "rikisiID,heyaID,rank,retireage,winritu,tokui,type,yuushousuu,kinbosisuu,shukunshousuu,"
           "kantoushousuu,ginoushousuu,zaiisuu3,zaiisuu4,zaiisuu5,sinchou,taijuu,sekkyokusei,binnshousei,"
           "tossinnryoku,kerutikara,migiwanryoku,hidariwanryoku,baransu,tatiaijutu,tuki,migiwakikatasa,"
           "hidariwakikatasa,ategai,migikaesi,hidarikaesi,migisibori,hidarisibori,migikakaekomi,"
           "hidarikakaekomi,hikituke,migiakuryoku,hidariakuryoku,sutamina,konjou,nebari,asihakobi,"
           "juunansei,ganko,migiuwatenage,hidariuwatenage,migisitatenage,hidarisitatenage,migikotenage,"
           "hidarikotenage,migisukuinage,hidarisukuinage\r\n";
}

Bytes fixture_Champion(std::int32_t year, std::int32_t month, std::int32_t win, std::int32_t lost,
                       unsigned char rank) {
    Bytes c(kChampionSize);
    // Eleven characters and the terminating NUL make up the 12 bytes.
    const char filler[] = "9,9\r\n,-7\n12";  // 12 bytes that would show in any row they leaked into
    for (std::size_t i = 0; i < 12; ++i) {
        c[16 + i] = static_cast<unsigned char>(filler[i]);
        // The second field, bytes 29 to 40, takes the filler reversed, so it begins with the NUL.
        // Byte 28 between the two fields is left for the rank.
        c[29 + i] = static_cast<unsigned char>(filler[11 - i]);
    }
    fixture_SetInt32(c, 0, year);
    fixture_SetInt32(c, 4, month);
    fixture_SetInt32(c, 8, win);
    fixture_SetInt32(c, 12, lost);
    fixture_SetByte(c, 28, rank);
    return c;
}

Bytes fixture_Concat(const std::vector<Bytes>& records) {
    Bytes all;
    for (const Bytes& r : records) all.insert(all.end(), r.begin(), r.end());
    return all;
}

// `count` must not exceed the record's size, since the end iterator is not checked.
Bytes fixture_Cut(const Bytes& bytes, std::size_t count) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
}

void fixture_WriteFile(const fs::path& path, const Bytes& bytes) {
    // Binary mode keeps bytes such as "\r\n" as they are; an empty vector still creates or
    // truncates the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, just like an empty one.
std::string fixture_ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void fixture_WriteSlotFile(SaveSlot slot, SaveFile file, const Bytes& bytes) {
    // ".." is the game root only while the working directory is its tool folder.
    fixture_WriteFile(export_SlotPath("..", slot, file), bytes);
}

void fixture_WriteEmptySlots() {
    for (SaveSlot slot = 0; slot <= 5; ++slot)
        for (SaveFile file : {kFileRetired, kFileCareer, kFileChampion}) fixture_WriteSlotFile(slot, file, {});
}

const char* fixture_SpecialName(SpecialFile kind) {
    switch (kind) {
        case kSpecialFolder: return "a folder";
        case kSpecialPipe: return "a named pipe";
        case kSpecialDevice: return "a device";
    }
    return "?";
}

void fixture_ReplaceWithSpecial(const fs::path& path, SpecialFile kind) {
    // mkfifo and create_symlink fail if the name is taken, so the old entry goes first. Nothing
    // there is fine, but a folder with contents makes remove throw.
    fs::remove(path);
    switch (kind) {
        case kSpecialFolder: fs::create_directory(path); break;
        case kSpecialPipe:
            // mkfifo reports failure by its return value, whereas the filesystem calls here throw.
            if (mkfifo(path.c_str(), 0600) != 0) std::abort();
            break;
        case kSpecialDevice: fs::create_symlink("/dev/null", path); break;
    }
}

void fixture_LeaveGame(GameFolder* game) {
    // This runs as a unique_ptr deleter, where an escaping exception would end the process, so the
    // error_code overloads are used.
    std::error_code ignored;
    fs::current_path(game->previousCwd, ignored);
    fs::remove_all(game->root, ignored);
    delete game;
}

GameGuard fixture_EnterGame() {
    std::string pattern = (fs::temp_directory_path() / "velkart-export-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    // The old working directory has to be recorded before the move into tool below.
    auto* game = new GameFolder{pattern, fs::current_path()};
    fs::create_directories(game->root / "data" / "dat");
    for (int n = 1; n <= 5; ++n) fs::create_directories(game->root / "save" / ("save" + std::to_string(n)) / "dat");
    fs::create_directories(game->root / "tool");
    fs::current_path(game->root / "tool");
    return GameGuard(game, &fixture_LeaveGame);
}

namespace {

int loggedStep(void* context, const ExportStep& step) {
    PumpLog& log = *static_cast<PumpLog*>(context);
    // Logged before pumping, so the step that gets -1 is in the log too.
    log.steps.push_back(step);
    const int pumps = step.kind == kStepStart ? log.startPumps : 1;
    for (int i = 0; i < pumps; ++i) {
        // Calls count from 1, so a quitAtCall of 0 never matches. With startPumps 2 and quitAtCall
        // 3, the start step passes and the next step returns -1.
        if (++log.calls == log.quitAtCall) return -1;
    }
    // Reached only if no start pump quit; otherwise progressAtCall keeps its -1.
    if (step.kind == kStepStart) {
        log.progressAtCall = log.calls;
        log.outputExistedAtProgress = fs::exists(log.outputName);
    }
    return 0;
}

}  // namespace

// The result points at `log`, and `log` keeps the name's pointer, so both must outlive the export.
// Counters are not reset for a second run.
ExportProgress fixture_Progress(PumpLog& log, const char* outputName) {
    log.outputName = outputName;
    return ExportProgress{&log, loggedStep};
}

int fixture_OpenFileCount() {
    int count = 0;
    // The count includes the descriptor the iterator itself holds open, so compare two results
    // rather than reading one as exact.
    for (auto it = fs::directory_iterator("/proc/self/fd"); it != fs::directory_iterator(); ++it) ++count;
    return count;
}
