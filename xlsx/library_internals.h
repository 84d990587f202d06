// library_internals.h - what the workbook needs of libxlsxwriter that its
// public calls do not give: closing a sheet's row file, telling a sheet
// without cells, marking a chart's categories as text, the row files'
// failed writes and those a failed close leaves open. Each reaches into a
// private member, so library_internals.cpp builds against one version only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include <xlsxwriter.h>

// Closes the temporary file a sheet's rows wait in (constant-memory mode);
// nothing when it has none open.
void xlsx_CloseRowFile(lxw_worksheet* sheet);
// True for a sheet no cell was written to.
bool xlsx_HasNoCells(const lxw_worksheet* sheet);
// Marks a series' categories as text, which the library otherwise learns
// from cells that constant-memory mode has already written away.
void xlsx_SetTextCategories(lxw_chart_series* series);

// The errno of a write into the sheet's row file that failed (the library
// does not check them: a full disk, a file size limit), or 0 when none
// did. It flushes the file, which retries what is still to be written.
int xlsx_RowFileError(lxw_worksheet* sheet);

// A sheet's row file as it stood before the workbook's close: the stream,
// its descriptor and what that descriptor was then open on (device and
// inode, and the size, for Windows, whose inodes are all 0).
struct XlsxRowFile {
    std::FILE* stream;
    int descriptor;
    std::uint64_t device, inode, size;
};
// The row files open in the book's sheets, flushed, taken just before
// workbook_close.
std::vector<XlsxRowFile> xlsx_OpenRowFiles(lxw_workbook* book);
// After a workbook_close that failed: closes each of `files` that it left
// open. The close assembles the sheets in order, closing each one's row
// file, and stops at its first failure, so the sheets after it keep
// theirs; every other file it opens it closes again. A descriptor still
// open on the same file then is a row file it did not reach.
void xlsx_CloseRowFilesLeftOpen(const std::vector<XlsxRowFile>& files);
