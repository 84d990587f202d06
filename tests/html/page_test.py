#!/usr/bin/python3
"""The pages `velkart736-export --format html` writes, opened in headless
Chromium and worked as a player would, through Selenium (Debian's chromium,
chromium-driver and python3-selenium, hence /usr/bin/python3): the first
page's cells against the CSV that tools/make_game.py works out, sorting,
filtering, paging, the console and the requests the page makes, a game
folder whose name is markup, the page with script off, and the views of
a wrestler, a stable and a comparison behind the page's hash routes,
against the CSV and the workbook's column titles (openpyxl), 歴代最強's
top block as its weights move, against tests/common/strongest.py; the
groups of rankings after 歴代ランキング's own and a stable's best by each
ranking, against a count of the CSV here, and the roles the header gives
the script, whose own source names no column.

    page_test.py VELKART736_EXPORT
"""
import decimal
import json
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from urllib.parse import quote

import openpyxl

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from browser import PHONE_WIDTH, browser, close  # noqa: E402
from checkout import ROOT  # noqa: E402
sys.path.insert(0, os.path.join(ROOT, "tools"))
import make_game  # noqa: E402  the record writer, for 歴代最強's own game
from game import SLOTS, make_game as generated_game  # noqa: E402
import strongest  # noqa: E402  歴代最強 worked out by the tests
from rankings import expected_ranking  # noqa: E402
from tables import STANCE_NAMES, expected_table  # noqa: E402
COMMAND = ""
TABLES = {"Rdata": "retired", "Ydata": "champions"}
# The game's order of the stances, which the page's lists and sorting follow.
STANCE_ORDER = ["突き押し", "右四つ", "左四つ", "外四つ", "もろ差し"]
# A game folder whose name is markup: it must show as text and run nothing.
HOSTILE_NAME = "<img src=x onerror=\"window.__x=1\">&\"'"
# Enough rows for a few pages of each table.
WRESTLERS, CHAMPIONS = 450, 260
# The first words of the views' routes.
WRESTLER, STABLE, COMPARE = "力士", "部屋", "比較"
# The honours a wrestler's view lists, by CSV name.
HONOURS = ["yuushousuu", "kinbosisuu", "shukunshousuu", "kantoushousuu", "ginoushousuu"]
# A wrestler's 37 attributes, the abilities his view places him by: the columns from sinchou to the last.
FIRST_ABILITY = "sinchou"
# The records book's rankings, in the order of their blocks (ranking-1 ...), as the rules say them:
# (title, the value by CSV name, whom it takes, lowest first). 勝ち数 and 負け数 (katisuu, makesuu) are
# the workbook's, not the CSV's; 三賞 is the sum of the three prizes.
PRIZES = ("shukunshousuu", "kantoushousuu", "ginoushousuu")


def count_value(*names):
    return lambda w: sum(int(w[name]) for name in names)


def positive(value):
    return lambda w: value(w) > 0


def ratio_rule(w):
    return ((int(w["katisuu"]) + int(w["makesuu"]) + 2**31) % 2**32 - 2**31 >= 300 and
            math.isfinite(ratio_key(w["winritu"])))


def crowned(w):
    return int(w["yuushousuu"]) > 0


RANKINGS = [
    ("優勝回数", count_value("yuushousuu"), positive(count_value("yuushousuu")), False),
    ("通算勝ち数", count_value("katisuu"), positive(count_value("katisuu")), False),
    ("勝率", lambda w: ratio_key(w["winritu"]), ratio_rule, False),
    ("金星", count_value("kinbosisuu"), positive(count_value("kinbosisuu")), False),
    ("三賞", count_value(*PRIZES), positive(count_value(*PRIZES)), False),
    ("在位数3", count_value("zaiisuu3"), positive(count_value("zaiisuu3")), False),
    ("在位数4", count_value("zaiisuu4"), positive(count_value("zaiisuu4")), False),
    ("在位数5", count_value("zaiisuu5"), positive(count_value("zaiisuu5")), False),
    ("無冠の三賞", count_value(*PRIZES), lambda w: not crowned(w) and count_value(*PRIZES)(w) > 0, False),
    ("無冠の金星", count_value("kinbosisuu"), lambda w: not crowned(w) and int(w["kinbosisuu"]) > 0, False),
    ("無冠の通算勝ち数", count_value("katisuu"), lambda w: not crowned(w) and int(w["katisuu"]) > 0, False),
    ("優勝力士の身長（高い順）", count_value("sinchou"), crowned, False),
    ("優勝力士の身長（低い順）", count_value("sinchou"), crowned, True),
    ("優勝力士の体重（重い順）", count_value("taijuu"), crowned, False),
    ("優勝力士の体重（軽い順）", count_value("taijuu"), crowned, True),
    ("優勝力士の引退年齢（若い順）", count_value("retireage"), crowned, True),
    ("優勝力士の引退年齢（高い順）", count_value("retireage"), crowned, False),
]
# The groups after 歴代ランキング's own blocks: each one's title, its first block's number and its blocks.
GROUPS = [("無冠の記録", 9, 3), ("優勝力士の体格", 12, 4), ("優勝力士の引退年齢", 16, 2)]


def shown(header, row):
    """A CSV row as the page shows it: a stance by its Japanese name."""
    return [STANCE_NAMES.get(text, text) if name == "type" else text for name, text in zip(header, row)]


def ratio_key(text):
    """A 勝率 cell's order: NaN last whichever way, as the page sorts."""
    value = {"+INF": math.inf, "-INF": -math.inf}.get(text)
    return value if value is not None else float(text) if "NAN" not in text else math.nan


def short_ratio(text):
    """勝率 as a career line writes it: ".806", "1.000"; "—" for none."""
    value = ratio_key(text)
    if not math.isfinite(value):
        return "—"
    # Three decimals of the value, a half away from zero, as the browser rounds.
    written = str(decimal.Decimal(value).quantize(decimal.Decimal("0.001"), rounding=decimal.ROUND_HALF_UP))
    return written[1:] if written.startswith("0.") else "-" + written[2:] if written.startswith("-0.") else written


def names_for(csv):
    """A names file's names for the first slot (kind, code, name, by what each is for): the 番付 code and 部屋ID of
    the leader of 優勝回数, and a stable and a rank code of another wrestler named as markup, which must show as
    text and run nothing: an element with a handler, and the end of a script block."""
    header, rows = csv
    row = lambda r: dict(zip(header, r))
    leader = min(map(row, rows), key=lambda r: (-int(r["yuushousuu"]), int(r["rikisiID"])))
    other = next(r for r in map(row, rows) if r["heyaID"] != leader["heyaID"] and r["rank"] != leader["rank"])
    return {"rank": ("番付", leader["rank"], "関脇"), "stable": ("部屋", leader["heyaID"], "宮城野"),
            "markup stable": ("部屋", other["heyaID"], "<img src=x onerror=__x=1>"),
            "markup rank": ("番付", other["rank"], "</script><svg onload=__y=1>")}


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="velkart-html-")
        cls.game = os.path.join(cls.work, HOSTILE_NAME)
        generated_game(cls.game, "--wrestlers", str(WRESTLERS), "--champions", str(CHAMPIONS))
        cls.output = os.path.join(cls.work, "pages")
        # In English: the page speaks Japanese whatever the user's language.
        result = subprocess.run([COMMAND, "--game", cls.game, "--format", "html", "--output", cls.output],
                                capture_output=True, text=True, timeout=300,
                                env=dict(os.environ, LC_ALL="C", LANG="C", LANGUAGE=""))
        # Some slots of the game stop early on purpose: exit code 3.
        assert result.returncode == 3, result.stderr
        # The workbook of the first slot, whose column titles the views take.
        books = os.path.join(cls.work, "books")
        result = subprocess.run([COMMAND, "--game", cls.game, "--slot", "current", "--format", "xlsx", "--output",
                                 books], capture_output=True, text=True, timeout=300)
        assert result.returncode == 0, result.stderr
        cls.workbook = openpyxl.load_workbook(os.path.join(books, "velkart736-current.xlsx"), read_only=True)
        cls.names = names_for(expected_table(cls.game, 0, "Rdata"))
        names_file = os.path.join(cls.work, "names.txt")
        with open(names_file, "w", encoding="utf-8") as f:
            f.write("".join("%s %s = %s\n" % (kind, code, name) for kind, code, name in cls.names.values()))
        cls.named_output = os.path.join(cls.work, "named")
        result = subprocess.run([COMMAND, "--game", cls.game, "--slot", "current", "--format", "html", "--names",
                                 names_file, "--output", cls.named_output], capture_output=True, text=True, timeout=300)
        assert result.returncode == 0, result.stderr
        cls.driver = browser()

    @classmethod
    def tearDownClass(cls):
        cls.workbook.close()
        close(cls.driver)
        shutil.rmtree(cls.work, ignore_errors=True)

    def url(self, slot):
        return "file://" + os.path.join(self.output, "velkart736-%s.html" % SLOTS[slot])

    def expected(self, slot, table):
        return expected_table(self.game, slot, table)

    def open(self, slot, driver=None):
        driver = driver or self.driver
        driver.get_log("browser")  # what an earlier page left
        driver.get_log("performance")
        driver.get(self.url(slot))
        return driver

    def cells(self, table_id, driver=None):
        """The body rows of a table as texts, read in one call, in the CSV's columns: the page
        names each column's CSV name first in its header's title, and has columns of its own."""
        names, rows = (driver or self.driver).execute_script(
            "const table = document.getElementById(arguments[0]);"
            "return [Array.from(table.tHead.rows[0].cells, th => th.title.split(':')[0]),"
            " Array.from(table.tBodies[0].rows, r => Array.from(r.cells, c => c.textContent))];", table_id)
        header = self.expected(0, "Rdata" if table_id == "retired" else "Ydata")[0]
        self.assertLessEqual(set(header), set(names))
        return [[row[names.index(name)] for name in header] for row in rows]

    def page_column(self, table_id, name):
        """Where the column of CSV name `name` stands on the page, which has columns of its own."""
        names = self.driver.execute_script(
            "return Array.from(document.getElementById(arguments[0]).tHead.rows[0].cells,"
            " th => th.title.split(':')[0]);", table_id)
        return names.index(name)

    def count_text(self, table_id):
        return self.driver.find_element(By.ID, table_id + "-count").text

    def header_button(self, table_id, title):
        for th in self.driver.find_elements(By.CSS_SELECTOR, "#%s thead th" % table_id):
            if th.text.strip() == title:
                return th, th.find_element(By.TAG_NAME, "button")
        self.fail("no header " + title)

    def test_first_and_second_page_hold_the_csv_rows(self):
        for slot in range(6):
            self.open(slot)
            for table, table_id in TABLES.items():
                with self.subTest(slot=slot, table=table):
                    header, rows = self.expected(slot, table)
                    self.assertEqual(self.cells(table_id), [shown(header, row) for row in rows[:100]])
                    if len(rows) > 100:
                        self.driver.find_element(By.CSS_SELECTOR, "#%s-section [data-page=next]" % table_id).click()
                        self.assertEqual(self.cells(table_id), [shown(header, row) for row in rows[100:200]])

    def test_a_click_on_win_ratio_sorts_and_aria_sort_says_which_way(self):
        self.open(0)
        header, rows = self.expected(0, "Rdata")
        column = header.index("winritu")
        th, button = self.header_button("retired", "勝率")
        self.assertIsNone(th.get_attribute("aria-sort"))
        for direction in ("descending", "ascending"):
            button.click()
            self.assertEqual(th.get_attribute("aria-sort"), direction)
            order = sorted((r for r in rows), key=lambda r: ratio_key(r[column]), reverse=direction == "descending")
            numbers = [r for r in order if not math.isnan(ratio_key(r[column]))]
            expected = (numbers + [r for r in rows if math.isnan(ratio_key(r[column]))])[:100]
            self.assertEqual([row[column] for row in self.cells("retired")], [r[column] for r in expected])
        # Enter on the focused header sorts as a click does.
        button.send_keys(Keys.ENTER)
        self.assertEqual(th.get_attribute("aria-sort"), "descending")

    def test_filtering_stance_leaves_exactly_the_matching_rows(self):
        self.open(0)
        header, rows = self.expected(0, "Rdata")
        matching = [row for row in rows if row[header.index("type")] == "migiyotu"]
        self.assertGreater(len(matching), 0)
        self.driver.find_element(By.CSS_SELECTOR, "#retired-section details.filters summary").click()
        Select(self.driver.find_element(By.ID, "retired-filter-%d" % self.page_column("retired", "type"))
               ).select_by_value("右四つ")
        self.assertIn("該当 %s 行" % format(len(matching), ","), self.count_text("retired"))
        self.assertEqual(self.cells("retired"), [shown(header, row) for row in matching[:100]])

    def test_stances_are_listed_and_sorted_in_the_games_order(self):
        self.open(0)
        header, rows = self.expected(0, "Rdata")
        column = header.index("type")
        self.driver.find_element(By.CSS_SELECTOR, "#retired-section details.filters summary").click()
        select = Select(self.driver.find_element(By.ID, "retired-filter-%d" % self.page_column("retired", "type")))
        listed = [option.get_attribute("value") for option in select.options][1:]
        self.assertEqual(listed, [name for name in STANCE_ORDER if name in {STANCE_NAMES[r[column]] for r in rows}])
        th, button = self.header_button("retired", "型")
        button.click()
        self.assertEqual(th.get_attribute("aria-sort"), "ascending")
        order = sorted(rows, key=lambda r: STANCE_ORDER.index(STANCE_NAMES[r[column]]))  # stable: then as written
        self.assertEqual(self.cells("retired"), [shown(header, row) for row in order[:100]])
        button.click()
        order = sorted(rows, key=lambda r: -STANCE_ORDER.index(STANCE_NAMES[r[column]]))
        self.assertEqual(self.cells("retired"), [shown(header, row) for row in order[:100]])

    def test_the_about_section_words_each_end_in_japanese_with_the_file_by_name(self):
        # Run under LANG=C (setUpClass): slot 3's identifiers disagree part
        # way, slot 5's career file ends first.
        cases = {3: "途中で止まりました: %d 件目で retirerikisi.dat と r_kiroku.dat の力士IDが食い違っています。",
                 5: "途中で止まりました: r_kiroku.dat が retirerikisi.dat より先に終わっています（%d 件目がありません）。"}
        for slot, start in cases.items():
            with self.subTest(slot=slot):
                self.open(slot)
                row = self.driver.find_element(By.CSS_SELECTOR, "#about table.about tbody tr")
                cells = [c.text for c in row.find_elements(By.CSS_SELECTOR, "th, td")]
                self.assertEqual(cells[0], "引退力士")
                found = re.fullmatch(r"途中で止まりました: .*?(\d+) 件目.*それまでの (\d+) 行を書き出しました。", cells[3])
                self.assertIsNotNone(found, cells[3])
                self.assertEqual(cells[3].split("それまで")[0], start % int(found.group(1)))
                self.assertEqual(int(found.group(2)), len(self.expected(slot, "Rdata")[1]))
                self.assertEqual(cells[1], found.group(2))
                about = self.driver.find_element(By.ID, "about").text.replace(self.game, "")
                for name in ("retirerikisi.dat", "r_kiroku.dat", "rekidai_yuushourikisi.dat", "力士ID", "Velkart736"):
                    about = about.replace(name, "")
                self.assertEqual(re.findall(r"[A-Za-z]", about), [], about)

    def test_a_range_and_the_id_search_narrow_the_rows(self):
        self.open(0)
        header, rows = self.expected(0, "Rdata")
        age = header.index("retireage")
        self.driver.find_element(By.CSS_SELECTOR, "#retired-section details.filters summary").click()
        at = self.page_column("retired", "retireage")
        self.driver.find_element(By.ID, "retired-min-%d" % at).send_keys("30")
        self.driver.find_element(By.ID, "retired-max-%d" % at).send_keys("32")
        within = [row for row in rows if 30 <= int(row[age]) <= 32]
        WebDriverWait(self.driver, 5).until(
            lambda d: "該当 %s 行" % format(len(within), ",") in self.count_text("retired"))
        wanted = rows[-1][0]
        self.driver.find_element(By.ID, "retired-search").send_keys(wanted)
        found = [row for row in within if wanted in row[0]]
        WebDriverWait(self.driver, 5).until(
            lambda d: "該当 %s 行" % format(len(found), ",") in self.count_text("retired"))
        self.assertEqual(self.cells("retired"), [shown(header, row) for row in found[:100]])

    def search_for(self, typed):
        """The 力士IDs the 引退力士 table shows once `typed` is in its search box, the count line, and the numbers
        of whole and partial matches the box says."""
        self.open(0)
        self.driver.find_element(By.ID, "retired-search").send_keys(typed)
        status = WebDriverWait(self.driver, 5).until(
            lambda d: d.find_element(By.ID, "retired-search-status").text)
        said = re.search(r"一致する ID が (\d+) 件.*含む ID が (\d+) 件", status)
        self.assertIsNotNone(said, status)
        return [row[0] for row in self.cells("retired")], self.count_text("retired"), \
            (int(said.group(1)), int(said.group(2)))

    def test_the_id_search_reads_full_width_input_takes_several_ids_and_puts_whole_ids_first(self):
        header, rows = self.expected(0, "Rdata")
        ids = [row[0] for row in rows]
        wide = lambda text: "".join(chr(ord(c) + 0xfee0) if c.isdigit() else c for c in text)
        one, other, last = ids[5], ids[20], ids[-1]
        # A part of several IDs, none of them `last`, which comes after them all in the table.
        part = ids[0][:3]
        partial = [i for i in ids if part in i and i != last]
        self.assertTrue(len(one) >= 3 and len(partial) >= 3 and part not in last, (one, part, last))
        cases = [(wide(one), [one], (1, 0)),
                 ("%s, %s" % (one, other), [one, other], (2, 0)),
                 # In the table's order, whatever the order typed; an IME's space and commas.
                 ("%s\u3000%s" % (wide(other), one), [one, other], (2, 0)),
                 ("%s，%s、" % (other, wide(one)), [one, other], (2, 0)),
                 # The whole ID first, then those that hold the part, each in the table's order.
                 ("%s %s" % (part, last), [last] + partial, (1, len(partial)))]
        for typed, want, said in cases:
            with self.subTest(typed=typed):
                shown_ids, count, matched = self.search_for(typed)
                self.assertEqual(shown_ids, want[:100])
                self.assertIn("該当 %s 行" % format(len(want), ","), count)
                self.assertEqual(matched, said)

    def test_the_id_columns_stay_in_sight_while_a_table_scrolls_sideways(self):
        # 引退力士's boxes and 力士ID; 優勝力士's 年 and 月, its box narrowed, as the game's table fits any screen.
        tables = [("retired", ["id"], None), ("champions", ["year", "month"], 150)]
        for width in (1280, PHONE_WIDTH):
            driver = browser(phone=width == PHONE_WIDTH)
            try:
                if width != PHONE_WIDTH:
                    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                           {"width": width, "height": 900, "deviceScaleFactor": 1, "mobile": False})
                self.open(0, driver)
                for table_id, roles, narrow in tables:
                    with self.subTest(width=width, table=table_id):
                        scrolled, box, cells = driver.execute_script(
                            "const [id, roles, narrow] = arguments, table = document.getElementById(id),"
                            " box = table.parentElement;"
                            "if (narrow) box.style.width = narrow + 'px';"
                            "box.scrollIntoView(); box.scrollLeft = 1e6;"
                            "const places = Array.from(table.tHead.rows[0].cells).flatMap((th, at) =>"
                            " roles.includes(th.dataset.role) || th.classList.contains('select') ? [at] : []);"
                            "const r = box.getBoundingClientRect(), left = r.left + box.clientLeft,"
                            " top = r.top + box.clientTop;"
                            "return [box.scrollLeft, [left, top, left + box.clientWidth, top + box.clientHeight],"
                            " Array.from(table.rows, (tr, row) => places.map(at => {"
                            "  const c = tr.cells[at].getBoundingClientRect(),"
                            "   hit = document.elementFromPoint((c.left + c.right) / 2, (c.top + c.bottom) / 2);"
                            "  return [c.left, c.top, c.right, c.bottom, row < 2 && tr.cells[at].contains(hit),"
                            "   getComputedStyle(tr.cells[at]).backgroundColor];"
                            " }))];", table_id, roles, narrow)
                        self.assertGreater(scrolled, 0)
                        self.assertEqual(len(cells[0]), 2 if table_id == "retired" else len(roles))
                        for row, places in enumerate(cells):
                            for left, top, right, bottom, seen, background in places:
                                self.assertGreaterEqual(left, box[0] - 0.5, row)
                                self.assertLessEqual(right, box[2] + 0.5, row)
                                if row < 2:  # the header and the first row: in the box, and not covered
                                    self.assertTrue(box[1] - 0.5 <= top and bottom <= box[3] + 0.5, row)
                                    self.assertTrue(seen, row)
                                # A background of its own, so that the cells passing under it do not show through.
                                self.assertNotEqual(background, "rgba(0, 0, 0, 0)", row)
            finally:
                close(driver)

    def test_paging_reaches_the_last_row(self):
        self.open(0)
        for table, table_id in TABLES.items():
            with self.subTest(table=table):
                header, rows = self.expected(0, table)
                self.assertGreater(len(rows), 200)
                self.driver.find_element(By.CSS_SELECTOR, "#%s-section [data-page=last]" % table_id).click()
                cells = self.cells(table_id)
                self.assertEqual(cells[-1], shown(header, rows[-1]))
                self.assertEqual(len(cells), (len(rows) - 1) % 100 + 1)
                self.assertTrue(self.driver.find_element(
                    By.CSS_SELECTOR, "#%s-section [data-page=next]" % table_id).get_attribute("disabled"))

    def test_no_console_error_and_no_request_outside_the_file(self):
        for slot in range(6):
            with self.subTest(slot=slot):
                driver = self.open(slot)
                driver.find_element(By.CSS_SELECTOR, "#retired-section [data-page=last]").click()
                # Each view, drawn from what the page holds.
                wrestler, stable = driver.execute_script(
                    "return Array.from(document.querySelectorAll('#retired tbody tr:first-child a'), a => a.text);")
                for route in ("%s/%s" % (WRESTLER, wrestler), "%s/%s" % (STABLE, stable),
                              "%s/%s,%s" % (COMPARE, wrestler, int(wrestler) + 1)):
                    driver.execute_script("location.hash = arguments[0]", route)
                    self.view(route and {WRESTLER: "wrestler", STABLE: "stable", COMPARE: "compare"}[route[:2]],
                              driver)
                errors = [entry for entry in driver.get_log("browser") if entry["level"] in ("SEVERE", "WARNING")]
                self.assertEqual(errors, [])
                requested = set()
                for entry in driver.get_log("performance"):
                    message = json.loads(entry["message"])["message"]
                    if message["method"] == "Network.requestWillBeSent":
                        requested.add(message["params"]["request"]["url"])
                self.assertEqual(requested, {self.url(slot)})
                self.assertEqual(driver.execute_script("return performance.getEntriesByType('resource').length"), 0)

    def test_a_game_folder_named_as_markup_shows_as_text_and_runs_nothing(self):
        self.open(0)
        self.assertEqual(self.driver.find_element(By.ID, "game-folder").text, self.game)
        self.assertIsNone(self.driver.execute_script("return window.__x"))
        self.assertEqual(self.driver.find_elements(By.TAG_NAME, "img"), [])

    def test_a_table_that_stopped_early_is_said_first(self):
        self.open(3)  # its retired wrestlers' identifiers disagree part way
        about = self.driver.find_element(By.ID, "about")
        first = about.find_elements(By.CSS_SELECTOR, "h2 ~ *")[0]
        self.assertTrue(first.text.startswith("注意"), first.text)
        self.open(0)
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#about .warning"), [])

    def test_a_slot_with_no_champions_gets_a_line_instead_of_charts(self):
        self.open(4)  # its champion file is empty
        part = self.driver.find_element(By.ID, "champion-records")
        self.assertEqual(part.find_elements(By.TAG_NAME, "svg"), [])
        self.assertTrue(part.find_elements(By.CSS_SELECTOR, "p.empty"))
        self.assertTrue(self.driver.find_elements(By.CSS_SELECTOR, "#distributions svg"))

    def test_without_script_the_first_page_is_plain_html(self):
        driver = browser(script=False)
        try:
            driver.get(self.url(0))
            for table, table_id in TABLES.items():
                header, rows = self.expected(0, table)
                self.assertEqual(self.cells(table_id, driver), [shown(header, row) for row in rows[:100]])
                self.assertIn("全 %d 行" % len(rows), driver.find_element(By.ID, table_id + "-count").text)
                self.assertEqual(driver.find_elements(By.CSS_SELECTOR, "#%s th button" % table_id), [])
            for part in ("about", "rankings", "stables", "champion-records", "distributions"):
                self.assertTrue(driver.find_elements(By.CSS_SELECTOR, "#%s table tbody tr" % part), part)
            # The 優勝回数 ranking leads with the most championships of any wrestler.
            header, rows = self.expected(0, "Rdata")
            most = max(int(row[header.index("yuushousuu")]) for row in rows)
            first = driver.find_element(By.CSS_SELECTOR, "#rankings table tbody tr").find_elements(By.TAG_NAME, "td")
            self.assertEqual((first[0].text, first[-1].text), ("1", str(most)))
            # 歴代最強 says it needs the script, which computes it.
            self.assertTrue(driver.find_element(By.CSS_SELECTOR, "#strongest .strongest-noscript").is_displayed())
            self.assertEqual(driver.find_elements(By.CSS_SELECTOR, "#strongest input, #strongest table"), [])
        finally:
            close(driver)

    # ------------------------------------------------------------ views

    def titles(self):
        """The workbook's title of each 引退力士 column, by CSV name, from its 列の説明 sheet."""
        rows = self.workbook["列の説明"].iter_rows(min_row=2, values_only=True)
        return {row[3]: row[2] for row in rows if row[0] == "引退力士"}

    def workbook_row(self, wrestler):
        """A wrestler's row of the workbook's 引退力士 sheet, by CSV name (勝ち数, 負け数 are the workbook's)."""
        sheet = self.workbook["引退力士"]
        names = {title: name for name, title in self.titles().items()}
        header = [names[title] for title in next(sheet.iter_rows(min_row=1, max_row=1, values_only=True))]
        for row in sheet.iter_rows(min_row=2, values_only=True):
            if str(row[0]) == wrestler:
                return dict(zip(header, row))
        self.fail("no row of " + wrestler)

    def csv_rows(self, slot=0):
        """The retired wrestlers' CSV rows, each by CSV name."""
        header, rows = self.expected(slot, "Rdata")
        return [dict(zip(header, shown(header, row))) for row in rows]

    def view(self, kind, driver=None):
        """The view of `kind` once it shows."""
        driver = driver or self.driver
        return WebDriverWait(driver, 5).until(
            lambda d: (d.find_elements(By.CSS_SELECTOR, "[data-view=%s]" % kind) or [None])[0])

    def page_shows(self, driver=None):
        """True when the page shows as it does without a route: no view, the tables laid out."""
        return (driver or self.driver).execute_script(
            "return !document.querySelector('[data-view]') &&"
            " document.getElementById('retired').getBoundingClientRect().height > 0")

    def open_route(self, route, slot=0, driver=None):
        """The page loaded afresh with `route` as its hash, as a link opened from outside does."""
        driver = driver or self.driver
        driver.get("about:blank")
        driver.get(self.url(slot) + route)
        return driver

    def pairs(self, view):
        """The <dt> and <dd> texts of a view's list of values."""
        return [tuple(pair) for pair in self.driver.execute_script(
            "return Array.from(arguments[0].querySelectorAll('dl.values dt'),"
            " dt => [dt.textContent, dt.nextElementSibling.textContent]);", view)]

    def ranking_block(self, title):
        return self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#rankings h3'))"
            ".find(h => h.firstChild.textContent.trim() === arguments[0]).parentElement;", title)

    def test_a_click_on_the_first_id_of_the_championships_ranking_opens_his_view(self):
        self.open(0)
        rows = self.csv_rows()
        leader = min(rows, key=lambda row: (-int(row["yuushousuu"]), int(row["rikisiID"])))
        block = self.ranking_block("優勝回数")
        link = block.find_element(By.CSS_SELECTOR, "tbody tr td:nth-child(2) a")
        self.assertEqual(link.text, leader["rikisiID"])
        link.click()
        view = self.view("wrestler")
        self.assertIn(leader["rikisiID"], view.find_element(By.TAG_NAME, "h2").text)

        # Every value of his row, titled as the workbook titles its columns.
        titles, booked = self.titles(), self.workbook_row(leader["rikisiID"])
        expected = [(titles[name], leader[name] if name in leader else str(booked[name])) for name in booked]
        self.assertEqual(self.pairs(view), expected)
        wins, losses = booked["katisuu"], booked["makesuu"]
        self.assertEqual("%.6f" % (wins / (wins + losses)), leader["winritu"])
        self.assertEqual(view.find_element(By.CSS_SELECTOR, ".career").text,
                         "通算 %d勝%d敗（勝率 %s）" % (wins, losses, short_ratio(leader["winritu"])))
        self.assertEqual([li.text for li in view.find_elements(By.CSS_SELECTOR, ".honours li")],
                         ["%s %s" % (titles[name], leader[name]) for name in HONOURS if leader[name] != "0"])
        place = view.find_element(By.CSS_SELECTOR, ".places a[href='#%s']" % block.get_attribute("id"))
        self.assertEqual(place.text, "優勝回数 1位")

        # Two abilities: his value, his percentile (those equal counted half) and his 型's mean.
        for name in ("sinchou", "sutamina"):
            with self.subTest(ability=name):
                values = [int(row[name]) for row in rows]
                mine = int(leader[name])
                kin = [int(row[name]) for row in rows if row["type"] == leader["type"]]
                cells = [td.text for td in view.find_elements(By.CSS_SELECTOR, "tr[data-name=%s] td" % name)]
                below, equal = sum(v < mine for v in values), sum(v == mine for v in values)
                self.assertEqual(cells[:3], [str(mine), str(round(100 * (below + equal / 2) / len(values))),
                                             "%.1f" % (sum(kin) / len(kin))])

        # His stable, and the comparison with its wrestler of most 優勝 (the next when that is he).
        self.assertTrue(view.find_elements(By.CSS_SELECTOR, "a[href='#%s/%s']" % (STABLE, leader["heyaID"])))
        mates = sorted((row for row in rows if row["heyaID"] == leader["heyaID"]),
                       key=lambda row: (-int(row["yuushousuu"]), int(row["rikisiID"])))
        partner = [row for row in mates if row is not leader][0] if mates[0] is leader else mates[0]
        self.assertEqual(view.find_element(By.CSS_SELECTOR, "[data-compare-best]").get_attribute("href").split("#")[1],
                         quote("%s/%s,%s" % (COMPARE, leader["rikisiID"], partner["rikisiID"]), safe="/,"))

    def test_back_returns_to_the_ranking_and_forward_to_the_view(self):
        self.open(0)
        block = self.ranking_block("優勝回数")
        link = block.find_element(By.CSS_SELECTOR, "tbody tr td:nth-child(2) a")
        wrestler = link.text
        # The ranking at the top of the window, as a reader scrolled to it.
        before = self.driver.execute_script(
            "scrollTo(0, arguments[0].getBoundingClientRect().top + scrollY - 20); return scrollY;", block)
        self.assertGreater(before, 0)
        link.click()
        self.view("wrestler")
        self.driver.back()
        WebDriverWait(self.driver, 5).until(lambda d: self.page_shows())
        after, top, height = self.driver.execute_script(
            "return [scrollY, arguments[0].getBoundingClientRect().top, innerHeight];", block)
        self.assertAlmostEqual(after, before, delta=1)
        self.assertTrue(0 <= top < height, (top, height))
        self.driver.forward()
        self.assertIn(wrestler, self.view("wrestler").find_element(By.TAG_NAME, "h2").text)

    def test_a_link_opened_directly_shows_its_view(self):
        rows = self.csv_rows()
        wrestler = rows[len(rows) // 2]
        stables = sorted({row["heyaID"] for row in rows})
        biggest = max(stables, key=lambda heya: sum(row["heyaID"] == heya for row in rows))
        for route, kind in [("#%s/%s" % (WRESTLER, wrestler["rikisiID"]), "wrestler"),
                            ("#%s/%s" % (quote(WRESTLER), wrestler["rikisiID"]), "wrestler"),
                            ("#%s/%s" % (STABLE, biggest), "stable"),
                            ("#%s/%s" % (quote(STABLE), biggest), "stable"),
                            ("#%s/%s,%s" % (quote(COMPARE), rows[0]["rikisiID"], rows[1]["rikisiID"]), "compare")]:
            with self.subTest(route=route):
                self.open_route(route)
                view = self.view(kind)
                if kind == "wrestler":
                    self.assertIn((self.titles()["rikisiID"], wrestler["rikisiID"]), self.pairs(view))
                elif kind == "stable":
                    self.assertIn(biggest, view.find_element(By.TAG_NAME, "h2").text)
                else:
                    self.assertEqual([th.text for th in view.find_elements(By.CSS_SELECTOR, "thead th")],
                                     [rows[0]["rikisiID"], rows[1]["rikisiID"]])

    def test_a_stable_lists_every_wrestler_of_it_in_the_csv(self):
        rows = self.csv_rows()
        # The stables of the first and last rows, and the one of most wrestlers.
        biggest = max({row["heyaID"] for row in rows}, key=lambda heya: sum(row["heyaID"] == heya for row in rows))
        for heya in sorted({rows[0]["heyaID"], rows[-1]["heyaID"], biggest}, key=int):
            with self.subTest(stable=heya):
                members = sorted(row["rikisiID"] for row in rows if row["heyaID"] == heya)
                self.open_route("#%s/%s" % (STABLE, heya))
                view = self.view("stable")
                self.assertIn(("人数", str(len(members))), self.pairs(view))
                self.assertIn("該当 %d 行" % len(members), self.driver.find_element(By.ID, "roster-count").text)
                listed = []
                while True:
                    listed += [a.text for a in view.find_elements(By.CSS_SELECTOR, "#roster tbody td:first-child a")]
                    following = view.find_element(By.CSS_SELECTOR, "#roster-section [data-page=next]")
                    if following.get_attribute("disabled"):
                        break
                    following.click()
                self.assertEqual(sorted(listed), members)
                # Its 型 mix counts the same wrestlers.
                mix = [tuple(pair) for pair in self.driver.execute_script(
                    "return Array.from(arguments[0].querySelectorAll('.type-mix rect'),"
                    " r => [r.dataset.type, Number(r.dataset.count)]);", view)]
                self.assertEqual(mix, [(title, sum(row["type"] == title for row in rows if row["heyaID"] == heya))
                                       for title in STANCE_NAMES.values()])

    def test_ticked_rows_open_a_comparison_that_marks_each_highest_value(self):
        self.open(0)
        rows = self.csv_rows()
        chosen = rows[:3]
        boxes = self.driver.find_elements(By.CSS_SELECTOR, "#retired tbody td.select input")
        for box in boxes[:3]:
            box.click()
        self.driver.find_element(By.CSS_SELECTOR, "#retired-section [data-compare]").click()
        view = self.view("compare")
        self.assertEqual([th.text for th in view.find_elements(By.CSS_SELECTOR, "thead th")],
                         [row["rikisiID"] for row in chosen])
        marked_any = False
        for name in ("retireage", "winritu", "yuushousuu", "kinbosisuu", "ginoushousuu", "sinchou", "taijuu",
                     "sutamina", "hidarisukuinage", "rank", "rikisiID"):
            with self.subTest(column=name):
                cells = view.find_elements(By.CSS_SELECTOR, "tr[data-name=%s] td" % name)
                self.assertEqual([td.find_element(By.CLASS_NAME, "value").text for td in cells],
                                 [row[name] for row in chosen])
                keys = [ratio_key(row[name]) for row in chosen]
                numbers = [key for key in keys if not math.isnan(key)]
                highest = max(numbers, default=None)
                codes = name in ("rank", "rikisiID")
                wanted = [] if codes or len(set(numbers)) < 2 else [i for i, key in enumerate(keys) if key == highest]
                self.assertEqual([i for i, td in enumerate(cells) if "best" in td.get_attribute("class").split()],
                                 wanted)
                for i in wanted:
                    self.assertIn("（最高）", cells[i].get_attribute("textContent"))
                marked_any = marked_any or bool(wanted)
        self.assertTrue(marked_any)

    def test_an_unknown_id_says_so_with_a_way_back(self):
        for route, kind, shown_id in [("#%s/99999999" % WRESTLER, "wrestler", "99999999"),
                                      ("#%s/126" % quote(STABLE), "stable", "126"),
                                      ("#%s/abc" % WRESTLER, "wrestler", "abc"),
                                      ("#%s/99999999,88888888" % COMPARE, "compare", "88888888")]:
            with self.subTest(route=route):
                self.open_route(route)
                view = self.view(kind)
                line = view.find_element(By.CSS_SELECTOR, ".unknown").text
                self.assertIn(shown_id, line)
                self.assertIn("ありません", line)
                self.assertEqual(view.find_elements(By.CSS_SELECTOR, "dl, table"), [])
                view.find_element(By.CSS_SELECTOR, "[data-back]").click()
                WebDriverWait(self.driver, 5).until(lambda d: self.page_shows())

    # ------------------------------------------------------------ names

    def named_url(self, route=""):
        return "file://" + os.path.join(self.named_output, "velkart736-current.html") + route

    def shown_codes(self):
        """Each named code's text as the page must show it: {("rank" or "stable", code): "関脇（3）"}."""
        kinds = {"番付": "rank", "部屋": "stable"}
        return {(kinds[kind], code): "%s（%s）" % (name, code) for kind, code, name in self.names.values()}

    def test_names_show_beside_the_codes_in_the_book_the_tables_and_the_views(self):
        codes = self.shown_codes()
        as_shown = lambda kind, code: codes.get((kind, code), code)
        _, stable, stable_name = self.names["stable"]
        _, rank, rank_name = self.names["rank"]
        self.driver.get(self.named_url())
        # The about section names the file and what it gave.
        self.assertEqual(self.driver.find_element(By.ID, "names-file").text,
                         os.path.join(self.work, "names.txt") + "（番付と部屋の名前 4 件）")
        # The book: the 優勝回数 leader's row, and every 部屋ID and 番付 of every ranking.
        first = [td.text for td in self.ranking_block("優勝回数").find_elements(By.CSS_SELECTOR, "tbody tr td")]
        self.assertEqual(first[2:4], ["%s（%s）" % (stable_name, stable), "%s（%s）" % (rank_name, rank)])
        by_id = {row["rikisiID"]: row for row in self.csv_rows()}
        ranked = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#rankings tbody tr'), tr => tr.cells.length > 4 ?"
            " [tr.cells[1].textContent, tr.cells[2].textContent, tr.cells[3].textContent] : null).filter(Boolean);")
        self.assertGreater(len(ranked), 0)
        for wrestler, stable_text, rank_text in ranked:
            row = by_id[wrestler]
            self.assertEqual((stable_text, rank_text), (as_shown("stable", row["heyaID"]), as_shown("rank", row["rank"])))
        # 部屋別 and its chart's numbers, linked as every 部屋ID is.
        stables = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#stables-table tbody tr td:first-child a,"
            " #stables figure table.numbers tbody th a'), a => [a.getAttribute('href'), a.textContent]);")
        self.assertIn(["#%s/%s" % (STABLE, stable), "%s（%s）" % (stable_name, stable)], stables)
        for href, text in stables:
            self.assertEqual(text, as_shown("stable", href.split("/")[1]))
        # The tables as the script draws them, their first page too, and the 番付 filter's list.
        for table, table_id in TABLES.items():
            with self.subTest(table=table):
                header, rows = self.expected(0, table)
                named = [[as_shown("rank", text) if name == "rank" else
                          as_shown("stable", text) if name == "heyaID" else shown_text
                          for name, text, shown_text in zip(header, row, shown(header, row))] for row in rows[:100]]
                self.assertEqual(self.cells(table_id), named)
        select = Select(self.driver.find_element(By.ID, "retired-filter-%d" % self.page_column("retired", "rank")))
        option = next(o for o in select.options if o.get_attribute("value") == rank)
        label = option.get_attribute("textContent")  # the filters are folded away
        self.assertTrue(label.startswith("%s（%s）（" % (rank_name, rank)), label)
        # A wrestler's view: his 番付 and 部屋ID in his values, and the link to his stable.
        leader = min(self.csv_rows(), key=lambda row: (-int(row["yuushousuu"]), int(row["rikisiID"])))
        self.driver.get("about:blank")
        self.driver.get(self.named_url("#%s/%s" % (WRESTLER, leader["rikisiID"])))
        view = self.view("wrestler")
        titles = self.titles()
        pairs = dict(self.pairs(view))
        self.assertEqual((pairs[titles["rank"]], pairs[titles["heyaID"]]),
                         ("%s（%s）" % (rank_name, rank), "%s（%s）" % (stable_name, stable)))
        self.assertEqual(view.find_element(By.CSS_SELECTOR, ".view-links a[href='#%s/%s']" % (STABLE, stable)).text,
                         "%s（%s）" % (stable_name, stable))
        # His stable's view, titled with its name.
        self.driver.get("about:blank")
        self.driver.get(self.named_url("#%s/%s" % (STABLE, stable)))
        self.assertIn("%s（%s）" % (stable_name, stable), self.view("stable").find_element(By.TAG_NAME, "h2").text)

    def test_names_written_as_markup_show_as_text_and_run_nothing(self):
        self.open(0)
        policy = self.driver.find_element(By.CSS_SELECTOR, "meta[http-equiv=Content-Security-Policy]")
        unnamed_policy = policy.get_attribute("content")
        self.driver.get_log("browser")
        self.driver.get(self.named_url())
        _, stable, stable_name = self.names["markup stable"]
        _, rank, rank_name = self.names["markup rank"]
        # The policy is the page's own, the one script allowed by its hash, whatever the names hold.
        self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, "meta[http-equiv=Content-Security-Policy]")
                         .get_attribute("content"), unnamed_policy)
        texts = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('td, th, a, option'), e => e.textContent);")
        self.assertIn("%s（%s）" % (stable_name, stable), texts)
        self.assertTrue(any(text.startswith("%s（%s）" % (rank_name, rank)) for text in texts))
        # The retired wrestlers' table in full, as the script shows it.
        self.assertIn("%s（%s）" % (stable_name, stable),
                      self.driver.execute_script("return document.getElementById('retired').textContent"))
        self.assertIsNone(self.driver.execute_script("return window.__x"))
        self.assertIsNone(self.driver.execute_script("return window.__y"))
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "img, [onerror], [onload]"), [])
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "script:not([type])")), 1)
        errors = [entry for entry in self.driver.get_log("browser") if entry["level"] in ("SEVERE", "WARNING")]
        self.assertEqual(errors, [])

    def test_every_id_on_the_page_links_to_its_view(self):
        self.open(0)
        rows = self.csv_rows()

        def links(selector, column):
            """Each row's cell `column` (from 0) under `selector`: its text and its link's href as written."""
            return self.driver.execute_script(
                "return Array.from(document.querySelectorAll(arguments[0]), tr => tr.cells[arguments[1]])"
                ".filter(td => td && td.textContent !== '')"
                ".map(td => [td.textContent, (td.querySelector('a') || {getAttribute: () => null}).getAttribute('href')]);",
                selector, column)

        def check(found, route):
            self.assertGreater(len(found), 0)
            for text, href in found:
                self.assertEqual(href, "#%s/%s" % (route, text))

        # The first page as the document holds it, the second as the script draws it.
        for first in (0, 100):
            with self.subTest(first_row=first):
                wrestlers = links("#retired tbody tr", self.page_column("retired", "rikisiID"))
                self.assertEqual([text for text, _ in wrestlers], [row["rikisiID"] for row in rows[first:first + 100]])
                check(wrestlers, WRESTLER)
                check(links("#retired tbody tr", self.page_column("retired", "heyaID")), STABLE)
            self.driver.find_element(By.CSS_SELECTOR, "#retired-section [data-page=next]").click()
        # The records book: the rankings' 力士ID and 部屋ID, 部屋別's 部屋ID and 最多優勝力士.
        check(links("#rankings tbody tr", 1), WRESTLER)
        check(links("#rankings tbody tr", 2), STABLE)
        check(links("#stables-table tbody tr", 0), STABLE)
        check(links("#stables-table tbody tr", 8), WRESTLER)

    def booked_rows(self):
        """The retired wrestlers' CSV rows by CSV name, with the workbook's 勝ち数 and 負け数 beside."""
        sheet = self.workbook["引退力士"]
        names = {title: name for name, title in self.titles().items()}
        header = [names[title] for title in next(sheet.iter_rows(min_row=1, max_row=1, values_only=True))]
        counts = {}
        for row in sheet.iter_rows(min_row=2, values_only=True):
            values = dict(zip(header, row))
            counts[str(values["rikisiID"])] = (values["katisuu"], values["makesuu"])
        rows = self.csv_rows()
        for row in rows:
            row["katisuu"], row["makesuu"] = (str(n) for n in counts[row["rikisiID"]])
        return rows

    def test_the_groups_of_rankings_rank_as_a_count_of_the_csv(self):
        self.open(0)
        rows = self.booked_rows()
        for group, first, count in GROUPS:
            with self.subTest(group=group):
                titles = self.driver.execute_script(
                    "const heading = Array.from(document.querySelectorAll('#rankings section.ranking-group > h3'))"
                    ".find(h => h.firstChild.textContent.trim() === arguments[0]);"
                    "return heading && Array.from(heading.parentElement.querySelectorAll('.ranking-block'),"
                    " block => [block.id, block.querySelector('h4').textContent]);", group)
                self.assertEqual(titles, [["ranking-%d" % n, RANKINGS[n - 1][0]] for n in range(first, first + count)])
        by_id = {row["rikisiID"]: row for row in rows}
        for number, (title, value, takes, lowest) in enumerate(RANKINGS[8:], 9):
            with self.subTest(ranking=title):
                cells = self.driver.execute_script(
                    "return Array.from(document.querySelectorAll('#ranking-' + arguments[0] + ' tbody tr'),"
                    " tr => Array.from(tr.cells, td => [td.textContent,"
                    " td.querySelector('a') ? td.querySelector('a').getAttribute('href') : null]));", number)
                more = 0
                if cells and len(cells[-1]) == 1:
                    more = int(re.fullmatch(r"ほか (\d+) 人が同順位", cells.pop()[0][0]).group(1))
                want, want_more = expected_ranking(rows, value, takes, lowest)
                self.assertGreater(len(want), 0)
                self.assertEqual([(int(c[0][0]), int(c[1][0]), int(c[5][0])) for c in cells], want)
                self.assertEqual(more, want_more)
                for c in cells:
                    w = by_id[c[1][0]]
                    self.assertEqual([c[2][0], c[3][0], c[4][0]], [w["heyaID"], w["rank"], w["type"]])
                    self.assertEqual(c[1][1], "#%s/%s" % (WRESTLER, w["rikisiID"]))
                    self.assertEqual(c[2][1], "#%s/%s" % (STABLE, w["heyaID"]))
        # The shortest champion's view names his place there, a link to the block.
        shortest = expected_ranking(rows, *RANKINGS[12][1:])[0][0]
        self.open_route("#%s/%d" % (WRESTLER, shortest[1]))
        place = self.view("wrestler").find_element(By.CSS_SELECTOR, ".places a[href='#ranking-13']")
        self.assertEqual(place.text, "%s %d位" % (RANKINGS[12][0], shortest[0]))

    def test_a_stable_shows_its_best_by_each_ranking_of_the_book(self):
        rows = self.booked_rows()
        stables = sorted({row["heyaID"] for row in rows}, key=int)
        biggest = max(stables, key=lambda heya: sum(row["heyaID"] == heya for row in rows))
        for heya in (biggest, stables[0]):
            with self.subTest(stable=heya):
                self.open_route("#%s/%s" % (STABLE, heya))
                view = self.view("stable")
                got = self.driver.execute_script(
                    "return Array.from(arguments[0].querySelectorAll('.stable-best tbody tr'),"
                    " tr => [tr.dataset.block, ...Array.from(tr.cells, c => c.textContent)]);", view)
                roster = [row for row in rows if row["heyaID"] == heya]
                want = []
                for number, (title, value, takes, lowest) in enumerate(RANKINGS, 1):
                    best, _ = expected_ranking(roster, value, takes, lowest)
                    cells = [str(best[0][1]), "%.6f" % best[0][2] if title == "勝率" else str(best[0][2])] \
                        if best else ["該当なし"]
                    want.append(["ranking-%d" % number, title] + cells)
                self.assertEqual(got, want)

    def test_the_header_gives_each_column_its_role_and_the_scripts_name_none(self):
        self.open(0)
        roles = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#retired thead th[data-name]'),"
            " th => [th.dataset.name, th.dataset.role || '', th.dataset.ability !== undefined]);")
        names = [name for name, _, _ in roles]
        self.assertEqual(names, [name for name in self.titles() if name])
        for name, role, _ in roles:
            self.assertNotEqual(role, "", name)
        abilities = names[names.index(FIRST_ABILITY):]
        self.assertEqual(len(abilities), 37)
        self.assertEqual([name for name, _, ability in roles if ability], abilities)
        self.assertEqual({role for _, role, ability in roles if ability}, {"height", "weight", "ability"})
        # The views' abilities are those columns, in the table's order.
        self.open_route("#%s/%s" % (WRESTLER, self.csv_rows()[0]["rikisiID"]))
        self.view("wrestler")
        self.assertEqual(self.driver.execute_script(
            "return Array.from(document.querySelectorAll('.abilities tbody tr'), tr => tr.dataset.name);"), abilities)
        # The scripts pick columns by those roles, never by a column's name
        # (but for the champions' names, which are words a script uses for itself).
        generic = set(self.expected(0, "Ydata")[0]) | {"rank", "type"}
        for script in ("report.js", "views.js"):
            with open(os.path.join(ROOT, "html", script), encoding="utf-8") as f:
                source = f.read()
            for name in names:
                if name not in generic:
                    self.assertIsNone(re.search(r"\b%s\b" % name, source), "%s names %s" % (script, name))

    def test_the_views_open_at_a_phone_width(self):
        driver = browser(phone=True)
        try:
            rows = self.csv_rows()
            for route, kind in [("#%s/%s" % (WRESTLER, rows[0]["rikisiID"]), "wrestler"),
                                ("#%s/%s" % (STABLE, rows[0]["heyaID"]), "stable"),
                                ("#%s/%s,%s,%s" % (COMPARE, rows[0]["rikisiID"], rows[1]["rikisiID"],
                                                   rows[2]["rikisiID"]), "compare")]:
                with self.subTest(route=route):
                    self.open_route(route, driver=driver)
                    view = self.view(kind, driver)
                    self.assertTrue(view.is_displayed())
                    # The view fits the screen: its tables scroll in their own boxes, not the page.
                    self.assertLessEqual(driver.execute_script("return document.documentElement.scrollWidth"),
                                         PHONE_WIDTH)
            errors = [entry for entry in driver.get_log("browser") if entry["level"] in ("SEVERE", "WARNING")]
            self.assertEqual(errors, [])
        finally:
            close(driver)


class StrongestTest(unittest.TestCase):
    """歴代最強 on a game of its own, whose 力士IDs come in no order, so that
    the order of IDs among equal scores is not the order of the rows."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="velkart-html-strongest-")
        game = os.path.join(cls.work, "game")
        rng = random.Random(734)
        wrestlers = []
        for rid in rng.sample(range(1, 100000), 600):
            w = make_game.plausible_wrestler(rng, rid)
            # Narrow ranges, so that equal scores are common.
            w.update({"exportGate1": 2, "yuushousuu": rng.choice([0] * 8 + [1, 2]), "kinbosisuu": rng.randrange(0, 3),
                      "winCount": rng.choice([0, 100, 200, 300]), "lossCount": rng.choice([0, 100, 200])})
            wrestlers.append(w)
        os.makedirs(os.path.join(game, "tool"))
        make_game.write_slot(game, 0, {"retired": wrestlers, "career": wrestlers, "champion": [], "retired_cut": 0,
                                       "career_cut": 0, "champion_cut": 0}, rng)
        result = subprocess.run([COMMAND, "--game", game, "--slot", "current", "--format", "html", "--output",
                                 cls.work], capture_output=True, text=True, timeout=300)
        assert result.returncode == 0, result.stderr
        cls.driver = browser()

    @classmethod
    def tearDownClass(cls):
        close(cls.driver)
        shutil.rmtree(cls.work, ignore_errors=True)

    def strongest_rows(self):
        """The retired wrestlers as the page holds them, each by the workbook's column titles."""
        titles, rows = self.driver.execute_script(
            "const table = document.getElementById('retired');"
            "return [Array.from(table.tHead.rows[0].cells).filter(th => th.dataset.name).map(th => th.textContent),"
            " JSON.parse(document.getElementById('retired-data').textContent)];")
        return [dict(zip(titles, row)) for row in rows]

    def strongest_shown(self):
        """The top block's rows: each cell's text, and for the two IDs their links."""
        return self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#strongest-table tbody tr'), tr => Array.from(tr.cells,"
            " td => td.querySelector('a') ? [td.textContent, td.querySelector('a').getAttribute('href')]"
            " : td.textContent));")

    @staticmethod
    def strongest_expected(rows, weights):
        """The top block worked out here: place, 力士ID and 部屋ID with their links, 番付, 型, the score."""
        def score_text(score):
            # Three decimals of the value itself, a half up, as the browser rounds.
            return str(decimal.Decimal(score).quantize(decimal.Decimal("0.001"), rounding=decimal.ROUND_HALF_UP))
        return [[str(place), [str(rows[i]["力士ID"]), "#%s/%s" % (WRESTLER, rows[i]["力士ID"])],
                 [str(rows[i]["部屋ID"]), "#%s/%s" % (STABLE, rows[i]["部屋ID"])], str(rows[i]["番付"]), rows[i]["型"],
                 score_text(score)] for place, i, score in strongest.top(rows, weights)]

    def test_moving_a_strongest_weight_reorders_the_top_as_worked_out_here(self):
        driver = self.driver
        driver.get("file://" + os.path.join(self.work, "velkart736-current.html"))
        rows = self.strongest_rows()
        sliders = driver.find_elements(By.CSS_SELECTOR, "#strongest input[type=range]")
        self.assertEqual([driver.find_element(By.CSS_SELECTOR, "label[for='%s']" % s.get_attribute("id")).text
                          for s in sliders], [m[0] for m in strongest.MEASURES])
        self.assertEqual([s.get_attribute("value") for s in sliders], [str(w) for w in strongest.DEFAULT_WEIGHTS])
        self.assertEqual(self.strongest_shown(), self.strongest_expected(rows, strongest.DEFAULT_WEIGHTS))
        # 優勝回数 down to nothing, 勝率 and 金星 up, by the keys a player presses on a slider.
        weights = list(strongest.DEFAULT_WEIGHTS)
        for measure, presses, key in ((0, 5, Keys.ARROW_LEFT), (2, 8, Keys.ARROW_RIGHT), (3, 5, Keys.ARROW_RIGHT)):
            for _ in range(presses):
                sliders[measure].send_keys(key)
            weights[measure] += presses if key == Keys.ARROW_RIGHT else -presses
            self.assertEqual(driver.find_element(By.ID, sliders[measure].get_attribute("id") + "-value").text,
                             str(weights[measure]))
            self.assertEqual(self.strongest_shown(), self.strongest_expected(rows, weights), weights)
        self.assertNotEqual([row[1] for row in self.strongest_expected(rows, weights)],
                            [row[1] for row in self.strongest_expected(rows, strongest.DEFAULT_WEIGHTS)],
                            "the new weights leave the order as it was, so they test nothing")
        # 金星 alone: its few values tie most of the block, which goes by 力士ID.
        for measure, slider in enumerate(sliders):
            driver.execute_script("arguments[0].value = arguments[1]; arguments[0].dispatchEvent(new Event('input'));",
                                  slider, "1" if measure == 3 else "0")
        alone = [1 if measure == 3 else 0 for measure in range(len(sliders))]
        expected = self.strongest_expected(rows, alone)
        self.assertGreater(len(expected) - len({row[5] for row in expected}), 10, "few ties: the order of 力士ID untested")
        self.assertEqual(self.strongest_shown(), expected)
        driver.find_element(By.CSS_SELECTOR, "#strongest [data-reset]").click()
        self.assertEqual(self.strongest_shown(), self.strongest_expected(rows, strongest.DEFAULT_WEIGHTS))
        errors = [entry for entry in driver.get_log("browser") if entry["level"] in ("SEVERE", "WARNING")]
        self.assertEqual(errors, [])


if __name__ == "__main__":
    COMMAND = sys.argv.pop(1)
    unittest.main()
