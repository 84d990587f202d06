// system.h - what the window tool needs of its platform outside the screen
// layer: its answers on standard output, and the system's name for
// Log.txt. One definition per platform, in system_posix.cpp and
// system_windows.cpp, chosen by CMake.
#pragma once

// Writes `text` to standard output, readable on a console and as UTF-8
// elsewhere; false when it could not be written whole.
bool app_WriteOutput(const char* text);
// The system the tool was built for, as Log.txt names it.
const char* app_SystemName();
