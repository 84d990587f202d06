// library_internals.cpp - the only file that touches libxlsxwriter's
// private struct members. They are checked against libxlsxwriter 1.1.4,
// the version Debian 12 ships and the Windows build patches
// (scripts/lib/xlsxwriter-mingw.*); another version must not build until
// someone has read its worksheet.c and chart.c for these members.
#include "xlsx/library_internals.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

static_assert(LXW_VERSION_ID == 114,
              "xlsx/library_internals.cpp is written for libxlsxwriter 1.1.4: check optimize_tmpfile, file, "
              "dim_rowmin and has_string_cache in the new version, and that workbook_close still closes "
              "every file it opens but the row files of the sheets after a failure, then change this version");

namespace {

#if defined(_WIN32)
int descriptorOf(std::FILE* stream) {
    return _fileno(stream);
}
#else
int descriptorOf(std::FILE* stream) {
    return fileno(stream);
}
#endif

// What `descriptor` is open on now: false when it is open on nothing.
bool openFile(int descriptor, XlsxRowFile& file) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) return false;
    file.device = static_cast<std::uint64_t>(status.st_dev);
    file.inode = static_cast<std::uint64_t>(status.st_ino);
    file.size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

}  // namespace

void xlsx_CloseRowFile(lxw_worksheet* sheet) {
    // worksheet.c writes the rows through `file`, which is `optimize_tmpfile` in this mode.
    if (sheet->optimize_tmpfile != nullptr) std::fclose(sheet->optimize_tmpfile);
    sheet->optimize_tmpfile = nullptr;
    sheet->file = nullptr;
}

bool xlsx_HasNoCells(const lxw_worksheet* sheet) {
    // The first row written lowers it from LXW_ROW_MAX.
    return sheet->dim_rowmin == LXW_ROW_MAX;
}

void xlsx_SetTextCategories(lxw_chart_series* series) {
    series->categories->has_string_cache = LXW_TRUE;
}

int xlsx_RowFileError(lxw_worksheet* sheet) {
    std::FILE* rows = sheet->optimize_tmpfile;
    if (rows == nullptr || std::ferror(rows) == 0) return 0;
    // A write failed earlier: flushing what is left fails again, as a
    // full disk or a size limit still stands, and says why.
    errno = 0;
    if (std::fflush(rows) != 0 && errno != 0) return errno;
    return EIO;
}

std::vector<XlsxRowFile> xlsx_OpenRowFiles(lxw_workbook* book) {
    std::vector<XlsxRowFile> files;
    lxw_worksheet* sheet = nullptr;
    LXW_FOREACH_WORKSHEET(sheet, book) {
        if (sheet->optimize_tmpfile == nullptr) continue;
        std::fflush(sheet->optimize_tmpfile);
        XlsxRowFile file{sheet->optimize_tmpfile, descriptorOf(sheet->optimize_tmpfile), 0, 0, 0};
        if (file.descriptor >= 0 && openFile(file.descriptor, file)) files.push_back(file);
    }
    return files;
}

void xlsx_CloseRowFilesLeftOpen(const std::vector<XlsxRowFile>& files) {
    for (const XlsxRowFile& file : files) {
        // The library closed the streams of the sheets it reached; only one
        // it did not reach is still open on the same file. Where inodes are
        // all 0 (Windows), one that grew no shorter stands in for it: the
        // close may have added a sheet's last row before it failed.
        XlsxRowFile now{};
        if (openFile(file.descriptor, now) && now.device == file.device && now.inode == file.inode &&
            (file.inode != 0 || now.size >= file.size))
            std::fclose(file.stream);
    }
}
