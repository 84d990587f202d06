// fixtures.h - byte-level records and a throw-away game folder for the
// exporter and shell tests. Records are built here from the documented
// layouts, so a reader that decodes the wrong offset or byte order disagrees
// with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "export/export.h"

using Bytes = std::vector<unsigned char>;

// Byte offsets in a 1,205-byte retired-wrestler record.
constexpr std::size_t kRetiredSize = 1205;
constexpr std::size_t kRetiredAtRikisiID = 0;
constexpr std::size_t kRetiredAtHeyaID = 56;
constexpr std::size_t kRetiredAtGate1 = 57;
constexpr std::size_t kRetiredAtGate2 = 61;
constexpr std::size_t kRetiredAtRank = 70;
constexpr std::size_t kRetiredAtWinCount = 100;
constexpr std::size_t kRetiredAtLossCount = 104;
constexpr std::size_t kRetiredAtRetireage = 1201;

// Offsets inside the career block, which follows a 4-byte lead word.
constexpr std::size_t kCareerSize = 4 + 19840 + 20;
constexpr std::size_t kBlockAtRikisiID = 0;
constexpr std::size_t kBlockAtTokui = 19364;
constexpr std::size_t kBlockAtSinchou = 19452;
constexpr std::size_t kBlockAtTaijuu = 19460;
constexpr std::size_t kBlockAtGankoStored = 19648;

constexpr std::size_t kChampionSize = 41;

void fixture_SetInt32(Bytes& bytes, std::size_t offset, std::int32_t value);
void fixture_SetByte(Bytes& bytes, std::size_t offset, unsigned char value);
void fixture_SetBlockInt32(Bytes& career, std::size_t blockOffset, std::int32_t value);
void fixture_SetTailInt32(Bytes& career, std::size_t index, std::int32_t value);

// A retired wrestler whose row is fixture_ExpectedRow(id); unused bytes hold noise.
Bytes fixture_Retired(std::int32_t rikisiID);
// His career record; unused bytes hold noise.
Bytes fixture_Career(std::int32_t rikisiID);
// The row the two records above make, "\r\n" included.
std::string fixture_ExpectedRow(std::int32_t rikisiID);
// The header line of "Rdata.csv", "\r\n" included.
std::string fixture_RdataHeader();
// A champion record with its unused 12-byte fields full of digits, commas and line ends.
Bytes fixture_Champion(std::int32_t year, std::int32_t month, std::int32_t win, std::int32_t lost,
                       unsigned char rank);
// Several records one after the other.
Bytes fixture_Concat(const std::vector<Bytes>& records);
// The first `count` bytes of a record, as a file cut short leaves it.
Bytes fixture_Cut(const Bytes& bytes, std::size_t count);

void fixture_WriteFile(const std::filesystem::path& path, const Bytes& bytes);
std::string fixture_ReadFile(const std::filesystem::path& path);
// Writes one of a slot's input files where the exporters look for it.
void fixture_WriteSlotFile(SaveSlot slot, SaveFile file, const Bytes& bytes);
// Gives every slot its three input files, empty: each export then runs to
// its normal end at once.
void fixture_WriteEmptySlots();

// Things that are not regular files, to put where an input file belongs.
enum SpecialFile { kSpecialFolder, kSpecialPipe, kSpecialDevice };
const char* fixture_SpecialName(SpecialFile kind);
// Replaces whatever is at `path` with a folder, a named pipe that no one
// writes to, or a link to /dev/null.
void fixture_ReplaceWithSpecial(const std::filesystem::path& path, SpecialFile kind);

struct GameFolder {
    std::filesystem::path root;
    std::filesystem::path previousCwd;
};
void fixture_LeaveGame(GameFolder* game);
using GameGuard = std::unique_ptr<GameFolder, decltype(&fixture_LeaveGame)>;
// Makes root/{data/dat, save/save1..5/dat, tool} in a fresh temp folder and
// moves into tool; the guard moves back and removes it all.
GameGuard fixture_EnterGame();

// A stand-in for the window's part in an export: `startPumps` pumps at the
// start step (where the window may pump before its progress screen), then
// one per step. It
// logs the pumps, the call that answers -1 (0: none), the pump count when
// the progress screen was shown (-1: never) and every step.
struct PumpLog {
    int startPumps = 0;
    int calls = 0;
    int quitAtCall = 0;
    int progressAtCall = -1;
    bool outputExistedAtProgress = false;
    const char* outputName = nullptr;
    std::vector<ExportStep> steps;
};
ExportProgress fixture_Progress(PumpLog& log, const char* outputName);

// Open file descriptors of this process, to see that failures close their files.
int fixture_OpenFileCount();
