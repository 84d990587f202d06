// files.cpp - opening and reading inputs, cutting outputs and putting finished outputs
// in place, on POSIX and on Windows.
#include "export/files.h"

#include "export/export.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Names tried for one output before giving up; only names that exist
// already make it try the next.
constexpr unsigned kOutputNameAttempts = 100;

// "<final name>.<process id>.part", then with a number that differs from
// run to run when that name is taken: a leftover of a run long gone, or a
// name someone put there on purpose.
std::string outputName(const std::string& finalPath, unsigned long processId, unsigned attempt) {
    // Appended piece by piece: g++ 12 sees overlapping copies (-Wrestrict)
    // in string + string chains that are fine.
    std::string name = finalPath;
    name += '.';
    name += std::to_string(processId);
    if (attempt > 0) {
        const auto now = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
        name += '-';
        name += std::to_string((now ^ (attempt * 0x9E3779B97F4A7C15ull)) % 1000000007ull);
    }
    name += ".part";
    return name;
}

}  // namespace

#ifdef _WIN32

namespace {

// The output in progress, for the console control handler's thread. The
// lock keeps that thread from removing it while it is made, renamed or
// removed here.
SRWLOCK outputLock = SRWLOCK_INIT;
std::wstring outputInProgress;
bool outputRegistered = false;
// The run's own folder of a workbook in progress, which holds outputInProgress.
std::wstring folderInProgress;
bool folderRegistered = false;

int errnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION: return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_WRITE_PROTECT: return EROFS;
        case ERROR_DIRECTORY: return ENOTDIR;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME: return EINVAL;
        default: return EIO;
    }
}

// A path as the wide calls take it. From 248 characters on (where making a
// folder stops working, a little before MAX_PATH), counting the `longer`
// ones a caller will add, in its "\\?\" form: made absolute first, as that
// form is taken as it stands.
std::wstring widePath(const std::string& path, std::size_t longer = 0) {
    constexpr std::size_t kLongPath = 248;
    std::wstring wide = export_Utf16(path);
    if (wide.size() + longer < kLongPath || wide.rfind(L"\\\\?\\", 0) == 0) return wide;
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return wide;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return wide;
    full.resize(length);
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share
    return L"\\\\?\\" + full;
}

// Removes every file in `folder`, then the folder. A file some handle
// still holds (the library's temporary files, open until the process ends)
// is only marked for removal and keeps the folder; then the folder is
// opened to be removed as well once the last handle on it closes, which
// the end of the process does after the files' handles.
void removeFolder(const std::wstring& folder, bool atProcessEnd) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") DeleteFileW((folder + L"\\" + name).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    if (RemoveDirectoryW(folder.c_str()) || !atProcessEnd) return;
    // Left open on purpose: the process ends next.
    CreateFileW(folder.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

// A stdio stream on an open handle; closes the handle when it cannot.
std::FILE* streamOf(HANDLE handle, int flags, const char* mode) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (fd == -1) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, mode);
    if (file == nullptr) _close(fd);
    return file;
}

bool flushToDisk(const std::wstring& path) {
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool flushed = FlushFileBuffers(handle) != 0;
    const DWORD error = GetLastError();
    CloseHandle(handle);
    SetLastError(error);
    return flushed;
}

bool isFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Renames the output in progress over `to`. Another run renaming over the
// same name at that moment, or a program reading the final file, denies
// access for a while; the rename is tried again for up to five seconds then
// (not when a folder stands there: that one stays).
// WRITE_THROUGH: back only once the new name is on the disk.
bool renameOver(const std::wstring& from, const std::wstring& to, int& error) {
    constexpr int kAttempts = 100;
    constexpr DWORD kPauseMs = 50;
    for (int attempt = 1;; ++attempt) {
        AcquireSRWLockExclusive(&outputLock);
        const bool done = MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        const DWORD failure = GetLastError();
        if (done) outputRegistered = false;
        ReleaseSRWLockExclusive(&outputLock);
        if (done) return true;
        error = errnoOf(failure);
        const bool busy = failure == ERROR_ACCESS_DENIED || failure == ERROR_SHARING_VIOLATION;
        if (attempt == kAttempts || !busy || isFolder(to)) return false;
        Sleep(kPauseMs);
    }
}

}  // namespace

std::wstring export_Utf16(const std::string& text) {
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), size);
    return wide;
}

int export_WriteConsole(void* handle, const std::string& text) {
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !GetConsoleMode(handle, &mode)) return -1;
    const std::wstring wide = export_Utf16(text);
    DWORD written = 0;
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) &&
           written == wide.size();
}

std::string export_LibraryPath(const std::string& path) {
    // Room for the names libxlsxwriter adds to a folder ("\\tmp.XXXXXXXXXX").
    constexpr std::size_t kAddedName = 16;
    const std::wstring wide = widePath(path, kAddedName);
    const int length = static_cast<int>(wide.size());
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

bool export_OpenInput(const std::string& path, InputFile& file) {
    // A folder does not open without FILE_FLAG_BACKUP_SEMANTICS; a pipe, a
    // console or a printer does, and GetFileType tells it from a disk file.
    const HANDLE handle = CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = errnoOf(GetLastError());
        return false;
    }
    LARGE_INTEGER size{};
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        errno = EINVAL;
        return false;
    }
    if (GetFileSizeEx(handle, &size) == 0) {
        errno = errnoOf(GetLastError());
        CloseHandle(handle);
        return false;
    }
    file.handle = reinterpret_cast<std::intptr_t>(handle);
    file.size = static_cast<std::uint64_t>(size.QuadPart);
    return true;
}

std::int64_t export_ReadAt(const InputFile& file, std::uint64_t offset, unsigned char* bytes, std::size_t count) {
    // The file pointer is moved, then a plain read: Wine takes a read at an
    // OVERLAPPED offset through its server, which made an export of many
    // small reads several times slower there.
    const HANDLE handle = reinterpret_cast<HANDLE>(file.handle);
    LARGE_INTEGER where{};
    where.QuadPart = static_cast<LONGLONG>(offset);
    if (SetFilePointerEx(handle, where, nullptr, FILE_BEGIN) == 0) {
        errno = errnoOf(GetLastError());
        return -1;
    }
    std::size_t done = 0;
    while (done < count) {
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
        DWORD got = 0;
        if (ReadFile(handle, bytes + done, ask, &got, nullptr) == 0) {
            errno = errnoOf(GetLastError());
            return -1;
        }
        if (got == 0) break;
        done += got;
    }
    return static_cast<std::int64_t>(done);
}

void export_CloseInput(InputFile& file) {
    if (file.handle != -1) CloseHandle(reinterpret_cast<HANDLE>(file.handle));
    file.handle = -1;
}

bool export_TruncateFile(std::FILE* file, std::uint64_t size) {
    return _chsize_s(_fileno(file), static_cast<__int64>(size)) == 0;
}

PathKind export_PathKind(const std::string& path) {
    const std::wstring wide = widePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return kPathMissing;
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return kPathFolder;
    }
    // A pipe or a device has no attributes to tell it by (Wine gives none
    // for a named pipe), or those of a file; its handle tells. No access
    // asked: nothing is read and nothing waits for a writer.
    const HANDLE handle = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return kPathUnknown;
    const DWORD type = GetFileType(handle);
    CloseHandle(handle);
    return type == FILE_TYPE_DISK ? kPathRegular : kPathOther;
}

std::FILE* export_CreateOutput(const std::string& finalPath, std::string& tempPath) {
    AcquireSRWLockExclusive(&outputLock);
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::wstring wide;
    DWORD error = ERROR_FILE_EXISTS;
    for (unsigned attempt = 0; attempt < kOutputNameAttempts && handle == INVALID_HANDLE_VALUE; ++attempt) {
        tempPath = outputName(finalPath, GetCurrentProcessId(), attempt);
        wide = widePath(tempPath);
        // CREATE_NEW: never an existing file or link. FILE_SHARE_DELETE: the
        // console control handler may remove it while it is open.
        handle = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    std::FILE* file = nullptr;
    if (handle != INVALID_HANDLE_VALUE) {
        file = streamOf(handle, _O_WRONLY, "wb");
        if (file == nullptr) {
            DeleteFileW(wide.c_str());
        } else {
            outputInProgress = wide;
            outputRegistered = true;
        }
    }
    ReleaseSRWLockExclusive(&outputLock);
    if (file == nullptr) errno = errnoOf(error);
    return file;
}

bool export_CommitOutput(std::FILE* file, const std::string& tempPath, const std::string& finalPath) {
    const std::wstring wideTemp = widePath(tempPath);
    bool done = true;
    int error = 0;
    if (file != nullptr) {
        done = std::fflush(file) == 0;
        error = errno;
        if (done && FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))) == 0) {
            done = false;
            error = errnoOf(GetLastError());
        }
        if (std::fclose(file) != 0 && done) {
            done = false;
            error = errno;
        }
    } else if (!flushToDisk(wideTemp)) {
        done = false;
        error = errnoOf(GetLastError());
    }
    if (done) done = renameOver(wideTemp, widePath(finalPath), error);
    if (done) return true;
    export_DiscardOutput(nullptr, tempPath);
    errno = error;
    return false;
}

void export_DiscardOutput(std::FILE* file, const std::string& tempPath) {
    if (file != nullptr) std::fclose(file);
    AcquireSRWLockExclusive(&outputLock);
    DeleteFileW(widePath(tempPath).c_str());
    outputRegistered = false;
    ReleaseSRWLockExclusive(&outputLock);
}

bool export_CreateOutputFolder(const std::string& finalPath, std::string& folder) {
    AcquireSRWLockExclusive(&outputLock);
    bool made = false;
    DWORD error = ERROR_ALREADY_EXISTS;
    for (unsigned attempt = 0; attempt < kOutputNameAttempts && !made; ++attempt) {
        folder = outputName(finalPath, GetCurrentProcessId(), attempt);
        // Fails on any name that exists, a link included.
        made = CreateDirectoryW(widePath(folder).c_str(), nullptr) != 0;
        if (!made) error = GetLastError();
        if (!made && error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) break;
    }
    if (made) {
        folderInProgress = widePath(folder);
        outputInProgress = widePath(export_PathInFolder(folder, finalPath));
        folderRegistered = outputRegistered = true;
    }
    ReleaseSRWLockExclusive(&outputLock);
    if (!made) errno = errnoOf(error);
    return made;
}

bool export_CommitFromFolder(const std::string& folder, const std::string& finalPath) {
    const std::wstring file = widePath(export_PathInFolder(folder, finalPath));
    int error = 0;
    bool done = flushToDisk(file);
    if (!done) error = errnoOf(GetLastError());
    if (done) done = renameOver(file, widePath(finalPath), error);
    export_DiscardFolder(folder);
    if (!done) errno = error;
    return done;
}

void export_DiscardFolder(const std::string& folder) {
    AcquireSRWLockExclusive(&outputLock);
    removeFolder(widePath(folder), false);
    folderRegistered = outputRegistered = false;
    ReleaseSRWLockExclusive(&outputLock);
}

void export_RemoveOutputInProgress() {
    // The lock stays taken: the process ends next, and the main thread must
    // not rename the file in between.
    AcquireSRWLockExclusive(&outputLock);
    if (outputRegistered) DeleteFileW(outputInProgress.c_str());
    if (folderRegistered) removeFolder(folderInProgress, true);
}

#else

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

bool export_OpenInput(const std::string& path, InputFile& file) {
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

std::int64_t export_ReadAt(const InputFile& file, std::uint64_t offset, unsigned char* bytes, std::size_t count) {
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

void export_CloseInput(InputFile& file) {
    // Nothing was written to it, so a failing close loses nothing.
    if (file.handle != -1) ::close(static_cast<int>(file.handle));
    file.handle = -1;
}

bool export_TruncateFile(std::FILE* file, std::uint64_t size) {
    return ::ftruncate(::fileno(file), static_cast<off_t>(size)) == 0;
}

PathKind export_PathKind(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? kPathMissing : kPathUnknown;
    return S_ISREG(info.st_mode) ? kPathRegular : S_ISDIR(info.st_mode) ? kPathFolder : kPathOther;
}

std::FILE* export_CreateOutput(const std::string& finalPath, std::string& tempPath) {
    sigset_t saved;
    blockRemovingSignals(saved);
    int fd = -1;
    for (unsigned attempt = 0; attempt < kOutputNameAttempts && fd == -1; ++attempt) {
        tempPath = outputName(finalPath, static_cast<unsigned long>(::getpid()), attempt);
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

bool export_CommitOutput(std::FILE* file, const std::string& tempPath, const std::string& finalPath) {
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
        export_DiscardOutput(nullptr, tempPath);
        errno = error;
        return false;
    }
    flushFolderOf(finalPath);
    return true;
}

void export_DiscardOutput(std::FILE* file, const std::string& tempPath) {
    if (file != nullptr) std::fclose(file);
    sigset_t saved;
    blockRemovingSignals(saved);
    ::unlink(tempPath.c_str());
    outputRegistered = 0;
    restoreSignals(saved);
}

bool export_CreateOutputFolder(const std::string& finalPath, std::string& folder) {
    sigset_t saved;
    blockRemovingSignals(saved);
    bool made = false;
    int error = EEXIST;
    for (unsigned attempt = 0; attempt < kOutputNameAttempts && !made; ++attempt) {
        folder = outputName(finalPath, static_cast<unsigned long>(::getpid()), attempt);
        // mkdir fails on any name that exists, a symbolic link included.
        made = ::mkdir(folder.c_str(), 0700) == 0;
        if (!made) error = errno;
        if (!made && error != EEXIST) break;
    }
    if (made) {
        folderInProgress = folder;
        outputInProgress = export_PathInFolder(folder, finalPath);
        folderRegistered = 1;
        outputRegistered = 1;
    }
    restoreSignals(saved);
    if (!made) errno = error;
    return made;
}

bool export_CommitFromFolder(const std::string& folder, const std::string& finalPath) {
    const std::string file = export_PathInFolder(folder, finalPath);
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
    export_DiscardFolder(folder);
    if (!done) {
        errno = error;
        return false;
    }
    flushFolderOf(finalPath);
    return true;
}

void export_DiscardFolder(const std::string& folder) {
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

std::string export_LibraryPath(const std::string& path) {
    return path;
}

void export_RemoveOutputInProgress() {
    // The library's temporary files have no name from the moment they are
    // made, so the folder holds no more than the workbook.
    if (outputRegistered != 0) ::unlink(outputInProgress.c_str());
    if (folderRegistered != 0) ::rmdir(folderInProgress.c_str());
}

#endif

std::string export_PathInFolder(const std::string& folder, const std::string& finalPath) {
    const std::size_t slash = finalPath.find_last_of("/\\");
    return export_JoinPath(folder, slash == std::string::npos ? finalPath : finalPath.substr(slash + 1));
}
