// files.h - opening and closing the exporters' input files.
#pragma once

#include <cstdio>
#include <string>

// Opens `path` for binary reading; null (errno set) when it cannot.
std::FILE* export_OpenInput(const std::string& path);
// Closes an input file that may not have been opened.
void export_CloseInput(std::FILE* file);
