// staged_platform.h - the few calls staged outputs need of the platform,
// for staged_outputs.cpp alone: a file or folder made new under a name no
// one has, its bytes flushed to the disk, a rename over the final name, a
// removal that a signal handler may make, and a way to keep that handler
// away while the list of active outputs changes. Defined in
// files_posix.cpp and files_windows.cpp. Each call that can fail answers
// 0 or an errno value.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// A path in the platform's own form: the UTF-8 bytes on POSIX, the wide
// form on Windows (its "\\?\" form when long). Made while staging, so that
// removing it later takes no memory and no conversion.
using NativePath = std::filesystem::path::string_type;
NativePath staged_NativePath(const std::string& path);

// The number that tells this process from the others running now.
unsigned long staged_ProcessId();

// Makes the file at `path` new, never opening or following what is there
// (EEXIST then), and opens a binary stream on it for writing, with the mode
// any new file of the user gets.
int staged_CreateFile(const NativePath& path, std::FILE*& file);
// Makes the folder at `path` new (EEXIST when anything is there), that only
// its owner may enter where the platform has modes.
int staged_CreateFolder(const NativePath& path);
// Has the bytes of `file`, its stream flushed already, reach the disk.
int staged_SyncFile(std::FILE* file);
// Has the bytes of the file at `path`, which a library wrote by name, reach
// the disk.
int staged_SyncPath(const NativePath& path);
// Renames `from` over `to`, the disk holding the new name when it answers
// where the platform can ask for that. `busy` answers whether the rename
// may work a moment later (on Windows a program reading `to`, or another
// run renaming over it).
int staged_Rename(const NativePath& from, const NativePath& to, bool& busy);
// Makes a rename into the folder holding `path` outlast a power cut, where
// the rename did not already; nothing to say when it cannot.
void staged_SyncFolderOf(const NativePath& path);

// Removes every file in `folder`; not from a signal handler.
void staged_EmptyFolder(const NativePath& folder);
// Removes a file, and a folder emptied already; both safe in a signal
// handler and in a console control handler's thread. `atProcessEnd`: the
// process ends next, and the folder may still hold a library's temporary
// files, which go too where the platform lets them have names.
void staged_RemoveFile(const NativePath& path);
void staged_RemoveFolder(const NativePath& folder, bool atProcessEnd);

// Between staged_Block and staged_Unblock no signal handler or console
// control handler runs in this process's removal (it waits, or is held
// back); staged_Unblock keeps errno. Not nested.
void staged_Block();
void staged_Unblock();
