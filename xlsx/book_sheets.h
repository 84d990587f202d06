// book_sheets.h - the records book's sheets (records_book.h worked them
// out; these only lay them out) and the about sheet.
#pragma once

#include "export/book_words.h"
#include "xlsx/workbook.h"

// Where the blocks other sheets' charts draw from were written.
struct XlsxBookPlaces {
    // 優勝の記録's 年代別 rows, first to last (from 0); none when last < first.
    lxw_row_t decadesFirst = 1, decadesLast = 0;
};

// Fills "このブックについて", made first by xlsx_Open, and makes it the
// sheet the workbook opens on; `rows` is the rows it holds. False when it
// could not.
bool xlsx_WriteAboutSheet(XlsxWorkbook& workbook, lxw_worksheet* sheet, const RecordsBook& book,
                          std::uint64_t& rows);
// Adds "歴代ランキング", "部屋別" and "分布" when the retired wrestlers were
// read, "優勝の記録" when the champions were, each with its charts, and
// notes in `places` where they lie. False when it could not.
bool xlsx_AddBookSheets(XlsxWorkbook& workbook, const RecordsBook& book, XlsxBookPlaces& places);
