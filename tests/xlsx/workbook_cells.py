#!/usr/bin/python3
"""Prints every cell of a workbook as JSON, sheet by sheet: [value, type]
per cell, as openpyxl reads them (Debian's python3-openpyxl, hence
/usr/bin/python3). The Wine suite compares two workbooks with it.

    workbook_cells.py BOOK.xlsx
"""
import json
import sys

import openpyxl


def cells(path):
    book = openpyxl.load_workbook(path)
    return {sheet.title: [[[cell.value, cell.data_type] for cell in row] for row in sheet.iter_rows()]
            for sheet in book.worksheets}


if __name__ == "__main__":
    json.dump(cells(sys.argv[1]), sys.stdout, ensure_ascii=False)
