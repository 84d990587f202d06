#!/usr/bin/python3
"""Prints every cell of a workbook as JSON, sheet by sheet: [value, type]
per cell, as openpyxl reads them (Debian's python3-openpyxl, hence
/usr/bin/python3). The Wine suite compares two workbooks with it, so what
the about sheet says of the run itself (the game folder as each system
writes it, the minute, the command's words for a stop, which name that
folder's files) is left out.

    workbook_cells.py BOOK.xlsx
"""
import json
import sys

import openpyxl


ABOUT = "このブックについて"
OF_THE_RUN = ("ゲームのフォルダー", "書き出した日時")
STOPPED = "途中で止まりました: "


def value(sheet, row, cell):
    if sheet.title != ABOUT:
        return cell.value
    if row[0].value in OF_THE_RUN and cell.column > 1:
        return None
    if isinstance(cell.value, str) and cell.value.startswith(STOPPED):
        return STOPPED
    return cell.value


def cells(path):
    book = openpyxl.load_workbook(path)
    return {sheet.title: [[[value(sheet, row, cell), cell.data_type] for cell in row] for row in sheet.iter_rows()]
            for sheet in book.worksheets}


if __name__ == "__main__":
    json.dump(cells(sys.argv[1]), sys.stdout, ensure_ascii=False)
