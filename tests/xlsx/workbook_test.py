#!/usr/bin/python3
"""The workbooks `velkart736-export --format xlsx` writes for a game made
by tools/make_game.py, read back with openpyxl (Debian's python3-openpyxl,
hence /usr/bin/python3): every cell against the CSV that make_game.py works
out, with its type (a stance by its Japanese name); the Japanese titles and
their notes, the frozen header and the filter; the column dictionary
against README.ja.md's, and the stance names with the CSV's word for each;
the three charts and the ranges they draw; a table asked for alone, and one whose file is missing.
The records book's sheets have a test of their own (records_book_test.py).

    workbook_test.py VELKART736_EXPORT
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import openpyxl
from openpyxl.utils import get_column_letter

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from checkout import ROOT  # noqa: E402
from game import SLOTS, make_game  # noqa: E402
from tables import STANCE_NAMES, expected_table  # noqa: E402
COMMAND = ""
SHEETS = {"Rdata": "引退力士", "Ydata": "優勝力士"}
ALL_SHEETS = ["このブックについて", "引退力士", "優勝力士", "歴代ランキング", "部屋別", "優勝の記録", "分布", "歴代最強", "列の説明",
              "グラフ"]
# Columns the workbook shows and the CSV leaves out.
NOT_IN_CSV = "CSVなし"
HEADINGS = {"Rdata": "Rdata.csv（引退した力士、52列）", "Ydata": "Ydata.csv（歴代の優勝力士、5列）"}
STANCES = ["tukiosi", "migiyotu", "hidariyotu", "sotoyotu", "morozasi"]
STANCE_TOKUI = {"tukiosi": "3", "migiyotu": "4〜8", "hidariyotu": "9〜13", "sotoyotu": "14〜18", "morozasi": "19"}


def shown_width(text):
    """Columns a text takes, a Japanese character two."""
    return sum(2 if ord(c) > 0x1100 else 1 for c in text)


def guide_dictionary(table):
    """README.ja.md's rows for a table: (number, name, meaning, unit, source)."""
    with open(os.path.join(ROOT, "README.ja.md"), encoding="utf-8") as f:
        text = f.read()
    section = text[text.index("### " + HEADINGS[table]):]
    section = section[:section.index("\n### ", 1)] if "\n### " in section[1:] else section
    return re.findall(r"^\| (\d+) \| `(\w+)` \| ([^|]+) \| ([^|]+) \| ([^|]+) \|$", section, re.M)


def column_range(sheet, column, last):
    """A range of one column from row 2 as a chart names it (one cell alone when the table is empty)."""
    cells = "$%s$2" % column if last <= 2 else "$%s$2:$%s$%d" % (column, column, last)
    return "'%s'!%s" % (sheet, cells)


def export(*args):
    return subprocess.run([COMMAND, *args], capture_output=True, text=True, timeout=300)


class WorkbookTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="velkart-xlsx-")
        cls.game = os.path.join(cls.work, "game")
        make_game(cls.game)
        # Some slots of the game stop early on purpose: exit code 3.
        result = export("--game", cls.game, "--format", "xlsx", "--output", cls.work)
        assert result.returncode == 3, result.stderr
        cls.books = {slot: openpyxl.load_workbook(cls.path(slot)) for slot in range(6)}

    @classmethod
    def path(cls, slot):
        return os.path.join(cls.work, "velkart736-%s.xlsx" % SLOTS[slot])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def expected(self, slot, table):
        return expected_table(self.game, slot, table)

    def dictionary(self, book, table):
        """The 列の説明 rows of one table, up to the blank row under them:
        (number, title, name, meaning, unit, source)."""
        rows = list(book["列の説明"].iter_rows(min_row=2, values_only=True))
        rows = rows[:[row[0] for row in rows].index(None)]
        return [row[1:7] for row in rows if row[0] == SHEETS[table]]

    def sheet_columns(self, book, table):
        """The sheet's column (from 1) of each CSV column name."""
        return {d[2]: c for c, d in enumerate(self.dictionary(book, table), start=1)}

    def test_sheets_come_in_order(self):
        for slot, book in self.books.items():
            self.assertEqual(book.sheetnames, ALL_SHEETS, slot)
            self.assertEqual({book[name].sheet_state for name in book.sheetnames}, {"visible"}, slot)

    def test_every_cell_holds_the_csv_value_with_its_type(self):
        for slot, book in self.books.items():
            for table, sheet_name in SHEETS.items():
                with self.subTest(slot=slot, table=table):
                    header, rows = self.expected(slot, table)
                    sheet = book[sheet_name]
                    columns = self.sheet_columns(book, table)
                    self.assertEqual(sheet.max_row, len(rows) + 1)
                    for r, row in enumerate(rows, start=2):
                        cells = sheet[r]
                        self.assertEqual(len(cells), len(columns))
                        for text, name in zip(row, header):
                            self.check_cell(text, cells[columns[name] - 1], name)

    def check_cell(self, text, cell, name):
        where = "%s %s (%s)" % (cell.parent.title, cell.coordinate, name)
        if re.fullmatch(r"-?\d+", text):
            self.assertIs(type(cell.value), int, where)
            self.assertEqual(cell.value, int(text), where)
        elif re.fullmatch(r"-?\d+\.\d{6}", text):
            self.assertIn(type(cell.value), (int, float), where)  # 1.000000 is stored as 1
            self.assertLessEqual(abs(cell.value - float(text)), 5e-7, where)
            self.assertEqual(cell.number_format, "0.000", where)
        elif name == "type":  # the stance, by the game's Japanese name
            self.assertEqual(cell.data_type, "s", where)
            self.assertEqual(cell.value, STANCE_NAMES[text], where)
        else:  # -NAN, +INF, -INF as the CSV spells them
            self.assertEqual(cell.data_type, "s", where)
            self.assertEqual(cell.value, text, where)

    def test_header_has_japanese_titles_notes_frozen_pane_and_filter(self):
        for slot, book in self.books.items():
            for table, sheet_name in SHEETS.items():
                with self.subTest(slot=slot, table=table):
                    header, rows = self.expected(slot, table)
                    sheet = book[sheet_name]
                    described = self.dictionary(book, table)
                    self.assertEqual([c.value for c in sheet[1]], [d[1] for d in described])
                    self.assertEqual([d[2] for d in described if d[0] != NOT_IN_CSV], header)
                    for cell, d in zip(sheet[1], described):
                        self.assertIsNotNone(cell.comment, cell.coordinate)
                        self.assertEqual(cell.comment.text, "%s\n%s" % (d[2], d[3]))
                    self.assertEqual(sheet.freeze_panes, "A2")
                    self.assertEqual(sheet.auto_filter.ref,
                                     "A1:%s%d" % (get_column_letter(len(described)), len(rows) + 1))
                    # Wide enough for the widest value of the column.
                    columns = self.sheet_columns(book, table)
                    for c, name in enumerate(header, start=1):
                        widest = max([shown_width(STANCE_NAMES.get(row[c - 1], row[c - 1])) for row in rows
                                      if not re.fullmatch(r"-?\d+\.\d+", row[c - 1])], default=0)
                        letter = get_column_letter(columns[name])
                        self.assertGreaterEqual(sheet.column_dimensions[letter].width, widest, name)

    def test_column_dictionary_says_what_the_guide_says(self):
        book = self.books[0]
        self.assertEqual(book["列の説明"].freeze_panes, "A2")
        for table in SHEETS:
            with self.subTest(table=table):
                guide = guide_dictionary(table)
                self.assertEqual(len(guide), len(self.expected(0, table)[0]))
                described = [d for d in self.dictionary(book, table) if d[0] != NOT_IN_CSV]
                self.assertEqual([(str(n), name, meaning, unit, source) for n, _, name, meaning, unit, source in described],
                                 [tuple(g.strip() for g in row) for row in guide])

    def test_dictionary_names_each_stance_with_the_csv_word(self):
        rows = list(self.books[0]["列の説明"].iter_rows(values_only=True))
        heading = [row[0] for row in rows].index("型の名前")
        self.assertEqual(rows[heading - 1], (None,) * len(rows[heading - 1]), "no blank row above the stance names")
        self.assertEqual([row[2:5] for row in rows[heading + 1:heading + 1 + len(STANCES)]],
                         [(STANCE_NAMES[s], s, STANCE_TOKUI[s]) for s in STANCES])
        # Then, after a blank row, what each sheet holds.
        guide = [row[0] for row in rows[heading + 1 + len(STANCES):]]
        self.assertEqual(guide[:2], [None, "シート"])
        self.assertEqual(guide[2:], ALL_SHEETS)

    def test_charts_draw_the_right_ranges(self):
        for slot, book in self.books.items():
            with self.subTest(slot=slot):
                rheader, rrows = self.expected(slot, "Rdata")
                _, yrows = self.expected(slot, "Ydata")
                columns = self.sheet_columns(book, "Rdata")
                sheet = book["グラフ"]
                charts = {type(c).__name__: c for c in sheet._charts}
                # A slot without champions gets a line of text instead of the wins chart.
                self.assertEqual(sorted(charts), ["BarChart", "LineChart", "ScatterChart"] if yrows
                                 else ["BarChart", "ScatterChart"])
                if yrows:
                    # The mean wins of each decade, from 優勝の記録's 年代別 block.
                    record = [row[0] for row in book["優勝の記録"].iter_rows(values_only=True)]
                    first = record.index("年代別") + 3
                    decades = len({int(row[0]) // 10 for row in yrows})
                    wins = charts["LineChart"].series[0]
                    self.assertEqual(wins.cat.numRef.f, "'優勝の記録'!$A$%d:$A$%d" % (first, first + decades - 1))
                    self.assertEqual(wins.val.numRef.f, "'優勝の記録'!$D$%d:$D$%d" % (first, first + decades - 1))
                else:
                    self.assertEqual(sheet.cell(1, 4).value, "データがないので、グラフはありません。")

                stances = charts["BarChart"].series[0]
                self.assertEqual(stances.cat.strRef.f, "'グラフ'!$A$2:$A$6")
                self.assertEqual(stances.val.numRef.f, "'グラフ'!$B$2:$B$6")
                types = column_range("引退力士", get_column_letter(columns["type"]), len(rrows) + 1)
                for r, stance in enumerate(STANCES, start=2):
                    self.assertEqual(sheet.cell(r, 1).value, STANCE_NAMES[stance])
                    self.assertEqual(sheet.cell(r, 2).value, "=COUNTIF(%s,A%d)" % (types, r))

                body = charts["ScatterChart"].series[0]
                height = get_column_letter(columns["sinchou"])
                weight = get_column_letter(columns["taijuu"])
                self.assertEqual(body.xVal.numRef.f, column_range("引退力士", height, len(rrows) + 1))
                self.assertEqual(body.yVal.numRef.f, column_range("引退力士", weight, len(rrows) + 1))

    def test_stance_counts_are_stored_with_their_formulas(self):
        # openpyxl shows formulas; the numbers a reader shows before it
        # recalculates are the cached values.
        for slot in range(6):
            with self.subTest(slot=slot):
                header, rows = self.expected(slot, "Rdata")
                book = openpyxl.load_workbook(self.path(slot), data_only=True)
                counts = [book["グラフ"].cell(r, 2).value for r in range(2, 7)]
                column = header.index("type")
                self.assertEqual(counts, [sum(1 for row in rows if row[column] == s) for s in STANCES])

    def test_a_table_asked_for_alone_gets_the_only_table_sheet(self):
        out = os.path.join(self.work, "ydata-only")
        os.mkdir(out)
        result = export("--game", self.game, "--slot", "current", "--table", "ydata", "--format", "xlsx",
                        "--output", out)
        self.assertEqual(result.returncode, 0, result.stderr)
        book = openpyxl.load_workbook(os.path.join(out, "velkart736-current.xlsx"))
        self.assertEqual(book.sheetnames, ["このブックについて", "優勝力士", "優勝の記録", "列の説明", "グラフ"])
        self.assertEqual([type(c).__name__ for c in book["グラフ"]._charts], ["LineChart"])

    def test_a_table_whose_file_is_missing_has_no_sheet_and_the_other_is_written(self):
        game = os.path.join(self.work, "game-without-champions")
        shutil.copytree(self.game, game)
        os.remove(os.path.join(game, "data", "rekidai_yuushourikisi.dat"))
        out = os.path.join(self.work, "without-champions")
        os.mkdir(out)
        result = export("--game", game, "--slot", "current", "--format", "xlsx", "--output", out)
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertIn("current ydata: not written: cannot open", result.stderr)
        self.assertIn("current rdata: %d rows written" % len(self.expected(0, "Rdata")[1]), result.stderr)
        self.assertEqual(os.listdir(out), ["velkart736-current.xlsx"])
        book = openpyxl.load_workbook(os.path.join(out, "velkart736-current.xlsx"))
        self.assertEqual(book.sheetnames, ["このブックについて", "引退力士", "歴代ランキング", "部屋別", "分布", "歴代最強",
                                           "列の説明", "グラフ"])
        self.assertEqual(sorted(type(c).__name__ for c in book["グラフ"]._charts), ["BarChart", "ScatterChart"])


if __name__ == "__main__":
    COMMAND = sys.argv.pop(1)
    unittest.main()
