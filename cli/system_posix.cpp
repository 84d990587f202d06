// system_posix.cpp - the command's platform part on Linux and other POSIX
// systems, where arguments, paths and messages are bytes already.
#include "cli/system.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "cli/printable.h"
#include "export/files.h"

namespace {

// Standard error as it was, once cli_SilenceLibraries has pointed the
// process's own at /dev/null; -1 before.
int messages = -1;

// Removes the run's files, then dies of the signal itself, so that a shell
// sees the death by that signal (a loop stops on Ctrl+C) with its usual
// 128 + number. The other ending signals stay blocked meanwhile (the
// action's mask), so only this one is unblocked once its default is back.
void endOnSignal(int signo) {
    files_RemoveStagedOutputsAtEnd();
    signal(signo, SIG_DFL);
    sigset_t pending;
    sigemptyset(&pending);
    sigaddset(&pending, signo);
    raise(signo);
    sigprocmask(SIG_UNBLOCK, &pending, nullptr);
    _exit(128 + signo);  // only if the default action came back as something else
}

// Every signal whose default action ends the process and that comes from
// outside it: a kill, a terminal, a closed pipe, a timer or a limit. Not
// SIGXFSZ, ignored instead (cli_EndOnSignals), nor the program's own
// faults (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS, SIGABRT): after
// one of those its memory, the list of outputs with it, is no longer to be
// trusted, and the system's end (a core dump, a sanitizer's report) serves
// better. SIGKILL and SIGSTOP cannot be caught.
std::vector<int> endingSignals() {
    std::vector<int> signals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU};
#ifdef SIGVTALRM
    signals.push_back(SIGVTALRM);
#endif
#ifdef SIGPROF
    signals.push_back(SIGPROF);
#endif
#ifdef SIGPOLL
    signals.push_back(SIGPOLL);  // Linux's SIGIO too; a SIGIO of its own (BSD) is ignored by default
#endif
#ifdef SIGPWR
    signals.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
    signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGRTMIN
    for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) signals.push_back(signo);
#endif
    return signals;
}

}  // namespace

int main(int argc, char** argv) {
    return cli_Main(std::vector<std::string>(argv, argv + argc));
}

void cli_WriteError(const std::string& line) {
    if (messages == -1) {
        std::fputs(line.c_str(), stderr);
        return;
    }
    for (std::size_t written = 0; written < line.size();) {
        const ssize_t n = ::write(messages, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        written += static_cast<std::size_t>(n);
    }
}

void cli_SilenceLibraries() {
    const int saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved == -1) return;  // left as it was: the library's lines show, ours too
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null != -1) {
        if (::dup2(null, STDERR_FILENO) != -1) messages = saved;
        ::close(null);
    } else if (::close(STDERR_FILENO) == 0 && ::open("/dev/null", O_WRONLY) == STDERR_FILENO) {
        // The last free descriptor went to the copy: the lowest free one,
        // standard error's own once closed, takes /dev/null.
        messages = saved;
    } else {
        ::dup2(saved, STDERR_FILENO);
    }
    if (messages == -1) ::close(saved);
}

bool cli_WriteOutput(const std::string& text) {
    return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
}

std::string cli_ShowPath(const std::string& path) {
    return cli_Printable(path);
}

void cli_BinaryStandardOutput() {}

void cli_EndOnSignals() {
    // A file grown past the size limit (ulimit -f) is a failed write,
    // EFBIG, told and cleaned up as any other, not a silent death.
    signal(SIGXFSZ, SIG_IGN);
    const std::vector<int> signals = endingSignals();
    struct sigaction action {};
    action.sa_handler = endOnSignal;
    sigemptyset(&action.sa_mask);
    for (int signo : signals) sigaddset(&action.sa_mask, signo);
    for (int signo : signals) {
        struct sigaction was {};
        if (sigaction(signo, nullptr, &was) != 0 || was.sa_handler == SIG_IGN) continue;
        sigaction(signo, &action, nullptr);
    }
}

bool cli_StartedAlone(std::string&) {
    return false;  // a program file is no icon to double-click here: it always runs from a shell
}

void cli_WaitForKey(const std::string&) {}
