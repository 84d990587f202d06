#!/usr/bin/python3
"""The pages `velkart736-export --format html` writes, opened in headless
Chromium and worked as a player would, through Selenium (Debian's chromium,
chromium-driver and python3-selenium, hence /usr/bin/python3): the first
page's cells against the CSV that tools/make_game.py works out, sorting,
filtering, paging, the console and the requests the page makes, a game
folder whose name is markup, and the page with script off.

    page_test.py VELKART736_EXPORT
"""
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "common"))
from game import make_game  # noqa: E402
COMMAND = ""
SLOTS = ["current", "save1", "save2", "save3", "save4", "save5"]
TABLES = {"Rdata": "retired", "Ydata": "champions"}
STANCE_NAMES = {"tukiosi": "突き押し", "migiyotu": "右四つ", "hidariyotu": "左四つ", "sotoyotu": "外四つ",
                "morozasi": "もろ差し"}
# A game folder whose name is markup: it must show as text and run nothing.
HOSTILE_NAME = "<img src=x onerror=\"window.__x=1\">&\"'"
# Enough rows for a few pages of each table.
WRESTLERS, CHAMPIONS = 450, 260


def read_csv(path):
    with open(path, "rb") as f:
        lines = f.read().decode("ascii").split("\r\n")
    return lines[0].split(","), [line.split(",") for line in lines[1:-1]]


def shown(header, row):
    """A CSV row as the page shows it: a stance by its Japanese name."""
    return [STANCE_NAMES.get(text, text) if name == "type" else text for name, text in zip(header, row)]


def ratio_key(text):
    """A 勝率 cell's order: NaN last whichever way, as the page sorts."""
    value = {"+INF": math.inf, "-INF": -math.inf}.get(text)
    return value if value is not None else float(text) if "NAN" not in text else math.nan


def browser(script=True):
    """Headless Chromium with a fresh profile, nothing of its own on the network, its console and requests logged."""
    profile = tempfile.mkdtemp(prefix="velkart-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + profile, "--window-size=1400,1000"):
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    if not script:
        options.add_experimental_option("prefs", {"profile.managed_default_content_settings.javascript": 2})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.profile_folder = profile
    return driver


def close(driver):
    driver.quit()
    shutil.rmtree(driver.profile_folder, ignore_errors=True)


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="velkart-html-")
        cls.game = os.path.join(cls.work, HOSTILE_NAME)
        make_game(cls.game, "--wrestlers", str(WRESTLERS), "--champions", str(CHAMPIONS))
        cls.output = os.path.join(cls.work, "pages")
        result = subprocess.run([COMMAND, "--game", cls.game, "--format", "html", "--output", cls.output],
                                capture_output=True, text=True, timeout=300)
        # Some slots of the game stop early on purpose: exit code 3.
        assert result.returncode == 3, result.stderr
        cls.driver = browser()

    @classmethod
    def tearDownClass(cls):
        close(cls.driver)
        shutil.rmtree(cls.work, ignore_errors=True)

    def url(self, slot):
        return "file://" + os.path.join(self.output, "velkart736-%s.html" % SLOTS[slot])

    def expected(self, slot, table):
        return read_csv(os.path.join(self.game, "expected", "slot%d" % slot, table + ".csv"))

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
        finally:
            close(driver)


if __name__ == "__main__":
    COMMAND = sys.argv.pop(1)
    unittest.main()
