// system_posix.cpp - the command's platform part on Linux and other POSIX
// systems, where arguments, paths and messages are bytes already.
#include "cli/system.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "export/files.h"

namespace {

// Removes the run's files, then dies of the signal itself, so that a shell
// sees the death by that signal (a loop stops on Ctrl+C) with its usual
// 128 + number.
void endOnSignal(int signo) {
    export_RemoveOutputInProgress();
    signal(signo, SIG_DFL);
    sigset_t pending;
    sigemptyset(&pending);
    sigaddset(&pending, signo);
    raise(signo);
    sigprocmask(SIG_UNBLOCK, &pending, nullptr);
    _exit(128 + signo);  // only if the default action came back as something else
}

}  // namespace

int main(int argc, char** argv) {
    return cli_Main(std::vector<std::string>(argv, argv + argc));
}

void cli_WriteError(const std::string& line) {
    std::fputs(line.c_str(), stderr);
}

bool cli_WriteOutput(const std::string& text) {
    return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
}

std::string cli_ShowPath(const std::string& path) {
    return path;
}

void cli_BinaryStandardOutput() {}

void cli_EndOnSignals() {
    for (int signo : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        struct sigaction action {};
        if (sigaction(signo, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
        action = {};
        action.sa_handler = endOnSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signo, &action, nullptr);
    }
}

bool cli_StartedAlone(std::string&) {
    return false;  // a program file is no icon to double-click here: it always runs from a shell
}

void cli_WaitForKey(const std::string&) {}
