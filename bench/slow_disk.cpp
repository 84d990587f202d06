// slow_disk.cpp - a read-only FUSE passthrough that answers like an old hard
// disk, for scripts/bench-cold: each read request that does not start where
// the one before it ended costs a seek (8 ms), and every request its bytes
// at 120 MB/s. Requests are served one at a time (run it with -s), as one
// disk head would, and the kernel keeps its default 128 KiB readahead and
// its page cache, so a warm file costs nothing; like a block device's, its
// queue takes all the read-ahead asked of it. The counts so far are read
// from the file ".slow-disk" at the top of the mount; with SLOW_DISK_TRACE
// set in its environment it prints each request on stderr.
//
//   velkart_slow_disk SOURCE_DIR MOUNT_POINT -f -s [-o fuse options]
#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr double kSeekSeconds = 0.008;
constexpr double kBytesPerSecond = 120e6;
constexpr unsigned kReadaheadBytes = 128 * 1024;
constexpr unsigned kQueueDepth = 256;  // read requests in flight, as a block device's queue holds
constexpr const char* kCountsName = "/.slow-disk";
constexpr std::uint64_t kNoFile = ~std::uint64_t{0};  // the counts file's handle

std::string sourceDir;
// Where the last request ended, in which file (by its handle's inode).
ino_t lastInode = 0;
std::uint64_t lastEnd = 0;
unsigned long long requests = 0;
unsigned long long seeks = 0;
unsigned long long bytesRead = 0;
double chargedSeconds = 0;
const bool trace = std::getenv("SLOW_DISK_TRACE") != nullptr;  // each request on stderr: inode, offset, bytes

std::string sourcePath(const char* path) {
    return sourceDir + path;
}

std::string countsText() {
    char text[200];
    std::snprintf(text, sizeof text, "requests %llu seeks %llu bytes %llu charged_ms %.0f\n", requests, seeks,
                  bytesRead, chargedSeconds * 1000);
    return text;
}

// Sleeps for what the disk would take over this request.
void charge(ino_t inode, std::uint64_t offset, std::size_t bytes) {
    double seconds = static_cast<double>(bytes) / kBytesPerSecond;
    if (inode != lastInode || offset != lastEnd) {
        seconds += kSeekSeconds;
        ++seeks;
    }
    ++requests;
    if (trace) std::fprintf(stderr, "%lu %llu %zu\n", static_cast<unsigned long>(inode), static_cast<unsigned long long>(offset), bytes);
    bytesRead += bytes;
    chargedSeconds += seconds;
    lastInode = inode;
    lastEnd = offset + bytes;
    timespec pause{static_cast<time_t>(seconds), static_cast<long>((seconds - static_cast<double>(static_cast<time_t>(seconds))) * 1e9)};
    while (nanosleep(&pause, &pause) == -1 && errno == EINTR) {
    }
}

void* init(fuse_conn_info* conn, fuse_config* config) {
    conn->max_readahead = kReadaheadBytes;
    // A disk's queue takes every read-ahead asked of it and serves it in
    // turn; FUSE's default of 12 requests in flight drops read-ahead beyond.
    conn->max_background = kQueueDepth;
    conn->congestion_threshold = kQueueDepth * 3 / 4;
    // The page cache outlives each open, as a local disk's does.
    config->kernel_cache = 1;
    return nullptr;
}

int getattr(const char* path, struct stat* info, fuse_file_info*) {
    if (std::strcmp(path, kCountsName) == 0) {
        std::memset(info, 0, sizeof *info);
        info->st_mode = S_IFREG | 0444;
        info->st_nlink = 1;
        info->st_size = 4096;
        return 0;
    }
    return ::lstat(sourcePath(path).c_str(), info) == -1 ? -errno : 0;
}

int readdir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags) {
    DIR* dir = ::opendir(sourcePath(path).c_str());
    if (dir == nullptr) return -errno;
    while (const dirent* entry = ::readdir(dir)) fill(buffer, entry->d_name, nullptr, 0, fuse_fill_dir_flags{});
    ::closedir(dir);
    return 0;
}

int open(const char* path, fuse_file_info* file) {
    if ((file->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
    if (std::strcmp(path, kCountsName) == 0) {
        file->direct_io = 1;  // never cached: always today's counts
        file->fh = kNoFile;
        return 0;
    }
    const int fd = ::open(sourcePath(path).c_str(), O_RDONLY);
    if (fd == -1) return -errno;
    file->fh = static_cast<std::uint64_t>(fd);
    return 0;
}

int read(const char* path, char* buffer, std::size_t size, off_t offset, fuse_file_info* file) {
    if (std::strcmp(path, kCountsName) == 0) {
        const std::string text = countsText();
        if (static_cast<std::size_t>(offset) >= text.size()) return 0;
        const std::size_t count = std::min(size, text.size() - static_cast<std::size_t>(offset));
        std::memcpy(buffer, text.data() + offset, count);
        return static_cast<int>(count);
    }
    const int fd = static_cast<int>(file->fh);
    const ssize_t got = ::pread(fd, buffer, size, offset);
    if (got == -1) return -errno;
    struct stat info {};
    ::fstat(fd, &info);
    charge(info.st_ino, static_cast<std::uint64_t>(offset), static_cast<std::size_t>(got));
    return static_cast<int>(got);
}

int release(const char*, fuse_file_info* file) {
    if (file->fh != kNoFile) ::close(static_cast<int>(file->fh));
    return 0;
}

int statfs(const char* path, struct statvfs* info) {
    return ::statvfs(sourcePath(path).c_str(), info) == -1 ? -errno : 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SOURCE_DIR MOUNT_POINT [fuse options]\n", argv[0]);
        return 2;
    }
    char* real = ::realpath(argv[1], nullptr);
    if (real == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    sourceDir = real;
    std::free(real);
    std::vector<char*> args{argv[0]};
    for (int i = 2; i < argc; ++i) args.push_back(argv[i]);
    fuse_operations operations{};
    operations.init = init;
    operations.getattr = getattr;
    operations.readdir = readdir;
    operations.open = open;
    operations.read = read;
    operations.release = release;
    operations.statfs = statfs;
    return fuse_main(static_cast<int>(args.size()), args.data(), &operations, nullptr);
}
