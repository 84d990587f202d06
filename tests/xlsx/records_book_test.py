#!/usr/bin/python3
"""The records book in the workbooks of `velkart736-export --format xlsx`,
read back with openpyxl (Debian's python3-openpyxl, hence /usr/bin/python3):

- a small game made here whose answers are known by hand: ties at the
  ranking's cut, a wrestler under 300 bouts with the best ratio, pairs the
  gate leaves out, a stable with no champion, one absurd weight; a slot
  that stops early and a slot with no champions;
- a random game, its rankings (those of 歴代ランキング and of the groups
  after them: the uncrowned, the champions' bodies and ages, some lowest
  first), stables and champions' records worked out here from the records
  written, not by the program's own functions.

    records_book_test.py VELKART736_EXPORT
"""
import datetime
import math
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
import make_game  # noqa: E402  the record writer; the answers are worked out here
sys.path.insert(0, os.path.join(ROOT, "tests", "common"))
import game  # noqa: E402
import rankings  # noqa: E402

COMMAND = ""
SHEETS = ["このブックについて", "引退力士", "優勝力士", "歴代ランキング", "部屋別", "優勝の記録", "分布", "歴代最強", "列の説明",
          "グラフ"]
RANKINGS = ["優勝回数", "通算勝ち数", "勝率", "金星", "三賞", "在位数3", "在位数4", "在位数5"]
STANCE_NAMES = ["突き押し", "右四つ", "左四つ", "外四つ", "もろ差し"]


def int8(value):
    return value - 256 if value >= 128 else value


def wrap(value):
    return (value + 2**31) % 2**32 - 2**31


def stance_index(tokui):
    tokui = min(max(tokui, 3), 19)
    return 0 if tokui == 3 else 1 if tokui <= 8 else 2 if tokui <= 13 else 3 if tokui <= 18 else 4


def ratio(w):
    bouts = wrap(w["winCount"] + w["lossCount"])
    return w["winCount"] / bouts if bouts != 0 else math.nan


def quiet_wrestler(rng, rid, **values):
    """A wrestler who passes the gate and wins nothing unless told, of stable 9 unless told."""
    return game.quiet_wrestler(rng, rid, **{"heyaID": 9, **values})


def write_game(folder, slots):
    """slots: {slot: layout}, as make_game.py's write_slot takes them."""
    game.write_game(folder, slots, seed=29)


def passed_rows(layout):
    """The wrestlers whose rows the table writes: the gate, up to the first end."""
    rows = []
    career = layout.get("career", layout["retired"])
    for i, w in enumerate(layout["retired"]):
        if i >= len(career) or career[i]["rikisiID"] != w["rikisiID"]:
            break
        if make_game.passes_gate(w):
            rows.append(w)
    return rows


def export(*args, env=None):
    return subprocess.run([COMMAND, *args], capture_output=True, text=True, timeout=600, env=env)


def latin_outside_names(text):
    """The Latin letters of a document's text once the input files' names and 力士ID are taken out."""
    for name in ("retirerikisi.dat", "r_kiroku.dat", "rekidai_yuushourikisi.dat", "力士ID"):
        text = text.replace(name, "")
    return re.findall(r"[A-Za-z]", text)


def rows_of(sheet):
    return [list(row) for row in sheet.iter_rows(values_only=True)]


def block(rows, title, heading):
    """The rows of the block titled `title` whose header starts with `heading`:
    (title row, header, entries up to the first empty or text row, the row after)."""
    for i, row in enumerate(rows[:-1]):
        if row and row[0] == title and rows[i + 1] and rows[i + 1][0] == heading:
            entries, j = [], i + 2
            while j < len(rows) and rows[j] and isinstance(rows[j][0], (int, float)):
                entries.append(rows[j])
                j += 1
            return row, rows[i + 1], entries, rows[j] if j < len(rows) else None
    raise AssertionError("no block %s" % title)


def ranking_of(book, title):
    title_row, header, entries, after = block(rows_of(book["歴代ランキング"]), title, "順位")
    more = 0
    if after and isinstance(after[0], str):
        found = re.fullmatch(r"ほか (\d+) 人が同順位", after[0])
        more = int(found.group(1)) if found else 0
    return title_row, header, [(e[0], e[1]) for e in entries], entries, more


def expected_ranking(wrestlers, value, qualifies, lowest=False):
    """Every wrestler placed 20th or better, at most 50 rows, as (順位, 力士ID); the rest of the tie counted."""
    listed, more = rankings.expected_ranking(wrestlers, value, qualifies, lowest, wrestler_id=lambda w: w["rikisiID"])
    return [(place, wid) for place, wid, _ in listed], more


RANKING_RULES = {
    "優勝回数": (lambda w: w["yuushousuu"], lambda w: w["yuushousuu"] > 0),
    "通算勝ち数": (lambda w: w["winCount"], lambda w: w["winCount"] > 0),
    "勝率": (ratio, lambda w: wrap(w["winCount"] + w["lossCount"]) >= 300),
    "金星": (lambda w: w["kinbosisuu"], lambda w: w["kinbosisuu"] > 0),
    "三賞": (lambda w: w["shukunshousuu"] + w["kantoushousuu"] + w["ginoushousuu"],
           lambda w: w["shukunshousuu"] + w["kantoushousuu"] + w["ginoushousuu"] > 0),
    "在位数3": (lambda w: w["zaiisuu3"], lambda w: w["zaiisuu3"] > 0),
    "在位数4": (lambda w: w["zaiisuu4"], lambda w: w["zaiisuu4"] > 0),
    "在位数5": (lambda w: w["zaiisuu5"], lambda w: w["zaiisuu5"] > 0),
}


def prizes(w):
    return w["shukunshousuu"] + w["kantoushousuu"] + w["ginoushousuu"]


def uncrowned(w):
    return w["yuushousuu"] <= 0


def crowned(w):
    return w["yuushousuu"] > 0


# The groups after 歴代ランキング's own blocks, each block's title: its value,
# whom it takes, lowest first or not, and its value columns' titles.
GROUPS = [
    ("無冠の記録", "優勝のない力士", [
        ("無冠の三賞", prizes, lambda w: uncrowned(w) and prizes(w) > 0, False, ["三賞", "殊勲賞", "敢闘賞", "技能賞"]),
        ("無冠の金星", lambda w: w["kinbosisuu"], lambda w: uncrowned(w) and w["kinbosisuu"] > 0, False, ["金星"]),
        ("無冠の通算勝ち数", lambda w: w["winCount"], lambda w: uncrowned(w) and w["winCount"] > 0, False,
         ["通算勝ち数"]),
    ]),
    ("優勝力士の体格", "優勝 1 回以上の力士", [
        ("優勝力士の身長（高い順）", lambda w: w["sinchou"], crowned, False, ["身長"]),
        ("優勝力士の身長（低い順）", lambda w: w["sinchou"], crowned, True, ["身長"]),
        ("優勝力士の体重（重い順）", lambda w: w["taijuu"], crowned, False, ["体重"]),
        ("優勝力士の体重（軽い順）", lambda w: w["taijuu"], crowned, True, ["体重"]),
    ]),
    ("優勝力士の引退年齢", "優勝 1 回以上の力士", [
        ("優勝力士の引退年齢（若い順）", lambda w: w["retireage"], crowned, True, ["引退年齢"]),
        ("優勝力士の引退年齢（高い順）", lambda w: w["retireage"], crowned, False, ["引退年齢"]),
    ]),
]
GROUP_BLOCKS = [block for _, _, blocks in GROUPS for block in blocks]


def check_groups(test, book, wrestlers):
    """Each block of the groups against the rule worked out here: places, IDs, values and the rest of a tie."""
    by_id = {w["rikisiID"]: w for w in wrestlers}
    for title, value, qualifies, lowest, columns in GROUP_BLOCKS:
        with test.subTest(ranking=title):
            _, header, places, entries, more = ranking_of(book, title)
            test.assertEqual(header[:5 + len(columns)], ["順位", "力士ID", "部屋ID", "番付", "型"] + columns)
            want, want_more = expected_ranking(wrestlers, value, qualifies, lowest)
            test.assertEqual(places, want)
            test.assertEqual(more, want_more)
            for entry in entries:
                w = by_id[entry[1]]
                test.assertEqual(entry[2:6], [int8(w["heyaID"]), int8(w["rank"]), STANCE_NAMES[stance_index(w["tokui"])],
                                              value(w)])


def expected_stables(wrestlers):
    stables = {}
    for w in wrestlers:
        s = stables.setdefault(int8(w["heyaID"]), {"n": 0, "yuushou": 0, "champions": 0, "kinboshi": 0,
                                                   "prizes": 0, "ratios": [], "ages": 0, "best": None,
                                                   "types": [0] * 5})
        s["n"] += 1
        s["yuushou"] += w["yuushousuu"]
        s["champions"] += w["yuushousuu"] > 0
        s["kinboshi"] += w["kinbosisuu"]
        s["prizes"] += w["shukunshousuu"] + w["kantoushousuu"] + w["ginoushousuu"]
        if not math.isnan(ratio(w)):
            s["ratios"].append(ratio(w))
        s["ages"] += w["retireage"]
        if w["yuushousuu"] > 0 and (s["best"] is None or (-w["yuushousuu"], w["rikisiID"]) < s["best"]):
            s["best"] = (-w["yuushousuu"], w["rikisiID"])
        s["types"][stance_index(w["tokui"])] += 1
    rows = []
    for heya, s in stables.items():
        rows.append([heya, s["n"], s["yuushou"], s["champions"], s["kinboshi"], s["prizes"],
                     sum(s["ratios"]) / len(s["ratios"]) if s["ratios"] else None, s["ages"] / s["n"],
                     s["best"][1] if s["best"] else None] + s["types"])
    rows.sort(key=lambda r: (-r[2], -r[1], r[0]))
    return rows


def expected_champions(champions):
    scores, ranks, decades = {}, {}, {}
    for c in champions:
        rank = int8(c["rank"])
        scores[(c["win"], c["lost"])] = scores.get((c["win"], c["lost"]), 0) + 1
        ranks[rank] = ranks.get(rank, 0) + 1
        d = decades.setdefault(c["year"] // 10 * 10, {"n": 0, "perfect": 0, "wins": 0, "ranks": {}})
        d["n"] += 1
        d["perfect"] += c["lost"] == 0
        d["wins"] += c["win"]
        d["ranks"][rank] = d["ranks"].get(rank, 0) + 1
    codes = sorted(ranks)
    return {
        "scores": sorted([[w, l, n] for (w, l), n in scores.items()], key=lambda r: (-r[0], r[1])),
        "ranks": [[code, ranks[code]] for code in codes],
        "decades": [[year, d["n"], d["perfect"], d["wins"] / d["n"]] + [d["ranks"].get(code, 0) for code in codes]
                    for year, d in sorted(decades.items())],
        "perfect": [[c["year"], c["month"], c["win"], int8(c["rank"])] for c in champions if c["lost"] == 0],
        "codes": codes,
    }


def close_rows(test, got, want, what):
    test.assertEqual(len(got), len(want), what)
    for g, w in zip(got, want):
        test.assertEqual(len(g[:len(w)]), len(w), what)
        for a, b in zip(g, w):
            if isinstance(b, float):
                test.assertAlmostEqual(a, b, places=9, msg="%s: %s against %s" % (what, g, w))
            else:
                test.assertEqual(a, b, "%s: %s against %s" % (what, g, w))


# ---------------------------------------------------------------- the hand-made game

def hand_made_slots():
    rng = random.Random(30)
    ws = []
    # 優勝回数: 18 distinct values, four tied at the 19th place (written in
    # falling ID order), one placed 23rd.
    ws += [quiet_wrestler(rng, 101 + k, yuushousuu=50 - k, heyaID=1 if k < 10 else 2) for k in range(18)]
    ws += [quiet_wrestler(rng, rid, yuushousuu=10, heyaID=2) for rid in (122, 121, 120, 119)]
    ws += [quiet_wrestler(rng, 123, yuushousuu=9, heyaID=2)]
    # Pairs the gate leaves out, with the most of everything: never counted.
    ws += [quiet_wrestler(rng, 201 + k, yuushousuu=99, kinbosisuu=99, winCount=900, lossCount=0,
                          exportGate1=1, exportGate2=1, heyaID=3) for k in range(2)]
    # 金星: two at 3, then 60 tied at 1: 48 listed, 12 more. Stable 5 never wins.
    ws += [quiet_wrestler(rng, 301 + k, kinbosisuu=1, heyaID=5) for k in range(60)]
    ws += [quiet_wrestler(rng, 361 + k, kinbosisuu=3, heyaID=5) for k in range(2)]
    # 勝率: the best ratio with 299 bouts is left out; 300 bouts are enough.
    ws += [quiet_wrestler(rng, 401, winCount=299, lossCount=0, heyaID=4),
           quiet_wrestler(rng, 402, winCount=300, lossCount=0, heyaID=4),
           quiet_wrestler(rng, 403, winCount=200, lossCount=100, heyaID=4),
           quiet_wrestler(rng, 404, winCount=150, lossCount=150, heyaID=4, taijuu=1073741824,
                          shukunshousuu=2, kantoushousuu=3, ginoushousuu=4)]
    champions = [{"year": 1958, "month": 1, "win": 15, "lost": 0, "rank": 0},
                 {"year": 1958, "month": 3, "win": 13, "lost": 2, "rank": 1},
                 {"year": 1961, "month": 5, "win": 14, "lost": 1, "rank": 0},
                 {"year": 1961, "month": 7, "win": 15, "lost": 0, "rank": 2},
                 {"year": 1975, "month": 1, "win": 13, "lost": 2, "rank": 0xFF}]
    early = [quiet_wrestler(rng, 500 + k, yuushousuu=k) for k in range(6)]
    # No wrestler who won: the champions' blocks are empty, the uncrowned are everyone.
    uncrowned = [quiet_wrestler(rng, 600 + k, kinbosisuu=k % 3, ginoushousuu=k % 2) for k in range(8)]
    return {
        0: {"retired": ws, "champion": champions},
        1: {"retired": early, "career": early[:4], "champion": champions},  # the career file ends first
        2: {"retired": ws[:5], "champion": []},                            # no champions
        3: {"retired": uncrowned, "champion": champions},
    }


class HandMadeGame(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="velkart-book-")
        cls.game = os.path.join(cls.work, "game")
        cls.slots = hand_made_slots()
        write_game(cls.game, cls.slots)
        cls.started = datetime.datetime.now()
        result = export("--game", cls.game, "--format", "xlsx", "--output", cls.work)
        assert result.returncode == 3, result.stderr  # slot 1 stops early
        cls.books = {slot: openpyxl.load_workbook(os.path.join(cls.work, "velkart736-%s.xlsx" % name))
                     for slot, name in ((0, "current"), (1, "save1"), (2, "save2"), (3, "save3"))}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_the_about_sheet_comes_first_and_open_with_properties(self):
        book = self.books[0]
        self.assertEqual(book.sheetnames, SHEETS)
        self.assertEqual(book.active.title, "このブックについて")
        self.assertTrue(book.properties.title)
        created = book.properties.created
        self.assertLess(abs((created - datetime.datetime.utcnow()).total_seconds()), 600, created)
        rows = rows_of(book["このブックについて"])
        facts = {row[0]: row[1] for row in rows if row and row[0] and row[1] is not None}
        self.assertEqual(facts["保存スロット"], "現在のゲーム")
        self.assertEqual(facts["ゲームのフォルダー"], self.game)
        self.assertRegex(facts["書き出した日時"], r"^\d{4}-\d\d-\d\d \d\d:\d\d$")
        when = datetime.datetime.strptime(facts["書き出した日時"], "%Y-%m-%d %H:%M")
        self.assertLess(abs((when - self.started).total_seconds()), 600)
        self.assertRegex(facts["バージョン"], r"^\d+\.\d+\.\d+")
        table = rows[[r[0] for r in rows].index("表"):]
        self.assertEqual(table[0][:4], ["表", "行数", "書き出しの対象外", "終わり方"])
        retired = len(passed_rows(self.slots[0]))
        self.assertEqual(table[1][:4], ["引退力士", retired, 2, "最後まで読みました"])
        self.assertEqual(table[2][:4], ["優勝力士", 5, 0, "最後まで読みました"])
        self.assertFalse(str(rows[0][0]).startswith("注意"))

    def test_a_slot_that_stopped_early_says_so_first(self):
        rows = rows_of(self.books[1]["このブックについて"])
        self.assertTrue(rows[0][0].startswith("注意"), rows[0])
        table = rows[[r[0] for r in rows].index("表"):]
        self.assertEqual(table[1][:3], ["引退力士", 4, 0])
        self.assertTrue(table[1][3].startswith("途中で止まりました: "), table[1][3])
        self.assertGreater(len(table[1][3]), len("途中で止まりました: "))

    def test_the_about_sheet_is_japanese_whatever_the_language(self):
        # Under LANG=C the console speaks English; the workbook still words
        # how slot 1 ended in Japanese, its file by name, with the record
        # and the rows written.
        out = os.path.join(self.work, "lang-c")
        os.mkdir(out)
        env = dict(os.environ, LC_ALL="C", LANG="C", LANGUAGE="")
        result = export("--game", self.game, "--slot", "save1", "--format", "xlsx", "--output", out, env=env)
        self.assertEqual(result.returncode, 3, result.stderr)
        self.assertIn("stopped early", result.stderr)
        rows = rows_of(openpyxl.load_workbook(os.path.join(out, "velkart736-save1.xlsx"))["このブックについて"])
        self.assertTrue(rows[0][0].startswith("注意: 引退力士の表は途中で止まりました"), rows[0])
        table = rows[[r[0] for r in rows].index("表"):]
        ending = table[1][3]
        self.assertEqual(ending, "途中で止まりました: r_kiroku.dat が retirerikisi.dat より先に終わっています"
                                 "（5 件目がありません）。それまでの 4 行を書き出しました。")
        for row in rows:
            for value in row:
                if isinstance(value, str) and value != self.game:
                    self.assertEqual(latin_outside_names(value), [], value)

    def test_decades_read_as_decades(self):
        sheet = self.books[0]["優勝の記録"]
        record = [row[0].value for row in sheet.iter_rows()]
        first = sheet.cell(record.index("年代別") + 3, 1)
        self.assertEqual(first.value, 1950)  # a number, for the charts
        self.assertEqual(first.number_format, '0"年代"')  # shown as 「1950年代」

    def test_each_bin_has_a_label_of_its_own_and_the_charts_show_it(self):
        book = self.books[0]
        rows = rows_of(book["分布"])
        for title in ("引退年齢", "勝率", "身長", "体重"):
            with self.subTest(histogram=title):
                _, header, bins, _ = block(rows, title, "以上")
                self.assertEqual(header[3], "区間")
                labels = [b[3] for b in bins]
                self.assertEqual(len(set(labels)), len(bins), labels)
                if title != "勝率":  # integers: the first and last value of each bin
                    self.assertEqual(labels[0], "%d〜%d" % (bins[0][0], bins[0][1] - 1) if bins[0][1] - bins[0][0] > 1
                                     else str(bins[0][0]))
        charts = [c for c in book["分布"]._charts if c.title and "の分布" in str(c.title.tx.rich.p[0].r[0].t)]
        self.assertEqual(len(charts), 4)
        for chart in charts:
            self.assertRegex(chart.series[0].cat.strRef.f, r"^'分布'!\$D\$\d+:\$D\$\d+$")

    def test_wins_and_losses_stand_beside_the_ratio(self):
        rows = rows_of(self.books[0]["引退力士"])
        header = rows[0]
        at = header.index("勝率")
        self.assertEqual(header[at + 1:at + 3], ["勝ち数", "負け数"])
        for w, row in zip(passed_rows(self.slots[0]), rows[1:]):
            self.assertEqual((row[0], row[at + 1], row[at + 2]), (w["rikisiID"], w["winCount"], w["lossCount"]))

    def test_rankings_cut_at_the_twentieth_place_and_fifty_rows(self):
        book = self.books[0]
        _, header, places, _, more = ranking_of(book, "優勝回数")
        self.assertEqual(header[:6], ["順位", "力士ID", "部屋ID", "番付", "型", "優勝回数"])
        self.assertEqual(places, [(k + 1, 101 + k) for k in range(18)] + [(19, rid) for rid in (119, 120, 121, 122)])
        self.assertEqual(more, 0)
        _, _, places, _, more = ranking_of(book, "金星")
        self.assertEqual(places, [(1, 361), (1, 362)] + [(3, 301 + k) for k in range(48)])
        self.assertEqual(more, 12)

    def test_the_ratio_ranking_needs_three_hundred_bouts(self):
        title, header, places, entries, _ = ranking_of(self.books[0], "勝率")
        self.assertEqual(title[:2], ["勝率", "規定: 300 番以上"])
        self.assertEqual(header[5:8], ["勝率", "勝ち数", "負け数"])
        self.assertEqual(places, [(1, 402), (2, 403), (3, 404)])
        self.assertEqual(entries[1][5:8], [200 / 300, 200, 100])

    def test_prizes_are_the_sum_of_the_three(self):
        _, header, places, entries, _ = ranking_of(self.books[0], "三賞")
        self.assertEqual(header[5:9], ["三賞", "殊勲賞", "敢闘賞", "技能賞"])
        self.assertEqual(places, [(1, 404)])
        self.assertEqual(entries[0][5:9], [9, 2, 3, 4])

    def test_an_empty_ranking_says_so(self):
        rows = rows_of(self.books[0]["歴代ランキング"])
        at = [r[0] for r in rows].index("在位数3")
        self.assertEqual(rows[at + 2][0], "該当する力士はいません。")

    def test_the_groups_follow_the_rankings_each_under_its_title(self):
        rows = rows_of(self.books[0]["歴代ランキング"])
        # Every block's title is the row above its 順位 header.
        blocks = [rows[i - 1][0] for i, row in enumerate(rows) if row and row[0] == "順位"]
        self.assertEqual(blocks, RANKINGS + [title for title, *_ in GROUP_BLOCKS])
        firsts = [rows[i][0] for i in range(len(rows)) if rows[i] and rows[i][0] in [g for g, _, _ in GROUPS]]
        self.assertEqual(firsts, [g for g, _, _ in GROUPS])
        for group, note, blocks in GROUPS:
            at = [r[0] for r in rows].index(group)
            self.assertEqual(rows[at][:2], [group, note])
            self.assertEqual(rows[at + 1][0], blocks[0][0])
            self.assertTrue(self.books[0]["歴代ランキング"].cell(at + 1, 1).font.b)

    def test_the_groups_rank_as_their_rules_say(self):
        check_groups(self, self.books[0], passed_rows(self.slots[0]))
        # The hand-made game's champions hold its rows' most 優勝: the
        # shortest is the one of the smallest height, the lowest ID on a tie.
        champions = [w for w in passed_rows(self.slots[0]) if w["yuushousuu"] > 0]
        shortest = min(champions, key=lambda w: (w["sinchou"], w["rikisiID"]))
        self.assertEqual(ranking_of(self.books[0], "優勝力士の身長（低い順）")[2][0], (1, shortest["rikisiID"]))

    def test_with_no_champion_each_block_of_champions_says_so(self):
        book = self.books[3]
        rows = rows_of(book["歴代ランキング"])
        titles = [r[0] for r in rows]
        for title, *_ in GROUP_BLOCKS:
            with self.subTest(ranking=title):
                at = titles.index(title)
                self.assertEqual(rows[at + 1][0], "順位")
                if title.startswith("優勝力士"):
                    self.assertEqual(rows[at + 2][0], "優勝した力士がいないので、該当する力士はいません。")
        check_groups(self, book, passed_rows(self.slots[3]))
        # No one won: 無冠の金星 is 金星 itself.
        self.assertEqual(ranking_of(book, "無冠の金星")[2], ranking_of(book, "金星")[2])
        self.assertGreater(len(ranking_of(book, "無冠の金星")[2]), 0)

    def test_stables_and_the_one_without_a_champion(self):
        rows = rows_of(self.books[0]["部屋別"])
        self.assertEqual(rows[0][:9], ["部屋ID", "人数", "優勝回数", "優勝した力士", "金星", "三賞", "平均勝率",
                                       "平均引退年齢", "最多優勝力士"])
        self.assertEqual(rows[0][9:14], STANCE_NAMES)
        close_rows(self, [r[:14] for r in rows[1:]], expected_stables(passed_rows(self.slots[0])), "部屋別")
        never = next(r for r in rows[1:] if r[0] == 5)
        self.assertEqual(never[2], 0)
        self.assertIsNone(never[8])
        self.assertEqual([type(c).__name__ for c in self.books[0]["部屋別"]._charts], ["BarChart"])

    def test_champions_records(self):
        self.check_champions(self.books[0], self.slots[0]["champion"])

    def check_champions(self, book, champions):
        want = expected_champions(champions)
        rows = rows_of(book["優勝の記録"])
        _, header, scores, _ = block(rows, "成績別", "勝ち数")
        self.assertEqual(header[:3], ["勝ち数", "負け数", "回数"])
        close_rows(self, scores, want["scores"], "成績別")
        _, _, ranks, _ = block(rows, "番付別", "番付")
        close_rows(self, ranks, want["ranks"], "番付別")
        _, header, decades, _ = block(rows, "年代別", "年代")
        self.assertEqual(header[:4 + len(want["codes"])],
                         ["年代", "場所数", "全勝優勝", "平均勝ち数"] + ["番付%d" % c for c in want["codes"]])
        close_rows(self, decades, want["decades"], "年代別")
        _, header, perfect, _ = block(rows, "全勝優勝", "年")
        self.assertEqual(header[:4], ["年", "月", "勝ち数", "番付"])
        close_rows(self, perfect, want["perfect"], "全勝優勝")

    def test_a_slot_without_champions_has_text_instead_of_charts(self):
        book = self.books[2]
        rows = rows_of(book["優勝の記録"])
        self.assertIn("記録はありません", [r[0] for r in rows])
        self.assertEqual(book["優勝の記録"]._charts, [])
        self.assertNotIn("LineChart", [type(c).__name__ for c in book["グラフ"]._charts])
        self.assertTrue(any(isinstance(v, str) and "グラフはありません" in v for r in rows_of(book["グラフ"]) for v in r))

    def test_one_absurd_weight_leaves_the_charts_on_the_bulk(self):
        book = self.books[0]
        rows = rows_of(book["分布"])
        _, header, bins, after = block(rows, "体重", "以上")
        self.assertEqual(header[:3], ["以上", "未満", "人数"])
        self.assertLess(bins[-1][1], 1000)
        self.assertEqual(sum(b[2] for b in bins), len(passed_rows(self.slots[0])) - 1)
        self.assertEqual(after[0], "グラフの範囲外: 小さい側 0 人、大きい側 1 人")
        scatter = next(c for c in book["グラフ"]._charts if type(c).__name__ == "ScatterChart")
        self.assertLess(scatter.y_axis.scaling.max, 1000)
        self.assertTrue(any(isinstance(v, str) and "範囲外" in v and "1" in v for r in rows_of(book["グラフ"]) for v in r))

    def test_means_per_stance(self):
        rows = rows_of(self.books[0]["分布"])
        at = [r[0] for r in rows].index("型ごとの平均")
        self.assertEqual(rows[at + 1][:4], ["型", "人数", "平均勝率", "平均優勝回数"])
        wrestlers = passed_rows(self.slots[0])
        for k, name in enumerate(STANCE_NAMES):
            group = [w for w in wrestlers if stance_index(w["tokui"]) == k]
            row = rows[at + 2 + k]
            self.assertEqual(row[:2], [name, len(group)])
            if group:
                self.assertAlmostEqual(row[3], sum(w["yuushousuu"] for w in group) / len(group))


# ---------------------------------------------------------------- names for the codes

# The players' names for the hand-made game's codes: its champions' 番付
# 0 and 1, its stables 1, 2 and 4, some of them written as formulas, which
# must stay text.
NAMES = {("rank", 0): "横綱", ("rank", 1): "=1+1", ("stable", 1): "宮城野", ("stable", 2): "@SUM(A1)",
         ("stable", 4): '=HYPERLINK("http://x","y")'}
NAMES_FILE = "".join("%s %d = %s\n" % ("番付" if kind == "rank" else "部屋", code, name)
                     for (kind, code), name in NAMES.items()) + "a line that is no name\n"


def shown(kind, code):
    """A code as every sheet of the book shows it: "横綱（0）" where named, else the number."""
    name = NAMES.get((kind, code))
    return code if name is None else "%s（%d）" % (name, code)


class NamedCodes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="velkart-book-names-")
        cls.game = os.path.join(cls.work, "game")
        cls.slots = hand_made_slots()
        write_game(cls.game, {0: cls.slots[0]})
        cls.names = os.path.join(cls.work, "names.txt")
        with open(cls.names, "w", encoding="utf-8") as f:
            f.write(NAMES_FILE)
        result = export("--game", cls.game, "--format", "xlsx", "--names", cls.names, "--output", cls.work)
        assert result.returncode == 0, result.stderr
        cls.book = openpyxl.load_workbook(os.path.join(cls.work, "velkart736-current.xlsx"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def cells_below(self, sheet, title, heading):
        """The cells of the block titled `title` whose header starts with `heading`, up to its first row that is
        empty or a note (a text alone): (its header's values, its rows of cells)."""
        rows = list(self.book[sheet].iter_rows())
        for i, row in enumerate(rows[:-1]):
            if row[0].value == title and rows[i + 1][0].value == heading:
                entries = []
                for below in rows[i + 2:]:
                    if below[0].value is None or len(below) < 2 or below[1].value is None:
                        break
                    entries.append(below)
                return [cell.value for cell in rows[i + 1]], entries
        raise AssertionError("no block %s" % title)

    def assert_code_cell(self, cell, kind, code):
        """A code's cell: a string where it has a name, whatever the name holds, else the number."""
        self.assertEqual((cell.value, cell.data_type), (shown(kind, code), "n" if shown(kind, code) == code else "s"))

    def test_the_about_sheet_names_the_file_and_what_came_of_it(self):
        facts = {row[0]: row[1] for row in rows_of(self.book["このブックについて"]) if row and row[0]}
        self.assertEqual(facts["名前のファイル"], self.names + "（番付と部屋の名前 5 件。読めない 1 行は飛ばしました）")

    def test_rankings_and_stables_show_the_names_as_strings(self):
        wrestlers = {w["rikisiID"]: w for w in passed_rows(self.slots[0])}
        _, entries = self.cells_below("歴代ランキング", "優勝回数", "順位")
        self.assertEqual({row[2].value for row in entries}, {"宮城野（1）", "@SUM(A1)（2）"})
        for row in entries:
            w = wrestlers[row[1].value]
            self.assert_code_cell(row[2], "stable", int8(w["heyaID"]))
            self.assert_code_cell(row[3], "rank", int8(w["rank"]))
        stables = [row[0] for row in self.book["部屋別"].iter_rows(min_row=2) if row[0].value is not None]
        self.assertEqual([cell.value for cell in stables], [shown("stable", row[0]) for row in
                                                             expected_stables(passed_rows(self.slots[0]))])
        for cell in stables:
            self.assertEqual(cell.data_type, "n" if isinstance(cell.value, int) else "s")
        # The chart of the stables takes them as text.
        self.assertIsNotNone(self.book["部屋別"]._charts[0].series[0].cat.strRef)

    def test_the_champions_records_show_the_names_of_their_ranks(self):
        want = expected_champions(self.slots[0]["champion"])
        _, ranks = self.cells_below("優勝の記録", "番付別", "番付")
        self.assertEqual(len(ranks), len(want["ranks"]))
        for row, (code, _) in zip(ranks, want["ranks"]):
            self.assert_code_cell(row[0], "rank", code)
        header, _ = self.cells_below("優勝の記録", "年代別", "年代")
        self.assertEqual(header[4:4 + len(want["codes"])],
                         [shown("rank", c) if shown("rank", c) != c else "番付%d" % c for c in want["codes"]])
        _, perfect = self.cells_below("優勝の記録", "全勝優勝", "年")
        self.assertEqual(len(perfect), len(want["perfect"]))
        for row, expected in zip(perfect, want["perfect"]):
            self.assert_code_cell(row[3], "rank", expected[3])

    def test_no_name_becomes_a_formula_and_the_tables_keep_their_numbers(self):
        for sheet in ("このブックについて", "歴代ランキング", "部屋別", "優勝の記録"):
            formulas = [cell.coordinate for row in self.book[sheet].iter_rows() for cell in row if cell.data_type == "f"]
            self.assertEqual(formulas, [], sheet)
        for sheet, title in (("引退力士", "部屋ID"), ("引退力士", "番付"), ("優勝力士", "番付")):
            with self.subTest(sheet=sheet, column=title):
                rows = list(self.book[sheet].iter_rows())
                at = [cell.value for cell in rows[0]].index(title)
                self.assertEqual({type(row[at].value) for row in rows[1:]}, {int})


# ---------------------------------------------------------------- a random game

class RandomGame(unittest.TestCase):
    def test_rankings_stables_and_champions_match_an_independent_count(self):
        rng = random.Random(736)
        wrestlers = []
        for rid in rng.sample(range(1, 100000), 2500):
            w = make_game.plausible_wrestler(rng, rid)
            # Narrow ranges, so that ties at the cut are common.
            w.update({"yuushousuu": rng.choice([0] * 8 + [1, 2, 3]), "kinbosisuu": rng.randrange(0, 4),
                      "zaiisuu3": rng.randrange(0, 3), "winCount": rng.randrange(0, 400),
                      "lossCount": rng.randrange(0, 400), "heyaID": rng.randrange(0, 256)})
            wrestlers.append(w)
        champions = [make_game.plausible_champion(rng, 1950 + i // 6, 1 + 2 * (i % 6)) for i in range(400)]
        work = tempfile.mkdtemp(prefix="velkart-book-random-")
        try:
            game = os.path.join(work, "game")
            write_game(game, {0: {"retired": wrestlers, "champion": champions}})
            result = export("--game", game, "--slot", "current", "--format", "xlsx", "--output", work)
            self.assertEqual(result.returncode, 0, result.stderr)
            book = openpyxl.load_workbook(os.path.join(work, "velkart736-current.xlsx"))
        finally:
            shutil.rmtree(work, ignore_errors=True)
        passed = passed_rows({"retired": wrestlers})
        for title, (value, qualifies) in RANKING_RULES.items():
            with self.subTest(ranking=title):
                _, _, places, entries, more = ranking_of(book, title)
                want, want_more = expected_ranking(passed, value, qualifies)
                self.assertEqual(places, want)
                self.assertEqual(more, want_more)
                by_id = {w["rikisiID"]: w for w in passed}
                for entry in entries:
                    self.assertEqual(entry[5], value(by_id[entry[1]]))
        check_groups(self, book, passed)
        close_rows(self, [r[:14] for r in rows_of(book["部屋別"])[1:]], expected_stables(passed), "部屋別")
        HandMadeGame.check_champions(self, book, champions)


if __name__ == "__main__":
    COMMAND = sys.argv.pop(1)
    unittest.main()
