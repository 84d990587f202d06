// system_windows.cpp - the command's platform part on Windows: arguments
// taken as UTF-16 and turned into UTF-8, so that any folder name works under
// any code page; messages written as UTF-16 to a console and as UTF-8 to a
// file or a pipe.
#include "cli/system.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "cli/printable.h"
#include "export/files.h"

namespace {

// Standard error as it was, once cli_SilenceLibraries has pointed the C
// runtime's own at NUL; null before.
HANDLE messages = nullptr;

// Writes `text` to `handle` as UTF-16 when it is a console, so Japanese
// shows whatever the console's code page: 1 when written whole, 0 when the
// write failed, -1 when the handle is no console.
int writeConsole(HANDLE handle, const std::string& text) {
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !GetConsoleMode(handle, &mode)) return -1;
    const std::wstring wide = files_Path(text).native();
    DWORD written = 0;
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) &&
           written == wide.size();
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
    files_RemoveStagedOutputsAtEnd();
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(128 + signo));
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(files_Utf8(argv[i]));
    return cli_Main(args);
}

void cli_WriteError(const std::string& line) {
    if (writeConsole(messages != nullptr ? messages : GetStdHandle(STD_ERROR_HANDLE), line) != -1) return;
    if (messages == nullptr) {
        std::fputs(line.c_str(), stderr);
        return;
    }
    DWORD written = 0;
    for (std::size_t done = 0; done < line.size(); done += written) {
        if (!WriteFile(messages, line.data() + done, static_cast<DWORD>(line.size() - done), &written, nullptr) ||
            written == 0)
            return;
    }
}

void cli_SilenceLibraries() {
    std::fflush(stderr);
    const int saved = _dup(2);
    const int null = _open("NUL", _O_WRONLY);
    if (saved != -1 && null != -1 && _dup2(null, 2) == 0) {
        messages = reinterpret_cast<HANDLE>(_get_osfhandle(saved));
    } else if (saved != -1) {
        _close(saved);  // left as it was: the library's lines show, ours too
    }
    if (null != -1) _close(null);
}

bool cli_WriteOutput(const std::string& text) {
    errno = 0;  // the console's failure has no errno of its own
    const int console = writeConsole(GetStdHandle(STD_OUTPUT_HANDLE), text);
    if (console != -1) return console == 1;
    return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
}

std::string cli_ShowPath(const std::string& path) {
    std::string shown = cli_Printable(path);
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

bool cli_StartedAlone(std::string& programFolder) {
    // Only this process on its console: Explorer (or Wine's start) made the
    // console for it. The console's window is no test, as it belongs to
    // conhost; and under Wine a run from a Unix terminal is alone too, but
    // a script that gives it no console as standard input is not taken.
    DWORD processes[2];
    DWORD mode = 0;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (GetConsoleProcessList(processes, 2) != 1 || input == INVALID_HANDLE_VALUE || input == nullptr ||
        !GetConsoleMode(input, &mode))
        return false;
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return false;
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    path.resize(path.find_last_of(L"\\/") == std::wstring::npos ? 0 : path.find_last_of(L"\\/"));
    programFolder = files_Utf8(path);
    return !programFolder.empty();
}

void cli_WaitForKey(const std::string& prompt) {
    cli_WriteError(prompt + "\n");
    // A key pressed while the export ran must not close the console unread.
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (!FlushConsoleInputBuffer(input)) return;
    INPUT_RECORD record;
    DWORD read = 0;
    while (ReadConsoleInputW(input, &record, 1, &read) && read == 1) {
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
    }
}
