// files_posix.cpp - files.h on Linux and other POSIX systems: inputs read
// at an offset, what a path is, and the primitives of staged outputs
// (staged_platform.h), where paths are bytes already.
#include "export/files.h"
#include "export/staged_platform.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#ifdef VELKART_IO_URING
#include <liburing.h>
#endif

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

namespace {

// The signal mask before staged_Block.
sigset_t unblocked;

}  // namespace

NativePath staged_NativePath(const std::string& path) {
    return path;
}

unsigned long staged_ProcessId() {
    return static_cast<unsigned long>(::getpid());
}

int staged_CreateFile(const NativePath& path, std::FILE*& file) {
    // O_EXCL fails on any name that exists, a symbolic link included; 0666
    // is then cut by the umask, as for any new file of the user's (others
    // may need to read a table).
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd == -1) return errno;
    file = ::fdopen(fd, "wb");
    if (file != nullptr) return 0;
    const int error = errno;
    ::unlink(path.c_str());
    ::close(fd);
    return error;
}

int staged_CreateFolder(const NativePath& path) {
    // mkdir fails on any name that exists, a symbolic link included. Not
    // mkdtemp, whose name cannot end in ".part".
    return ::mkdir(path.c_str(), 0700) == 0 ? 0 : errno;
}

int staged_SyncFile(std::FILE* file) {
    return ::fsync(::fileno(file)) == 0 ? 0 : errno;
}

int staged_SyncPath(const NativePath& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd == -1) return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

int staged_Rename(const NativePath& from, const NativePath& to, bool& busy) {
    busy = false;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void staged_SyncFolderOf(const NativePath& path) {
    // A folder this run may write into but not open for reading cannot be
    // flushed; the file is in place all the same, so that is no failure.
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd == -1) return;
    ::fsync(fd);
    ::close(fd);
}

void staged_EmptyFolder(const NativePath& folder) {
    // Opened without following a link: only the folder this run made is emptied.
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

void staged_RemoveFile(const NativePath& path) {
    ::unlink(path.c_str());
}

namespace {

// Removes every name in `folder` with the bare system calls a signal
// handler may make (getdents64, unlinkat: no malloc, as readdir may), over
// a few passes, since a folder read while names go may skip some.
void emptyFolderInHandler(const char* folder) {
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd == -1) return;
    // A linux_dirent64: inode (8 bytes), offset (8), record length (2), type (1), then the name.
    constexpr std::size_t kLengthAt = 16, kNameAt = 19;
    alignas(8) char records[4096];
    for (int pass = 0; pass < 8; ++pass) {
        bool removed = false;
        ::lseek(fd, 0, SEEK_SET);
        for (long got; (got = ::syscall(SYS_getdents64, fd, records, sizeof records)) > 0;) {
            for (long at = 0; at < got;) {
                unsigned short length = 0;
                std::memcpy(&length, records + at + kLengthAt, sizeof length);
                const char* name = records + at + kNameAt;
                const bool dots = name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
                if (!dots && ::unlinkat(fd, name, 0) == 0) removed = true;
                if (length == 0) break;
                at += length;
            }
        }
        if (!removed) break;
    }
    ::close(fd);
}

}  // namespace

void staged_RemoveFolder(const NativePath& folder, bool atProcessEnd) {
    // A library's temporary file has a name only from its creation to its
    // unlinking, a moment a signal may still fall in: at the process's end
    // the folder is emptied of whatever it holds first.
    if (atProcessEnd) emptyFolderInHandler(folder.c_str());
    ::rmdir(folder.c_str());
}

void staged_Block() {
    // Every signal: whichever of them a handler removes the outputs on.
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &unblocked);
}

void staged_Unblock() {
    const int error = errno;
    sigprocmask(SIG_SETMASK, &unblocked, nullptr);
    errno = error;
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
