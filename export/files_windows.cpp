// files_windows.cpp - files.h on Windows: inputs read at an offset, what a
// path is, and the primitives of staged outputs (staged_platform.h),
// through the wide calls, with long paths in their "\\?\" form.
#include "export/files.h"
#include "export/staged_platform.h"

#include <algorithm>
#include <string_view>
#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

// Held while the list of staged outputs changes, and by the console control
// handler's thread from its removal to the process's end.
SRWLOCK stagedLock = SRWLOCK_INIT;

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
    std::wstring wide = files_Path(path).native();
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

// The folder a path names in full, without a "\\?\" in front, as
// GetFinalPathNameByHandleW gives a file's; empty when it cannot tell.
std::wstring fullFolder(const std::wstring& folder) {
    const DWORD size = GetFullPathNameW(folder.c_str(), 0, nullptr, nullptr);
    if (size == 0) return L"";
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(folder.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return L"";
    full.resize(length);
    if (full.rfind(L"\\\\?\\", 0) == 0) full.erase(0, 4);
    return full + L"\\";
}

// Closes the C runtime's descriptors on files in `folder` (the full path
// that fullFolder gives): the library's temporary files are made
// delete-on-close, and go now, not when the process ends in an order no
// one promises.
void closeFilesIn(const std::wstring& folder) {
    std::wstring name(32768, L'\0');
    for (int fd = 3; fd < _getmaxstdio(); ++fd) {
        const intptr_t handle = _get_osfhandle(fd);
        if (handle == -1 || handle == -2) continue;
        const DWORD length = GetFinalPathNameByHandleW(reinterpret_cast<HANDLE>(handle), name.data(),
                                                       static_cast<DWORD>(name.size()), VOLUME_NAME_DOS);
        if (length == 0 || length >= name.size()) continue;
        std::wstring_view path(name.data(), length);
        if (path.rfind(L"\\\\?\\", 0) == 0) path.remove_prefix(4);
        if (path.size() > folder.size() && CompareStringOrdinal(path.data(), static_cast<int>(folder.size()),
                                                                folder.data(), static_cast<int>(folder.size()),
                                                                TRUE) == CSTR_EQUAL)
            _close(fd);
    }
}

// Removes every file in `folder`, then the folder, at the process's end:
// the main thread may still hold files there open and make new ones. They
// are closed, and the removal tried again, until the folder is gone (then
// nothing more can be made in it). A handle no descriptor names keeps it:
// then the folder is opened to be removed as well once the last handle on
// it closes, which the end of the process does, most often after the files'.
void removeFolderAtEnd(const std::wstring& folder) {
    constexpr int kAttempts = 50;
    constexpr DWORD kPauseMs = 10;
    const std::wstring full = fullFolder(folder);
    for (int attempt = 1;; ++attempt) {
        if (!full.empty()) closeFilesIn(full);
        staged_EmptyFolder(folder);
        if (RemoveDirectoryW(folder.c_str())) return;
        if (attempt == kAttempts || GetLastError() != ERROR_DIR_NOT_EMPTY) break;
        Sleep(kPauseMs);
    }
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

bool isFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::filesystem::path files_Path(const std::string& utf8) {
    const int length = static_cast<int>(utf8.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), size);
    return std::filesystem::path(std::move(wide));
}

std::string files_Utf8(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    const int length = static_cast<int>(wide.size());
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

std::string files_LibraryPath(const std::string& path) {
    // Room for the names libxlsxwriter adds to a folder ("\\tmp.XXXXXXXXXX").
    constexpr std::size_t kAddedName = 16;
    return files_Utf8(widePath(path, kAddedName));
}

bool files_OpenInput(const std::string& path, InputFile& file) {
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

std::int64_t files_ReadAt(const InputFile& file, std::uint64_t offset, unsigned char* bytes, std::size_t count) {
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

ReadSource files_ReadBatch(InputFile& file, ReadRequest* requests, std::size_t count, ReadWay) {
    // One ReadFile per request, as many as single reads would take. Windows
    // has no read that takes only what is cached: the reader times them.
    for (std::size_t i = 0; i < count; ++i) {
        requests[i].got = files_ReadAt(file, requests[i].offset, requests[i].bytes, requests[i].count);
        requests[i].error = requests[i].got < 0 ? errno : 0;
    }
    return kReadFromUnknown;
}

bool files_AdviseRead(const InputFile&, std::uint64_t, std::uint64_t) {
    // Nothing asks the cache manager to read a range ahead without a
    // mapping or an overlapped read of our own: the reader reads ahead.
    return false;
}

void files_CloseInput(InputFile& file) {
    if (file.handle != -1) CloseHandle(reinterpret_cast<HANDLE>(file.handle));
    file.handle = -1;
}

bool files_TruncateFile(std::FILE* file, std::uint64_t size) {
    return _chsize_s(_fileno(file), static_cast<__int64>(size)) == 0;
}

PathKind files_PathKind(const std::string& path) {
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

NativePath staged_NativePath(const std::string& path) {
    return widePath(path);
}

unsigned long staged_ProcessId() {
    return GetCurrentProcessId();
}

int staged_CreateFile(const NativePath& path, std::FILE*& file) {
    // CREATE_NEW never opens an existing file or follows a link.
    // FILE_SHARE_DELETE: the console control handler may remove it while
    // it is open.
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return errnoOf(GetLastError());
    errno = 0;
    file = streamOf(handle, _O_WRONLY, "wb");
    if (file != nullptr) return 0;
    const int error = errno != 0 ? errno : ENOMEM;
    DeleteFileW(path.c_str());
    return error;
}

int staged_CreateFolder(const NativePath& path) {
    // CreateDirectoryW fails on any name that exists, a link included.
    return CreateDirectoryW(path.c_str(), nullptr) ? 0 : errnoOf(GetLastError());
}

int staged_SyncFile(std::FILE* file) {
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))) ? 0 : errnoOf(GetLastError());
}

int staged_SyncPath(const NativePath& path) {
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return errnoOf(GetLastError());
    const int error = FlushFileBuffers(handle) ? 0 : errnoOf(GetLastError());
    CloseHandle(handle);
    return error;
}

int staged_Rename(const NativePath& from, const NativePath& to, bool& busy) {
    // WRITE_THROUGH: back only once the new name is on the disk. Another
    // run renaming over the same name at that moment, or a program reading
    // the final file, denies access for a while (not when a folder stands
    // there: that one stays).
    busy = false;
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    const DWORD failure = GetLastError();
    busy = (failure == ERROR_ACCESS_DENIED || failure == ERROR_SHARING_VIOLATION) && !isFolder(to);
    return errnoOf(failure);
}

void staged_SyncFolderOf(const NativePath&) {
    // MOVEFILE_WRITE_THROUGH has put the rename on the disk already.
}

void staged_EmptyFolder(const NativePath& folder) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") DeleteFileW((folder + L"\\" + name).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

void staged_RemoveFile(const NativePath& path) {
    DeleteFileW(path.c_str());
}

void staged_RemoveFolder(const NativePath& folder, bool atProcessEnd) {
    if (atProcessEnd) {
        removeFolderAtEnd(folder);
    } else {
        RemoveDirectoryW(folder.c_str());
    }
}

void staged_Block() {
    AcquireSRWLockExclusive(&stagedLock);
}

void staged_Unblock() {
    const int error = errno;
    ReleaseSRWLockExclusive(&stagedLock);
    errno = error;
}
