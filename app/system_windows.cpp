// system_windows.cpp - the window tool's platform part on Windows, where
// the .exe is a GUI-subsystem program with no console of its own.
#include "app/system.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "export/files.h"

// The .exe has a standard output only when its starter passed one (a pipe,
// a file, Wine's terminal), or once it attaches to the console of the shell
// that started it. A console gets the text as UTF-16, so Japanese shows
// whatever its code page; anything else gets the UTF-8 bytes.
bool app_WriteOutput(const char* text) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if ((out == nullptr || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS))
        out = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                          nullptr);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0, mode = 0;
    if (GetConsoleMode(out, &mode)) {
        const std::wstring wide = files_Path(text).native();
        return WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) &&
               written == wide.size();
    }
    const DWORD size = static_cast<DWORD>(std::strlen(text));
    return WriteFile(out, text, size, &written, nullptr) && written == size;
}

// The one system this file is built for.
const char* app_SystemName() { return "Windows"; }
