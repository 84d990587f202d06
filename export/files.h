// files.h - the little the exporters and the command need from the
// operating system beyond standard C++: opening an input without ever
// blocking (a named pipe with no writer would hang the window in open),
// reading only the bytes asked for, many reads in one call, asking the
// system to read ahead of a slow disk, asking what a path is, cutting a
// CSV back to its last whole row after a failed write, and output files
// that appear whole or not at all. Paths are UTF-8 on every platform (Windows
// gets them through its wide calls). One definition per platform, in
// files_posix.cpp and files_windows.cpp, but for staged outputs, which
// staged_outputs.cpp keeps the same on both, on the platforms' primitives
// (staged_platform.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// An input file open for reading at any offset, never mapped: a file cut
// while mapped would end the process. Its size is taken once, at the open.
struct InputFile {
    std::intptr_t handle = -1;  // a file descriptor (POSIX) or a HANDLE (Windows); -1 when none
    std::uint64_t size = 0;
    // The platform's means of reading a batch in one call (an io_uring on
    // Linux), made at the file's first batch and freed when it is closed.
    void* batch = nullptr;
};

// Opens `path` for reading if it is a regular file. False for anything else,
// a missing file, a folder, a pipe or a device alike; errno then holds the
// reason when there is one.
bool files_OpenInput(const std::string& path, InputFile& file);
// Reads up to `count` bytes at byte `offset`: answers how many (fewer only
// where the file ends), or -1 with errno when the file cannot be read.
std::int64_t files_ReadAt(const InputFile& file, std::uint64_t offset, unsigned char* bytes, std::size_t count);
// Closes an input file that may not have been opened.
void files_CloseInput(InputFile& file);

// One read of a batch: `count` bytes at `offset` into `bytes`. `got` answers
// how many came (fewer only where the file ends), or -1 with `error`.
struct ReadRequest {
    std::uint64_t offset;
    unsigned char* bytes;
    std::size_t count;
    std::int64_t got;
    int error;
};
enum ReadWay {
    // Data the system most likely holds in memory: as few calls as the
    // platform allows for the whole batch, each read first asked to take
    // only what is in memory where the platform can ask that.
    kReadProbing,
    // Data coming from the disk: one read after another, in file order,
    // so the disk serves them as the read-ahead queued them.
    kReadInOrder,
};
// Where a probing batch found its bytes, as far as the platform tells; in
// this order, so that the larger of two answers holds for both batches.
enum ReadSource { kReadFromMemory, kReadFromUnknown, kReadFromDisk };
// Reads every request of `requests`; answers where a probing batch found
// its bytes (kReadFromUnknown for one read in order).
ReadSource files_ReadBatch(InputFile& file, ReadRequest* requests, std::size_t count, ReadWay way);
// Has the system start reading `count` bytes at `offset` into its cache,
// without waiting for them. False where the platform has no such advice:
// the reader then reads ahead itself, in large pieces.
bool files_AdviseRead(const InputFile& file, std::uint64_t offset, std::uint64_t count);
// Cuts an open, unbuffered file to its first `size` bytes; false when it cannot.
bool files_TruncateFile(std::FILE* file, std::uint64_t size);

enum PathKind { kPathMissing, kPathRegular, kPathFolder, kPathOther, kPathUnknown };

// What stands at `path` (following links), found without reading it.
PathKind files_PathKind(const std::string& path);

// A staged output: an output that appears whole or not at all. It is
// written under a name of this run's own beside its final name and renamed
// over the final name only once it is whole and on the disk, so the final
// name always holds one run's whole output or the earlier one. Every staged
// output is in a list of the active ones until it is committed or
// discarded, and files_RemoveStagedOutputsAtEnd removes them all at a signal.
//
// A staged file is a file opened for binary writing (the CSV, a page). A
// staged folder is for a library that writes its file by name and keeps
// temporary files of its own (the workbook): a folder only its owner may
// enter (0700 on POSIX) holding the file under its final name, with the
// library's temporary files beside it. So no name the run writes can have
// been put there by anyone else, and all it writes lands on the output's
// own file system, whatever the temporary folder is.
enum StageKind { kStagedFile, kStagedFolder };

struct StagedEntry;  // an output's place in the list of active ones

struct StagedOutput {
    std::string finalPath;          // where it goes once whole
    std::string path;               // where it is written until then
    std::string folder;             // a staged folder's own folder, holding `path`; "" for a staged file
    std::FILE* file = nullptr;      // a staged file's stream, until committed or discarded
    StagedEntry* entry = nullptr;   // its place in the list; null once committed or discarded
};

// Stages an output of `kind` for `finalPath`. Its file or folder is made
// new (a name that exists, a symbolic link included, is never opened or
// followed: another name is taken) in the folder of `finalPath`, whose name
// it extends and ends in ".part". False, with errno, when that folder does
// not take it; nothing is left then.
bool files_StageOutput(StagedOutput& output, const std::string& finalPath, StageKind kind);
// Flushes the output to the disk (closing a staged file's stream, which its
// writer may have closed already: then `file` is null), renames it over its
// final name, flushes that folder so the rename outlasts a power cut, and
// removes a staged folder. On failure it is discarded; false, with errno.
bool files_CommitOutput(StagedOutput& output);
// Closes the stream if any and removes what the output made.
void files_DiscardOutput(StagedOutput& output);
// Removes every staged output still active, from the program's own course
// (memory that ran out part way), which goes on after it: the outputs are
// gone from the list, their streams left as they are.
void files_RemoveStagedOutputs();
// Removes every staged output still active, and keeps the list blocked; safe
// in a signal handler and in a console control handler's thread. The process
// must end next: nothing is staged or put in place after it.
void files_RemoveStagedOutputsAtEnd();

// "<final name>.<process id>.part", then with a number that differs from
// run to run when that name is taken (`attempt` above 0): a leftover of a
// run long gone, or a name someone put there on purpose. Names are tried
// up to kOutputNameAttempts times; only names that exist make it go on.
constexpr unsigned kOutputNameAttempts = 100;
std::string files_OutputName(const std::string& finalPath, unsigned long processId, unsigned attempt);
// The path a staged folder's file is written to: its final name in `folder`.
std::string files_PathInFolder(const std::string& folder, const std::string& finalPath);

// `path` as a library that opens UTF-8 names through the wide calls must
// get it: on Windows a long path in its "\\?\" form, which has no length
// limit; `path` itself elsewhere.
std::string files_LibraryPath(const std::string& path);

// A UTF-8 name as the platform's own path (UTF-16 on Windows), and back:
// the one conversion between the two, for paths and for console text alike.
// A Windows name that is no valid UTF-16 gets U+FFFD where it breaks.
std::filesystem::path files_Path(const std::string& utf8);
std::string files_Utf8(const std::filesystem::path& path);
