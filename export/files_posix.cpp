// files_posix.cpp - files.h on Linux and other POSIX systems: inputs read
// at an offset, what a path is, and outputs staged and put in place whole,
// where paths are bytes already.
#include "export/files.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

#ifdef VELKART_IO_URING
#include <liburing.h>
#endif

namespace {

// An active staged output as a signal handler sees it: its file, and the
// folder that holds it when it is a staged folder. The list changes only
// while the signals that remove its outputs are blocked, so the handler
// never sees an entry half set; an entry is used again once both are gone.
struct Staged {
    std::string file, folder;
    volatile std::sig_atomic_t hasFile = 0, hasFolder = 0;
};
std::vector<Staged> staged;

sigset_t blockRemovingSignals() {
    sigset_t removing, saved;
    sigemptyset(&removing);
    for (int signo : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&removing, signo);
    sigprocmask(SIG_BLOCK, &removing, &saved);
    return saved;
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

// A staged file: mkostemps makes it new under a name no one has, never
// through a symbolic link. It makes it 0600; the mode is then the one any
// new file of the user gets, as others may need to read a table (a file
// system without modes refuses the change, and keeps its own).
bool makeStagedFile(StagedOutput& output) {
    std::string name = output.finalPath + ".XXXXXX.part";
    const int fd = ::mkostemps(name.data(), 5, O_CLOEXEC);
    if (fd == -1) return false;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    static_cast<void>(::fchmod(fd, 0666 & ~mask));
    output.file = ::fdopen(fd, "wb");
    if (output.file == nullptr) {
        const int error = errno;
        ::unlink(name.c_str());
        ::close(fd);
        errno = error;
        return false;
    }
    output.path = name;
    return true;
}

// A staged folder: mkdir fails on any name that exists, a symbolic link
// included. Not mkdtemp, whose name cannot end in ".part".
bool makeStagedFolder(StagedOutput& output) {
    int error = EEXIST;
    for (unsigned attempt = 0; attempt < kOutputNameAttempts; ++attempt) {
        const std::string folder = files_OutputName(output.finalPath, static_cast<unsigned long>(::getpid()), attempt);
        if (::mkdir(folder.c_str(), 0700) == 0) {
            output.folder = folder;
            output.path = files_PathInFolder(folder, output.finalPath);
            return true;
        }
        error = errno;
        if (error != EEXIST) break;
    }
    errno = error;
    return false;
}

// Removes every file in a staged folder. Opened without following a link:
// only the folder this run made is emptied.
void emptyFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* dir = fd == -1 ? nullptr : ::fdopendir(fd);
    if (dir == nullptr && fd != -1) ::close(fd);
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") ::unlinkat(::dirfd(dir), name.c_str(), 0);
    }
    ::closedir(dir);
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

namespace {

// Reads the rest of `request` after its first `done` bytes, up to its end
// or the file's; a failure leaves got at -1 with the error.
void readRest(const InputFile& file, ReadRequest& request, std::size_t done) {
    const std::int64_t got = files_ReadAt(file, request.offset + done, request.bytes + done, request.count - done);
    request.got = got < 0 ? -1 : static_cast<std::int64_t>(done) + got;
    request.error = got < 0 ? errno : 0;
}

// What a read that asked for cached bytes only answered: `got` bytes (or
// -error). Reads the rest blocking and answers where the bytes were.
ReadSource finishProbed(const InputFile& file, ReadRequest& request, long got) {
    if (got >= 0 && static_cast<std::size_t>(got) == request.count) {
        request.got = got;
        request.error = 0;
        return kReadFromMemory;
    }
    if (got < 0 && got != -EAGAIN && got != -EINTR && got != -EOPNOTSUPP) {
        request.got = -1;
        request.error = static_cast<int>(-got);
        return kReadFromMemory;
    }
    // Short: the file's end, or bytes not in memory; EOPNOTSUPP: a file
    // system that cannot tell (FUSE, for one), and the reader times it.
    const std::size_t done = got > 0 ? static_cast<std::size_t>(got) : 0;
    readRest(file, request, done);
    if (got == -EOPNOTSUPP || got == -EINTR) return kReadFromUnknown;
    return got == -EAGAIN || request.got > static_cast<std::int64_t>(done) ? kReadFromDisk : kReadFromMemory;
}

#ifdef VELKART_IO_URING

constexpr unsigned kRingEntries = 16;  // as many as a batch of the reader holds

// Set once the kernel refused a ring (a seccomp filter, an old kernel) or
// one failed: every read is a plain one from then on.
bool ringRefused = false;

// The ring of `file`, made at its first batch; null when there is none.
io_uring* ringOf(InputFile& file) {
    if (file.batch == nullptr && !ringRefused) {
        auto* ring = new io_uring;
        if (io_uring_queue_init(kRingEntries, ring, 0) == 0) {
            file.batch = ring;
        } else {
            delete ring;
            ringRefused = true;
        }
    }
    return static_cast<io_uring*>(file.batch);
}

// Reads up to kRingEntries requests with one system call, each asking for
// cached bytes only. The requests it could not submit get a plain read.
ReadSource ringBatch(io_uring& ring, const InputFile& file, ReadRequest* requests, unsigned count) {
    const int fd = static_cast<int>(file.handle);
    for (unsigned i = 0; i < count; ++i) {
        io_uring_sqe* sqe = io_uring_get_sqe(&ring);
        io_uring_prep_read(sqe, fd, requests[i].bytes, static_cast<unsigned>(requests[i].count), requests[i].offset);
        sqe->rw_flags = RWF_NOWAIT;
        io_uring_sqe_set_data64(sqe, i);
    }
    int submitted = io_uring_submit_and_wait(&ring, count);
    if (submitted == -EINTR) submitted = static_cast<int>(count);  // taken, but the wait was cut short
    bool broken = submitted < static_cast<int>(count);  // what was not taken must never go in later
    ReadSource source = kReadFromMemory;
    bool answered[kRingEntries] = {};
    for (int reaped = 0; reaped < submitted; ++reaped) {
        io_uring_cqe* cqe = nullptr;
        int waited;
        while ((waited = io_uring_wait_cqe(&ring, &cqe)) == -EINTR) {
        }
        if (waited < 0) {  // cannot happen with entries in flight; read the rest plainly
            broken = true;
            break;
        }
        const std::uint64_t i = io_uring_cqe_get_data64(cqe);
        const long got = cqe->res;
        io_uring_cqe_seen(&ring, cqe);
        answered[i] = true;
        source = std::max(source, finishProbed(file, requests[i], got));
    }
    for (unsigned i = 0; i < count; ++i) {
        if (!answered[i]) readRest(file, requests[i], 0);
    }
    if (broken) ringRefused = true;
    return source;
}

#endif

}  // namespace

ReadSource files_ReadBatch(InputFile& file, ReadRequest* requests, std::size_t count, ReadWay way) {
    ReadSource source = kReadFromMemory;
    if (way == kReadInOrder) {
        for (std::size_t i = 0; i < count; ++i) readRest(file, requests[i], 0);
        return kReadFromUnknown;
    }
    std::size_t done = 0;
#ifdef VELKART_IO_URING
    while (done < count && !ringRefused && ringOf(file) != nullptr) {
        const auto chunk = static_cast<unsigned>(std::min<std::size_t>(kRingEntries, count - done));
        source = std::max(source, ringBatch(*ringOf(file), file, requests + done, chunk));
        done += chunk;
    }
#endif
    bool canProbe = true;
    for (std::size_t i = done; i < count; ++i) {
        ReadRequest& request = requests[i];
#ifdef RWF_NOWAIT
        if (canProbe) {
            iovec piece{request.bytes, request.count};
            const ssize_t got = ::preadv2(static_cast<int>(file.handle), &piece, 1, static_cast<off_t>(request.offset), RWF_NOWAIT);
            if (got == -1 && errno == EOPNOTSUPP) canProbe = false;
            source = std::max(source, finishProbed(file, request, got == -1 ? -errno : got));
            continue;
        }
#endif
        readRest(file, request, 0);
        source = std::max(source, kReadFromUnknown);
    }
    return source;
}

bool files_AdviseRead(const InputFile& file, std::uint64_t offset, std::uint64_t count) {
#ifdef POSIX_FADV_WILLNEED
    return ::posix_fadvise(static_cast<int>(file.handle), static_cast<off_t>(offset), static_cast<off_t>(count),
                           POSIX_FADV_WILLNEED) == 0;
#else
    return false;
#endif
}

void files_CloseInput(InputFile& file) {
#ifdef VELKART_IO_URING
    if (file.batch != nullptr) {
        io_uring_queue_exit(static_cast<io_uring*>(file.batch));
        delete static_cast<io_uring*>(file.batch);
    }
#endif
    file.batch = nullptr;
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

bool files_StageOutput(StagedOutput& output, const std::string& finalPath, StageKind kind) {
    output = StagedOutput{};
    output.finalPath = finalPath;
    const sigset_t saved = blockRemovingSignals();
    const bool made = kind == kStagedFile ? makeStagedFile(output) : makeStagedFolder(output);
    if (made) {
        std::size_t entry = 0;
        while (entry < staged.size() && (staged[entry].hasFile != 0 || staged[entry].hasFolder != 0)) ++entry;
        if (entry == staged.size()) staged.emplace_back();
        staged[entry].file = output.path;
        staged[entry].folder = output.folder;
        staged[entry].hasFile = 1;
        staged[entry].hasFolder = kind == kStagedFolder;
        output.entry = static_cast<int>(entry);
    }
    restoreSignals(saved);
    return made;
}

bool files_CommitOutput(StagedOutput& output) {
    bool done;
    int error;
    if (output.file != nullptr) {
        done = std::fflush(output.file) == 0 && ::fsync(::fileno(output.file)) == 0;
        error = errno;
        if (std::fclose(output.file) != 0 && done) {
            done = false;
            error = errno;
        }
        output.file = nullptr;
    } else {
        done = flushToDisk(output.path);
        error = errno;
    }
    if (done) {
        const sigset_t saved = blockRemovingSignals();
        done = std::rename(output.path.c_str(), output.finalPath.c_str()) == 0;
        error = errno;
        if (done) staged[static_cast<std::size_t>(output.entry)].hasFile = 0;
        restoreSignals(saved);
    }
    files_DiscardOutput(output);
    errno = error;
    if (done) flushFolderOf(output.finalPath);
    return done;
}

void files_DiscardOutput(StagedOutput& output) {
    if (output.file != nullptr) std::fclose(output.file);
    output.file = nullptr;
    if (output.entry < 0) return;
    Staged& entry = staged[static_cast<std::size_t>(output.entry)];
    if (entry.hasFolder != 0) emptyFolder(output.folder);
    const sigset_t saved = blockRemovingSignals();
    if (entry.hasFile != 0) ::unlink(output.path.c_str());
    if (entry.hasFolder != 0) ::rmdir(output.folder.c_str());
    entry.hasFile = 0;
    entry.hasFolder = 0;
    restoreSignals(saved);
    output.entry = -1;
}

void files_RemoveStagedOutputs() {
    // A library's temporary files in a staged folder have no name from the
    // moment they are made, so the folder holds no more than the output.
    for (const Staged& entry : staged) {
        if (entry.hasFile != 0) ::unlink(entry.file.c_str());
        if (entry.hasFolder != 0) ::rmdir(entry.folder.c_str());
    }
}

std::string files_LibraryPath(const std::string& path) {
    return path;
}

std::filesystem::path files_Path(const std::string& utf8) {
    return std::filesystem::path(utf8);
}

std::string files_Utf8(const std::filesystem::path& path) {
    return path.native();
}
