// system_posix.cpp - the window tool's platform part on Linux and other
// POSIX systems, where standard output takes the UTF-8 bytes as they are.
#include "app/system.h"

#include <cstdio>

// The text and a flush, so a pipe gets it before the process ends.
bool app_WriteOutput(const char* text) { return std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0; }

// Linux by name; any other POSIX system as unknown.
const char* app_SystemName() {
#if defined(__linux__)
    return "Linux";
#else
    return "unknown system";
#endif
}
