// main.cpp - the process entry and its exit code. The window tool takes no
// command line; only a first argument of --help or --version answers, on
// standard output, before any window or lock exists. Every other argument is
// ignored.
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "i18n/i18n.h"

#ifdef _WIN32
#include <windows.h>

#include <string>

#include "export/files.h"
#endif

namespace {

constexpr const char* kUsage = N_(
    "Usage: velkart736 [--help | --version]\n"
    "Opens the Velkart736 window. Start it in a folder beside the game's data and save\n"
    "folders: it reads ../data/ and ../save/save1/ ... ../save/save5/, and its labels write\n"
    "Rdata.csv and Ydata.csv into the current folder. Every other argument is ignored.\n"
    "The same tables from the command line: velkart736-export --help.\n");

// The .exe is a GUI-subsystem program: it has a standard output only when
// its starter passed one (a pipe, a file, Wine's terminal), or once it
// attaches to the console of the shell that started it. A console gets the
// text as UTF-16, so Japanese shows whatever its code page; anything else
// gets the UTF-8 bytes.
bool WriteOut(const char* text) {
#ifdef _WIN32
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
#else
    return std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) return WriteOut(_(kUsage)) ? 0 : 1;
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0)
        return WriteOut("velkart736 " VELKART_VERSION "\n") ? 0 : 1;
    return app_Main();
}
