// system_windows.cpp - the command's platform part on Windows: arguments
// taken as UTF-16 and turned into UTF-8, so that any folder name works under
// any code page; messages written as UTF-16 to a console and as UTF-8 to a
// file or a pipe.
#include "cli/system.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "export/files.h"

namespace {

std::string utf8Of(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return "";
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();  // the terminating NUL
    return utf8;
}

// The console's events end the process as their POSIX signals would:
// Ctrl+C and Ctrl+Break as SIGINT, closing the console as SIGHUP, logging
// off and shutting down as SIGTERM. TerminateProcess, not ExitProcess: no
// stdio lock the main thread may hold is needed on the way out.
BOOL WINAPI endOnConsoleEvent(DWORD event) {
    constexpr int kSigHup = 1, kSigInt = 2, kSigTerm = 15;
    const int signo = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? kSigInt
                      : event == CTRL_CLOSE_EVENT                        ? kSigHup
                                                                         : kSigTerm;
    export_RemoveOutputInProgress();
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(128 + signo));
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(utf8Of(argv[i]));
    return cli_Main(args);
}

void cli_WriteError(const std::string& line) {
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode)) {
        const std::wstring wide = export_Utf16(line);
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::fputs(line.c_str(), stderr);
}

std::string cli_ShowPath(const std::string& path) {
    std::string shown = path;
    std::replace(shown.begin(), shown.end(), '/', '\\');
    return shown;
}

void cli_BinaryStandardOutput() {
    // The bytes as they are: no "\r" added before each "\n".
    _setmode(_fileno(stdout), _O_BINARY);
}

void cli_EndOnSignals() {
    // A process started with Ctrl+C switched off (its parent's choice) gets
    // no CTRL_C_EVENT, so nothing else needs asking.
    SetConsoleCtrlHandler(endOnConsoleEvent, TRUE);
}
