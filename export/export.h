// export.h - what turning one save slot's binary files into one of its
// tables needs and answers: slots, input files, progress and the outcome.
// The tables themselves are described in tables.h. The caller names the game
// folder and the output, hears of every step (where the window pumps its
// messages and shows its progress screen), and shows the outcome.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// 0 is the game in progress, 1 to 5 the save slots.
using SaveSlot = int;
constexpr SaveSlot kSlotCount = 6;

// The three input files of a slot.
enum SaveFile { kFileRetired, kFileCareer, kFileChampion };

enum ExportStatus {
    kExportFinished,      // ran to one of the end reasons; the CSV is whole and closed
    kExportInputFailed,   // the input `file` could not be opened or is not a regular file
    kExportOutputFailed,  // the CSV could not be created
    kExportWriteFailed,   // writing or closing the CSV failed; it holds whole rows only
    kExportQuit,          // the pump answered -1; the rows so far are on disk
};

enum ExportEndReason {
    kEndRetiredFile,   // retirerikisi.dat ran out (or could not be read whole)
    kEndCareerFile,    // r_kiroku.dat ran out first (or could not be read whole)
    kEndIdMismatch,    // the paired records name different wrestlers
    kEndChampionFile,  // rekidai_yuushourikisi.dat ran out
};

// What reading a file's next record found.
enum RecordRead {
    kRecordWhole,   // a whole record
    kRecordNone,    // nothing: the file ended cleanly before it
    kRecordCut,     // the file ended inside it
    kRecordFailed,  // the file could not be read
};

struct ExportOutcome {
    ExportStatus status = kExportFinished;
    ExportEndReason reason = kEndRetiredFile;  // kExportFinished only
    // kExportFinished: what the read that ended the export found
    // (kRecordWhole when a pair of whole records disagreed).
    RecordRead last = kRecordWhole;
    // kExportInputFailed: the file that failed. kExportFinished: the file
    // that ended the export, and the byte `offset` in it where the record
    // that ended it begins (for a mismatch, the career record's).
    SaveFile file = kFileRetired;
    std::uint64_t offset = 0;
    std::uint64_t rows = 0;  // rows on disk after the header
    // Whole records (for two inputs, pairs that named the same wrestler)
    // whose row the table's rule left out.
    std::uint64_t skipped = 0;
    int error = 0;           // errno of the failed open, create, read or write; 0 when unknown
};

// The points of an export its caller hears of, in this order: the start,
// then for every record one read step per input file and one row step.
enum ExportStepKind {
    kStepStart,  // once, before the first input is opened
    kStepRead,   // before the record numbered `record` of `file` is read
    kStepRow,    // before the record's row is checked and written
};

struct ExportStep {
    ExportStepKind kind;
    SaveFile file;         // kStepRead: the file read next
    std::uint64_t record;  // kStepRead, kStepRow: the record's number, from 0
};

// The caller's part in an export: `step` (unless null) hears of every step
// and answers -1 to end the export at once, or 0 to go on.
struct ExportProgress {
    void* context;
    int (*step)(void* context, const ExportStep& step);
};

struct ExportPaths {
    std::string game;             // the folder holding data/ and save/; "" is the current folder
    std::string output;           // the CSV file to create or empty
    // An open file to write to instead of `output`, left open: standard
    // output, or a file of the caller's that it puts in place itself.
    std::FILE* stream = nullptr;
};

// The folder of a slot under `game`: "data" for the game in progress,
// "save/saveN" for save slot N ("" for a slot outside 0 to 5). Every part
// that looks for a slot's files starts from it.
std::string export_SlotFolder(const std::string& game, SaveSlot slot);
// The path of one of a slot's input files under `game` ("" for a slot
// outside 0 to 5), in its slot's folder.
std::string export_SlotPath(const std::string& game, SaveSlot slot, SaveFile file);
// The Japanese name of a slot, as the window and every format title it:
// "現在のゲーム", "保存スロット1" ...
std::string export_SlotTitle(SaveSlot slot);
// `name` inside `folder`, with one separator between them; `name` alone
// when `folder` is "" (the current folder).
std::string export_JoinPath(const std::string& folder, const std::string& name);
