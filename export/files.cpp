// files.cpp - opening inputs, and cutting outputs on POSIX and on Windows.
#include "export/files.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

std::FILE* export_OpenInput(const std::string& path) {
    return std::fopen(path.c_str(), "rb");
}

void export_CloseInput(std::FILE* file) {
    // Nothing was written to it, so a failing close loses nothing.
    if (file != nullptr) std::fclose(file);
}

bool export_TruncateFile(std::FILE* file, std::uint64_t size) {
#ifdef _WIN32
    return _chsize_s(_fileno(file), static_cast<__int64>(size)) == 0;
#else
    return ::ftruncate(::fileno(file), static_cast<off_t>(size)) == 0;
#endif
}
