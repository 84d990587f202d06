// files.h - the little the exporters need from the operating system beyond
// standard C++: opening an input without ever blocking (a named pipe with
// no writer would hang the window in open), and cutting a CSV back to its
// last whole row after a failed write. One definition per platform.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Opens `path` for binary reading if it is a regular file. Null for anything
// else, a missing file, a folder, a pipe or a device alike; errno then holds
// the reason when there is one.
std::FILE* export_OpenInput(const std::string& path);
// Closes an input file that may not have been opened.
void export_CloseInput(std::FILE* file);
// Cuts an open, unbuffered file to its first `size` bytes; false when it cannot.
bool export_TruncateFile(std::FILE* file, std::uint64_t size);
