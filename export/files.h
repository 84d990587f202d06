// files.h - the little the exporters and the command need from the
// operating system beyond standard C++: opening an input without ever
// blocking (a named pipe with no writer would hang the window in open) and
// reading only the bytes asked for, asking what a path is, cutting a CSV
// back to its last whole row after a failed write, and output files that
// appear whole or not at all. Paths are UTF-8 on every platform (Windows
// gets them through its wide calls). One definition per platform, in
// files_posix.cpp and files_windows.cpp; files.cpp holds what both share.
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
// Cuts an open, unbuffered file to its first `size` bytes; false when it cannot.
bool files_TruncateFile(std::FILE* file, std::uint64_t size);

enum PathKind { kPathMissing, kPathRegular, kPathFolder, kPathOther, kPathUnknown };

// What stands at `path` (following links), found without reading it.
PathKind files_PathKind(const std::string& path);

// An output is written under a name of this run's own beside its final name
// and renamed over the final name only once it is whole and on the disk, so
// the final name always holds one run's whole file or the earlier one.
//
// "<final name>.<process id>.part", then with a number that differs from
// run to run when that name is taken (`attempt` above 0): a leftover of a
// run long gone, or a name someone put there on purpose. Names are tried
// up to kOutputNameAttempts times; only names that exist make it go on.
constexpr unsigned kOutputNameAttempts = 100;
std::string files_OutputName(const std::string& finalPath, unsigned long processId, unsigned attempt);

// Creates that file for binary writing. It is made new (a name that exists,
// a symbolic link included, is never opened or followed: another name is
// tried) in the folder of `finalPath`, whose name it extends; its path goes
// to `tempPath`. Null, with errno, when the folder does not take it. Until
// files_CommitOutput or files_DiscardOutput, files_RemoveOutputInProgress
// removes it.
std::FILE* files_CreateOutput(const std::string& finalPath, std::string& tempPath);
// Flushes the file to the disk, closes it and renames it over `finalPath`,
// then flushes the folder (POSIX) so the rename outlasts a power cut. `file`
// may be null when its writer has closed it already. On failure the file is
// removed and the answer is false, with errno.
bool files_CommitOutput(std::FILE* file, const std::string& tempPath, const std::string& finalPath);
// Closes `file` (unless null) and removes the file this run made at `tempPath`.
void files_DiscardOutput(std::FILE* file, const std::string& tempPath);
// Removes the output file in progress, if any; safe in a signal handler and
// in a console control handler's thread, which ends the process after it.
void files_RemoveOutputInProgress();


// A workbook is written inside a folder of the run's own rather than under
// a name beside its final one: the folder is made new (never an existing
// one, never through a link) under the name such a file would have, only
// its owner may enter it (0700 on POSIX), and the library writing the
// workbook keeps its temporary files there too. So no name the run writes
// can have been put there by anyone else, and all it writes lands on the
// output's own file system, whatever the temporary folder is.
//
// Makes that folder beside `finalPath`; its path goes to `folder`. False,
// with errno, when it cannot be made. Until files_CommitFromFolder or
// files_DiscardFolder, files_RemoveOutputInProgress removes it and what
// it holds.
bool files_CreateOutputFolder(const std::string& finalPath, std::string& folder);
// The path the file is written to inside `folder`: its final name.
std::string files_PathInFolder(const std::string& folder, const std::string& finalPath);
// Flushes the file written inside `folder` to the disk, renames it over
// `finalPath` (flushing the folder on POSIX) and removes `folder`. On
// failure `folder` is removed all the same; false, with errno.
bool files_CommitFromFolder(const std::string& folder, const std::string& finalPath);
// Removes `folder` and every file in it.
void files_DiscardFolder(const std::string& folder);

// `path` as a library that opens UTF-8 names through the wide calls must
// get it: on Windows a long path in its "\\?\" form, which has no length
// limit; `path` itself elsewhere.
std::string files_LibraryPath(const std::string& path);

// A UTF-8 name as the platform's own path (UTF-16 on Windows), and back:
// the one conversion between the two, for paths and for console text alike.
// A Windows name that is no valid UTF-16 gets U+FFFD where it breaks.
std::filesystem::path files_Path(const std::string& utf8);
std::string files_Utf8(const std::filesystem::path& path);
