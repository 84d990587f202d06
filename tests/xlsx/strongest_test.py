#!/usr/bin/python3
"""The 歴代最強 sheet of `velkart736-export --format xlsx`, read back with
openpyxl (Debian's python3-openpyxl, hence /usr/bin/python3): its weights
are cells, its scores and top block are formulas over the 引退力士 sheet,
and the numbers those formulas store (for a viewer that does not
recompute) are the ones worked out here from the 引退力士 sheet's values,
on a small game whose answers are known by hand and on a random one.
scripts/test-libreoffice has LibreOffice recompute them after a weight is
changed.

    strongest_test.py VELKART736_EXPORT
"""
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import openpyxl

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.path.insert(0, os.path.join(ROOT, "tests", "common"))
import make_game  # noqa: E402  the record writer
import game  # noqa: E402
import strongest  # noqa: E402  the score worked out by the tests

COMMAND = ""
SHEET = "歴代最強"
TITLES = [m[0] for m in strongest.MEASURES]


wrestler = game.quiet_wrestler


def write_game(folder, slots):
    """slots: {slot: the retired wrestlers}."""
    game.write_game(folder, {slot: {"retired": retired} for slot, retired in slots.items()}, seed=31)


def export_books(folder, slots):
    """The workbooks of `slots` (retired wrestlers per slot), each as (formulas, stored values)."""
    game = os.path.join(folder, "game")
    write_game(game, slots)
    result = subprocess.run([COMMAND, "--game", game, "--format", "xlsx", "--output", folder],
                            capture_output=True, text=True, timeout=600)
    assert result.returncode == 0, result.stderr
    names = {0: "current", 1: "save1", 2: "save2"}
    books = {}
    for slot in slots:
        path = os.path.join(folder, "velkart736-%s.xlsx" % names[slot])
        books[slot] = (openpyxl.load_workbook(path), openpyxl.load_workbook(path, data_only=True))
    return books


def retired_rows(book):
    """The 引退力士 sheet's rows as dicts by column title."""
    rows = list(book["引退力士"].iter_rows(values_only=True))
    return [dict(zip(rows[0], row)) for row in rows[1:]]


class Sheet:
    """The places of the sheet's blocks, found by their titles."""

    def __init__(self, formulas, values):
        self.f, self.v = formulas[SHEET], values[SHEET]
        column_a = [c.value for c in self.f["A"]]
        self.measures_at = column_a.index("指標") + 2  # the first measure's row (from 1)
        self.top_at = column_a.index("順位") + 2
        header = [c.value for c in self.f[1]]
        self.table_col = header.index("得点") if "得点" in header else None  # the 力士ID column (from 1)

    def measure(self, k, col):
        return self.f.cell(self.measures_at + k, col).value, self.v.cell(self.measures_at + k, col).value

    def array(self, cell):
        """The range of the array formula at `cell`, or None for a plain cell."""
        attributes = self.f.formula_attributes.get(cell, {})
        return attributes.get("ref") if attributes.get("t") == "array" else None

    def top(self):
        """[(順位, 力士ID, 部屋ID, 番付, 型, 得点, key)] as stored, and the formulas of those rows."""
        values, formulas, r = [], [], self.top_at
        while isinstance(self.v.cell(r, 1).value, (int, float)):
            values.append(tuple(self.v.cell(r, c).value for c in range(1, 8)))
            formulas.append([self.f.cell(r, c).value for c in range(1, 8)])
            r += 1
        return values, formulas

    def table(self, offset):
        """A column of the table of scores (0: 力士ID, 1: 得点) from its first row: (formulas, stored values)."""
        col = self.table_col + offset
        cells = zip(self.f.iter_rows(min_row=2, min_col=col, max_col=col),
                    self.v.iter_rows(min_row=2, min_col=col, max_col=col))
        pairs = [(f[0].value, v[0].value) for f, v in cells if v[0].value is not None]
        return [p[0] for p in pairs], [p[1] for p in pairs]


class Checks:
    """What every workbook's sheet holds, against the score worked out here."""

    def assertClose(self, got, want, what):
        # A workbook keeps a number to 16 digits.
        self.assertIsInstance(got, (int, float), what)
        self.assertLessEqual(abs(got - want), 1e-13 * max(1, abs(want)), "%s: %r against %r" % (what, got, want))

    def assertBounded(self, formula, last):
        """Every range of `formula` runs over the wrestlers' rows, 2 to `last`, and nothing else."""
        ranges = re.findall(r"\$[A-Z]+\$(\d+):\$[A-Z]+\$(\d+)", formula)
        self.assertTrue(ranges, formula)
        self.assertEqual(set(ranges), {("2", str(last))}, formula)

    def check_sheet(self, formulas, values):
        rows = retired_rows(values)
        sheet = Sheet(formulas, values)
        last = len(rows) + 1  # the 引退力士 sheet's last row
        # The weights: a plain number cell per measure, with its reason.
        for k, (title, weight) in enumerate(zip(TITLES, strongest.DEFAULT_WEIGHTS)):
            self.assertEqual(sheet.measure(k, 1)[0], title)
            self.assertEqual(sheet.measure(k, 2)[0], weight, title)
            self.assertTrue(sheet.measure(k, 6)[0], "no reason for " + title)
        # Each measure's range over the sheet's rows, and its factor from the weight.
        ranges, factors = strongest.scale(rows), strongest.factors(rows, strongest.DEFAULT_WEIGHTS)
        for k, title in enumerate(TITLES):
            row = sheet.measures_at + k
            for col, name, want in ((3, "MIN", ranges[k][0]), (4, "MAX", ranges[k][1])):
                formula, stored = sheet.measure(k, col)
                self.assertTrue(formula.startswith("=%s(" % name), formula)
                self.assertBounded(formula, last)
                self.assertClose(stored, want, title)
            formula, stored = sheet.measure(k, 5)
            self.assertEqual(formula, "=IF(D{0}>C{0},B{0}/(D{0}-C{0}),0)".format(row), title)
            self.assertClose(stored, factors[k], title)
        # Every wrestler's ID and score, in the rows of 引退力士: one array formula each over its columns.
        want_scores = strongest.scores(rows, strongest.DEFAULT_WEIGHTS)
        id_formulas, ids = sheet.table(0)
        score_formulas, scores = sheet.table(1)
        self.assertEqual(ids, [w["力士ID"] for w in rows])
        self.assertEqual(len(scores), len(rows))
        for got, want, w in zip(scores, want_scores, rows):
            self.assertClose(got, want, w["力士ID"])
        first_id = openpyxl.utils.get_column_letter(sheet.table_col) + "2"
        first_score = openpyxl.utils.get_column_letter(sheet.table_col + 1) + "2"
        self.assertEqual(id_formulas[0], "='引退力士'!$A$2:$A$%d" % last)
        self.assertEqual(sheet.array(first_id), "%s:%s%d" % (first_id, first_id[:-1], last))
        self.assertEqual(sheet.array(first_score), "%s:%s%d" % (first_score, first_score[:-1], last))
        score = score_formulas[0]
        self.assertTrue(score.startswith("=$E$%d*('引退力士'!" % sheet.measures_at), score)
        self.assertEqual(len(re.findall(r"\$E\$\d+\*\(", score)), len(TITLES), score)
        self.assertBounded(score, last)
        self.assertTrue(all(isinstance(f, (int, float)) for f in score_formulas[1:]), "one formula, then its numbers")
        # The top block: LARGE over the scores, the key of equal scores, the rest from the key.
        want = [(place, rows[i]["力士ID"], rows[i]["部屋ID"], rows[i]["番付"], rows[i]["型"], score,
                 rows[i]["力士ID"] * 2097152 + i + 1)
                for place, i, score in strongest.top(rows, strongest.DEFAULT_WEIGHTS)]
        got, top_formulas = sheet.top()
        self.assertEqual([g[:5] + g[6:] for g in got], [w[:5] + w[6:] for w in want])
        for g, w in zip(got, want):
            self.assertClose(g[5], w[5], g)
        for k, row in enumerate(top_formulas):
            at = sheet.top_at + k
            self.assertRegex(row[5], r"^=LARGE\(\$[A-Z]+\$2:\$[A-Z]+\$%d,%d\)$" % (last, k + 1))
            self.assertTrue(row[6].startswith("=MIN(IF("), row[6])
            self.assertEqual(sheet.array("G%d" % at), "G%d" % at)
            self.assertEqual(row[1], "=INT(G%d/2097152)" % at)
            for cell in row[2:5]:
                self.assertTrue(cell.startswith("=INDEX('引退力士'!"), cell)
        return rows, sheet


class HandMadeGame(unittest.TestCase, Checks):
    @classmethod
    def setUpClass(cls):
        rng = random.Random(32)
        cls.work = tempfile.mkdtemp(prefix="velkart-strongest-")
        wrestlers = [
            wrestler(rng, 701, yuushousuu=3, winCount=400, lossCount=100, heyaID=4),
            # The best ratio, with one bout too few: 0 on 勝率; 300 bouts are enough.
            wrestler(rng, 702, winCount=299, lossCount=0, kinbosisuu=1),
            wrestler(rng, 703, winCount=300, lossCount=0),
            # Two the same in every measure, written in falling ID order.
            wrestler(rng, 712, kinbosisuu=2, shukunshousuu=1, heyaID=7),
            wrestler(rng, 711, kinbosisuu=2, shukunshousuu=1, heyaID=8),
            # No bouts at all: no number for 勝率.
            wrestler(rng, 720, winCount=0, lossCount=0, ginoushousuu=2),
        ] + [wrestler(rng, 800 + k) for k in range(60)]
        cls.books = export_books(cls.work, {0: wrestlers, 1: [wrestler(rng, 900, exportGate1=1, exportGate2=1)]})

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_the_sheet_stands_after_the_records_book(self):
        names = self.books[0][0].sheetnames
        self.assertEqual(names[names.index("分布") + 1], SHEET)

    def test_cells_and_stored_numbers(self):
        self.check_sheet(*self.books[0])

    def test_the_rules_known_by_hand(self):
        formulas, values = self.books[0]
        sheet = Sheet(formulas, values)
        ratio = TITLES.index("勝率")
        # 勝率 is scaled over 701 (0.8) and 703 (1.0) alone.
        self.assertEqual(sheet.measure(ratio, 3)[1], 0.8)
        self.assertEqual(sheet.measure(ratio, 4)[1], 1.0)
        # Nobody has a 在位数: each of them scales to 0 for everyone.
        for k in range(TITLES.index("在位数3"), len(TITLES)):
            self.assertEqual(sheet.measure(k, 5)[1], 0)
        _, ids = sheet.table(0)
        scores = dict(zip(ids, sheet.table(1)[1]))
        # 702 scores on his wins and his 金星 alone: (299 - 0) / (400 - 0) * 2 + (1 - 0) / 2 * 1.
        self.assertAlmostEqual(scores[702], 299 / 400 * 2 + 0.5, places=12)
        top, _ = sheet.top()
        at = [entry[1] for entry in top]
        self.assertEqual(at[at.index(711) + 1], 712)
        self.assertEqual(top[at.index(711)][0], top[at.index(712)][0])
        self.assertEqual((top[at.index(711)][2], top[at.index(712)][2]), (8, 7))  # 部屋ID
        self.assertEqual(len(top), 50)

    def test_a_slot_without_wrestlers_says_so(self):
        formulas, values = self.books[1]
        sheet = Sheet(formulas, values)
        self.assertEqual(sheet.f.cell(sheet.top_at, 1).value, "該当する力士はいません")
        self.assertIsNone(sheet.table_col)
        self.assertEqual(sheet.measure(0, 3)[0], None)
        for k, weight in enumerate(strongest.DEFAULT_WEIGHTS):
            self.assertEqual(sheet.measure(k, 2)[0], weight)


class RandomGame(unittest.TestCase, Checks):
    def test_cells_and_stored_numbers_match_an_independent_computation(self):
        rng = random.Random(735)
        wrestlers = []
        for rid in rng.sample(range(1, 100000), 700):
            w = make_game.plausible_wrestler(rng, rid)
            # Narrow ranges, so that equal scores are common.
            w.update({"exportGate1": 2, "yuushousuu": rng.choice([0] * 8 + [1, 2]), "kinbosisuu": rng.randrange(0, 3),
                      "zaiisuu3": rng.randrange(0, 2), "zaiisuu4": 0, "zaiisuu5": rng.randrange(0, 2),
                      "winCount": rng.choice([0, 100, 200, 300]), "lossCount": rng.choice([0, 100, 200])})
            wrestlers.append(w)
        work = tempfile.mkdtemp(prefix="velkart-strongest-random-")
        try:
            books = export_books(work, {0: wrestlers})
        finally:
            shutil.rmtree(work, ignore_errors=True)
        rows, sheet = self.check_sheet(*books[0])
        scores = strongest.scores(rows, strongest.DEFAULT_WEIGHTS)
        self.assertGreater(len(scores) - len(set(scores)), 10, "few equal scores: the ties go untested")


if __name__ == "__main__":
    COMMAND = sys.argv.pop(1)
    unittest.main()
