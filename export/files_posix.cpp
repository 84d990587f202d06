// files_posix.cpp - files.h on Linux and other POSIX systems: inputs read
// at an offset, what a path is, and outputs put in place whole, where paths
// are bytes already.
#include "export/files.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The output in progress, for a signal handler: changed only while the
// signals that remove it are blocked, so the handler never sees it half set.
std::string outputInProgress;
volatile std::sig_atomic_t outputRegistered = 0;
// The run's own folder of a workbook in progress, which holds outputInProgress.
std::string folderInProgress;
volatile std::sig_atomic_t folderRegistered = 0;

void blockRemovingSignals(sigset_t& saved) {
    sigset_t removing;
    sigemptyset(&removing);
    for (int signo : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&removing, signo);
    sigprocmask(SIG_BLOCK, &removing, &saved);
}

void restoreSignals(const sigset_t& saved) {
    const int error = errno;
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    errno = error;
}

bool flushToDisk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd == -1) return false;
    const bool flushed = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return flushed;
}

// Makes a rename in the folder of `path` outlast a power cut. A folder this
// run may write into but not open for reading cannot be flushed; the file is
// in place all the same, so that is no failure.
void flushFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd == -1) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool files_OpenInput(const std::string& path, InputFile& file) {
    // O_NONBLOCK: opening a named pipe with no writer returns at once
    // instead of waiting for one. It has no effect on a regular file's reads.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd == -1) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = error;
        return false;
    }
    file.handle = fd;
    file.size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

std::int64_t files_ReadAt(const InputFile& file, std::uint64_t offset, unsigned char* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(static_cast<int>(file.handle), bytes + done, count - done, static_cast<off_t>(offset + done));
        if (got == -1 && errno == EINTR) continue;
        if (got == -1) return -1;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

void files_CloseInput(InputFile& file) {
    // Nothing was written to it, so a failing close loses nothing.
    if (file.handle != -1) ::close(static_cast<int>(file.handle));
    file.handle = -1;
}

bool files_TruncateFile(std::FILE* file, std::uint64_t size) {
    return ::ftruncate(::fileno(file), static_cast<off_t>(size)) == 0;
}

PathKind files_PathKind(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? kPathMissing : kPathUnknown;
    return S_ISREG(info.st_mode) ? kPathRegular : S_ISDIR(info.st_mode) ? kPathFolder : kPathOther;
}

std::FILE* files_CreateOutput(const std::string& finalPath, std::string& tempPath) {
    sigset_t saved;
    blockRemovingSignals(saved);
    int fd = -1;
    for (unsigned attempt = 0; attempt < kOutputNameAttempts && fd == -1; ++attempt) {
        tempPath = files_OutputName(finalPath, static_cast<unsigned long>(::getpid()), attempt);
        // O_EXCL: a new file or none, and never through a symbolic link.
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd == -1 && errno != EEXIST) break;
    }
    std::FILE* file = fd == -1 ? nullptr : ::fdopen(fd, "wb");
    if (fd != -1 && file == nullptr) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        ::close(fd);
        errno = error;
    }
    if (file != nullptr) {
        outputInProgress = tempPath;
        outputRegistered = 1;
    }
    restoreSignals(saved);
    return file;
}

bool files_CommitOutput(std::FILE* file, const std::string& tempPath, const std::string& finalPath) {
    bool done = true;
    int error = 0;
    if (file != nullptr) {
        done = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
        error = errno;
        if (std::fclose(file) != 0 && done) {
            done = false;
            error = errno;
        }
    } else {
        done = flushToDisk(tempPath);
        error = errno;
    }
    if (done) {
        sigset_t saved;
        blockRemovingSignals(saved);
        done = std::rename(tempPath.c_str(), finalPath.c_str()) == 0;
        error = errno;
        if (done) outputRegistered = 0;
        restoreSignals(saved);
    }
    if (!done) {
        files_DiscardOutput(nullptr, tempPath);
        errno = error;
        return false;
    }
    flushFolderOf(finalPath);
    return true;
}

void files_DiscardOutput(std::FILE* file, const std::string& tempPath) {
    if (file != nullptr) std::fclose(file);
    sigset_t saved;
    blockRemovingSignals(saved);
    ::unlink(tempPath.c_str());
    outputRegistered = 0;
    restoreSignals(saved);
}

bool files_CreateOutputFolder(const std::string& finalPath, std::string& folder) {
    sigset_t saved;
    blockRemovingSignals(saved);
    bool made = false;
    int error = EEXIST;
    for (unsigned attempt = 0; attempt < kOutputNameAttempts && !made; ++attempt) {
        folder = files_OutputName(finalPath, static_cast<unsigned long>(::getpid()), attempt);
        // mkdir fails on any name that exists, a symbolic link included.
        made = ::mkdir(folder.c_str(), 0700) == 0;
        if (!made) error = errno;
        if (!made && error != EEXIST) break;
    }
    if (made) {
        folderInProgress = folder;
        outputInProgress = files_PathInFolder(folder, finalPath);
        folderRegistered = 1;
        outputRegistered = 1;
    }
    restoreSignals(saved);
    if (!made) errno = error;
    return made;
}

bool files_CommitFromFolder(const std::string& folder, const std::string& finalPath) {
    const std::string file = files_PathInFolder(folder, finalPath);
    bool done = flushToDisk(file);
    int error = errno;
    if (done) {
        sigset_t saved;
        blockRemovingSignals(saved);
        done = std::rename(file.c_str(), finalPath.c_str()) == 0;
        error = errno;
        if (done) outputRegistered = 0;
        restoreSignals(saved);
    }
    files_DiscardFolder(folder);
    if (!done) {
        errno = error;
        return false;
    }
    flushFolderOf(finalPath);
    return true;
}

void files_DiscardFolder(const std::string& folder) {
    // Opened without following a link: only the folder this run made is emptied.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* dir = fd == -1 ? nullptr : ::fdopendir(fd);
    if (dir == nullptr && fd != -1) ::close(fd);
    if (dir != nullptr) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") ::unlinkat(::dirfd(dir), name.c_str(), 0);
        }
        ::closedir(dir);
    }
    sigset_t saved;
    blockRemovingSignals(saved);
    ::rmdir(folder.c_str());
    folderRegistered = 0;
    outputRegistered = 0;
    restoreSignals(saved);
}

std::string files_LibraryPath(const std::string& path) {
    return path;
}

void files_RemoveOutputInProgress() {
    // The library's temporary files have no name from the moment they are
    // made, so the folder holds no more than the workbook.
    if (outputRegistered != 0) ::unlink(outputInProgress.c_str());
    if (folderRegistered != 0) ::rmdir(folderInProgress.c_str());
}


std::filesystem::path files_Path(const std::string& utf8) {
    return std::filesystem::path(utf8);
}

std::string files_Utf8(const std::filesystem::path& path) {
    return path.native();
}
