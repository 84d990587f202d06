// workbook.cpp - the table sheets and the workbook's life: rows go straight
// to libxlsxwriter's temporary files, and only each column's width stays
// in memory.
#include "xlsx/xlsx.h"
#include "xlsx/workbook.h"
#include "xlsx/book_sheets.h"
#include "xlsx/library_internals.h"
#include "xlsx/read_back.h"
#include "xlsx/column_widths.h"

#include "export/csv.h"
#include "export/files.h"
#include "i18n/i18n.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// Widths in characters: room for the filter button, and a sane widest.
constexpr double kFilterButton = 2.5, kWidestColumn = 60;
// The last row a sheet has (Excel's limit), counted from 0.
constexpr std::uint32_t kLastSheetRow = 1048575;
// Memory asked for before calls into libxlsxwriter: more than a row of
// cells or a chart takes, more than a new sheet's table of cells and
// buffer, less than the whole workbook's close.
constexpr std::size_t kCallRoom = 64 * 1024, kSheetRoom = 1024 * 1024, kCloseRoom = 4 * 1024 * 1024;
// Rows between two such asks: in constant-memory mode a row's memory is
// given back once it is written, so a sheet needs no more as it grows, and
// asking at every row would cost more than writing it.
constexpr std::uint32_t kRowsPerAsk = 16;

// True when `bytes` could be had now: they are taken and given back.
bool memoryLeft(std::size_t bytes) {
    void* volatile probe = std::malloc(bytes);  // volatile: the compiler may not drop the pair
    if (probe == nullptr) return false;
    std::free(probe);
    return true;
}

bool roomFor(XlsxWorkbook& workbook, std::size_t bytes) {
    if (!memoryLeft(bytes)) {
        errno = ENOMEM;
        return xlsx_Check(workbook, LXW_ERROR_MEMORY_MALLOC_FAILED);
    }
    errno = 0;  // what the next call leaves is its own
    return true;
}

XlsxWorkbook& workbookOf(void* context) {
    return *static_cast<XlsxWorkbook*>(context);
}

// The errno the workbook's failed libxlsxwriter call stands for in a
// table's line: the one it left, else what the library says it lacked.
int errnoOf(const XlsxWorkbook& workbook) {
    if (workbook.failedErrno != 0) return workbook.failedErrno;
    return workbook.failed == LXW_ERROR_MEMORY_MALLOC_FAILED ? ENOMEM : EIO;
}

bool beginSheet(void* context, const TableDescription& table, int& error) {
    XlsxWorkbook& workbook = workbookOf(context);
    // Null when memory or its temporary file (in constant-memory mode) could not be had.
    if (!xlsx_SheetRoom(workbook)) {
        error = ENOMEM;
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.book, table.title);
    if (!xlsx_Made(workbook, sheet)) {
        error = errno != 0 ? errno : ENOMEM;
        return false;
    }
    XlsxSheet& added = workbook.sheets.emplace_back(XlsxSheet{&table, sheet, 0, {}});
    added.widths.reserve(table.columns.size());
    // Row 1: the Japanese titles; each carries its CSV name and meaning as
    // a note, which Excel and LibreOffice both show on hover.
    bool written = true;
    for (lxw_col_t col = 0; col < table.columns.size() && written; ++col) {
        const ColumnDescription& column = table.columns[col];
        const std::string note = std::string(column.name).append("\n").append(column.meaning);
        lxw_comment_options options{};
        options.width = 240;
        options.height = 60;
        written = xlsx_Room(workbook) &&
                  xlsx_Check(workbook, worksheet_write_string(sheet, 0, col, column.title, workbook.header)) &&
                  xlsx_Check(workbook, worksheet_write_comment_opt(sheet, 0, col, note.c_str(), &options));
        added.widths.push_back(xlsx_TextWidth(column.title) * 1.2 + kFilterButton);
    }
    if (!written) {
        error = errnoOf(workbook);
        return false;
    }
    worksheet_freeze_panes(sheet, 1, 0);
    return true;
}

bool writeRow(void* context, std::span<const CellValue> cells) {
    XlsxWorkbook& workbook = workbookOf(context);
    XlsxSheet& sheet = workbook.sheets.back();
    if (workbook.error != 0) return false;
    if (sheet.rows >= kLastSheetRow) {
        // A row that does not fit is an error, never dropped unseen; the
        // reading stops here, at the first row too many.
        workbook.error = EFBIG;
        workbook.tooManyRows = true;
        return false;
    }
    if (sheet.rows % kRowsPerAsk == 0 && !xlsx_Room(workbook)) {
        workbook.error = ENOMEM;
        return false;
    }
    const lxw_row_t row = ++sheet.rows;
    lxw_error failed = LXW_NO_ERROR;
    for (lxw_col_t col = 0; col < cells.size() && failed == LXW_NO_ERROR; ++col) {
        const CellValue& cell = cells[col];
        switch (cell.kind) {
            case kValueInteger:
                failed = worksheet_write_number(sheet.sheet, row, col, cell.integer, nullptr);
                break;
            case kValueRatio:
                if (std::isfinite(cell.ratio)) {
                    failed = worksheet_write_number(sheet.sheet, row, col, cell.ratio, workbook.ratio);
                } else {
                    // The CSV's own spelling (-NAN, +INF, -INF), as text: nothing is hidden.
                    failed = worksheet_write_string(sheet.sheet, row, col, export_NonFiniteRatioText(cell.ratio),
                                                    nullptr);
                }
                break;
            case kValueText:
                // The game's own name where the text has one (a stance: 突き押し, not tukiosi).
                failed = worksheet_write_string(sheet.sheet, row, col, export_ShownText(cell), nullptr);
                break;
        }
    }
    if (failed == LXW_NO_ERROR) xlsx_WidenColumns(sheet.widths, cells);
    if (!xlsx_Check(workbook, failed)) workbook.error = errnoOf(workbook);
    return workbook.error == 0;
}

// The sheet's filter over the rows written, and its column widths.
bool finishSheet(void* context, std::uint64_t& rows, int& error) {
    XlsxWorkbook& workbook = workbookOf(context);
    const XlsxSheet& sheet = workbook.sheets.back();
    const lxw_col_t lastColumn = static_cast<lxw_col_t>(sheet.widths.size() - 1);
    bool set = xlsx_Room(workbook) &&
               xlsx_Check(workbook, worksheet_autofilter(sheet.sheet, 0, 0, sheet.rows, lastColumn));
    for (lxw_col_t col = 0; col <= lastColumn && set; ++col) {
        const double width = std::fmin(sheet.widths[col] + 1, kWidestColumn);
        set = xlsx_Check(workbook, worksheet_set_column(sheet.sheet, col, col, width, nullptr));
    }
    if (!set && workbook.error == 0) workbook.error = errnoOf(workbook);
    rows = sheet.rows;
    error = workbook.error;
    return workbook.error == 0;
}

// What a failed libxlsxwriter call meant, in our words: the system's reason
// when it left one in `error`, else what the library was doing.
std::string failureText(lxw_error failed, int error) {
    switch (failed) {
        case LXW_ERROR_MEMORY_MALLOC_FAILED:
            // A sheet's temporary file that could not be made answers as memory does.
            return i18n_SystemError(error == EMFILE || error == ENFILE ? error : ENOMEM);
        case LXW_ERROR_CREATING_XLSX_FILE:
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_PARAMETER_ERROR:
        case LXW_ERROR_ZIP_BAD_ZIP_FILE:
        case LXW_ERROR_ZIP_INTERNAL_ERROR:
        case LXW_ERROR_ZIP_FILE_ADD:
        case LXW_ERROR_ZIP_CLOSE:
            return error != 0 ? i18n_SystemError(error) : _("the file could not be written");
        case LXW_ERROR_CREATING_TMPFILE:
        case LXW_ERROR_READING_TMPFILE:
            return error != 0 ? i18n_Format(_("its temporary files could not be written: %s"), {i18n_SystemError(error)})
                              : _("its temporary files could not be written");
        default: return _("the workbook could not be made");
    }
}

// In constant-memory mode a sheet's rows wait in a temporary file that
// writing the workbook closes only for a sheet with cells; one without (the
// charts sheet of the champions alone) would stay open until the process
// ends, and on Windows, where it goes at its close, keep the run's folder.
void closeUnusedRowFiles(lxw_workbook* book) {
    lxw_worksheet* sheet = nullptr;
    LXW_FOREACH_WORKSHEET(sheet, book) {
        if (xlsx_HasNoCells(sheet)) xlsx_CloseRowFile(sheet);
    }
}

// True when the temporary folder has less room than the largest sheet's
// rows take: the close copies each sheet's row file into a part of its
// own before it zips it, and a copy the disk cuts short fails unchecked,
// which only the read back sees.
bool roomShortOfRowCopy(const std::string& folder, const std::vector<XlsxRowFile>& rowFiles) {
    std::uint64_t largest = 0;
    for (const XlsxRowFile& file : rowFiles) largest = std::max(largest, file.size);
    std::error_code error;
    const std::filesystem::space_info room = std::filesystem::space(files_Path(folder), error);
    return !error && room.available < largest;
}

// The file's title and time of making, as a reader's properties show them.
bool setProperties(XlsxWorkbook& workbook, const RecordsBook& book) {
    std::string title = "Velkart736 " + book.about.slotTitle;
    lxw_doc_properties properties{};
    properties.title = title.data();
    properties.created = book.about.when;
    return xlsx_Check(workbook, workbook_set_properties(workbook.book, &properties));
}

}  // namespace

bool xlsx_Check(XlsxWorkbook& workbook, lxw_error result) {
    if (result != LXW_NO_ERROR && workbook.failed == LXW_NO_ERROR) {
        workbook.failed = result;
        workbook.failedErrno = errno;
    }
    return result == LXW_NO_ERROR;
}

bool xlsx_Room(XlsxWorkbook& workbook) {
    return roomFor(workbook, kCallRoom);
}

bool xlsx_SheetRoom(XlsxWorkbook& workbook) {
    return roomFor(workbook, kSheetRoom);
}

XlsxWorkbook* xlsx_Open(const std::string& path, const std::string& temporaryFolder, std::string& message) {
    std::string folder = temporaryFolder;  // libxlsxwriter takes it as char*, and keeps its own copy
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = folder.data();
    if (!memoryLeft(kSheetRoom)) {
        message = i18n_SystemError(ENOMEM);
        return nullptr;
    }
    errno = 0;
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    if (book == nullptr) {
        message = errno != 0 ? i18n_SystemError(errno) : _("cannot start a workbook");
        return nullptr;
    }
    // The about sheet first, so that it is the first a reader shows; it is
    // filled at the close, when the tables have been read.
    lxw_worksheet* about = workbook_add_worksheet(book, kBookAboutTitle);
    const int aboutError = errno;  // its temporary file may have found no descriptor
    XlsxWorkbook* workbook = new XlsxWorkbook{book, about, workbook_add_format(book), workbook_add_format(book),
                                              workbook_add_format(book), {}, 0, LXW_NO_ERROR, {}, path,
                                              0, false, temporaryFolder};
    if (workbook->about == nullptr || workbook->header == nullptr || workbook->ratio == nullptr ||
        workbook->wrap == nullptr) {
        if (workbook->about != nullptr) xlsx_CloseRowFile(workbook->about);
        lxw_workbook_free(book);
        delete workbook;
        message = i18n_SystemError(about == nullptr && (aboutError == EMFILE || aboutError == ENFILE) ? aboutError : ENOMEM);
        return nullptr;
    }
    format_set_bold(workbook->header);
    format_set_bg_color(workbook->header, 0xDDEBF7);
    format_set_border(workbook->header, LXW_BORDER_THIN);
    format_set_num_format(workbook->ratio, "0.000");
    format_set_text_wrap(workbook->wrap);
    format_set_align(workbook->wrap, LXW_ALIGN_VERTICAL_TOP);
    workbook->sheets.reserve(export_Tables().size());
    return workbook;
}

RowSink xlsx_TableSink(XlsxWorkbook& workbook) {
    workbook.tee = TeeSink{RowSink{.context = &workbook, .begin = beginSheet, .row = writeRow, .finish = finishSheet},
                           export_StrongestWatcher(workbook.strongest)};
    return export_TeeSink(workbook.tee);
}

bool xlsx_TooManyRows(const XlsxWorkbook& workbook) {
    return workbook.tooManyRows;
}

void xlsx_Discard(XlsxWorkbook* workbook) {
    // In constant-memory mode each sheet keeps its rows in a temporary file
    // that only writing the workbook would close; on Windows it is removed
    // at its close, and the folder that holds it cannot go before. Every
    // sheet of the book, the about sheet too.
    lxw_worksheet* sheet = nullptr;
    LXW_FOREACH_WORKSHEET(sheet, workbook->book) xlsx_CloseRowFile(sheet);
    lxw_workbook_free(workbook->book);
    delete workbook;
}

bool xlsx_Close(XlsxWorkbook* workbook, const RecordsBook& book, std::string& message) {
    if (workbook->sheets.empty()) {
        // Nothing to write; and libxlsxwriter would add a sheet of its own
        // to close it, whose failure it does not survive.
        xlsx_CloseRowFile(workbook->about);
        lxw_workbook_free(workbook->book);
        message = workbook->failed != LXW_NO_ERROR ? failureText(workbook->failed, workbook->failedErrno)
                                                   : _("it has no sheet");
        delete workbook;
        return false;
    }
    XlsxBookPlaces places;
    std::uint64_t aboutRows = 0;
    if (setProperties(*workbook, book) && xlsx_WriteAboutSheet(*workbook, workbook->about, book, aboutRows) &&
        xlsx_AddBookSheets(*workbook, book, places) && xlsx_AddStrongestSheet(*workbook) &&
        xlsx_AddDictionarySheet(*workbook))
        xlsx_AddChartSheet(*workbook, book, places);
    if (!memoryLeft(kCloseRoom)) xlsx_Check(*workbook, LXW_ERROR_MEMORY_MALLOC_FAILED);
    if (workbook->failed != LXW_NO_ERROR || !workbook->fault.empty()) {
        // Writing it could only fail again, the library's allocations with
        // it; nothing of it is wanted.
        const std::string why = !workbook->fault.empty() ? workbook->fault
                                                         : failureText(workbook->failed, workbook->failedErrno);
        xlsx_Discard(workbook);
        message = why;
        return false;
    }
    closeUnusedRowFiles(workbook->book);
    // A failed write into a row file, which the library does not check, is
    // why a workbook read back is not whole: a full disk, a size limit.
    int rowError = 0;
    lxw_worksheet* rowSheet = nullptr;
    LXW_FOREACH_WORKSHEET(rowSheet, workbook->book) {
        if (rowError == 0) rowError = xlsx_RowFileError(rowSheet);
    }
    // Closed even after a failure: that frees it and the temporary files
    // of the sheets it wrote, but leaves those of the sheets after the
    // failure open, whose space the files after this one need back.
    const std::vector<XlsxRowFile> rowFiles = xlsx_OpenRowFiles(workbook->book);
    const bool roomShort = roomShortOfRowCopy(workbook->temporaryFolder, rowFiles);
    errno = 0;
    const lxw_error closed = workbook_close(workbook->book);
    const int error = errno != 0 ? errno : rowError;
    if (closed != LXW_NO_ERROR) xlsx_CloseRowFilesLeftOpen(rowFiles);
    const XlsxWorkbook ended = std::move(*workbook);
    delete workbook;
    if (!ended.fault.empty()) {
        message = ended.fault;
        return false;
    }
    if (closed != LXW_NO_ERROR || ended.failed != LXW_NO_ERROR) {
        message = closed != LXW_NO_ERROR ? failureText(closed, error) : failureText(ended.failed, ended.failedErrno);
        return false;
    }
    if (ended.error != 0) {
        message = i18n_SystemError(ended.error);
        return false;
    }
    std::vector<std::uint64_t> sheetRows{aboutRows};
    for (const XlsxSheet& sheet : ended.sheets) sheetRows.push_back(std::uint64_t{sheet.rows} + 1);
    std::string why;
    if (int readError = 0; !xlsx_ReadBack(ended.path, sheetRows, why, readError)) {
        if (readError == 0) readError = rowError != 0 ? rowError : roomShort ? ENOSPC : 0;
        if (readError != 0) why += ": " + i18n_SystemError(readError);
        message = i18n_Format(_("read back, it is not whole: %s"), {why});
        return false;
    }
    return true;
}
