#!/usr/bin/env python3
"""End-to-end tests of the Linux build: the real window under an X server,
driven with xdotool as a person would (focus, press, hold, release), with
ImageMagick screenshots and the CSV bytes on disk.

Environment: DISPLAY (an Xvfb), VELKART_BIN (the tool), VELKART_CLOSE_REQUEST
(the x11_close_request helper), VELKART_ROOT (the source tree).
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

BIN = os.environ.get("VELKART_BIN", "")
CLOSE_REQUEST = os.environ.get("VELKART_CLOSE_REQUEST", "")
ROOT = os.environ.get("VELKART_ROOT", os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))

BLACK, WHITE, GREEN = (0, 0, 0), (255, 255, 255), (0, 200, 0)

# The one-copy lock lives in XDG_RUNTIME_DIR: a folder of the run's own keeps
# a copy of the tool started elsewhere on this machine out of these tests.
os.environ["XDG_RUNTIME_DIR"] = tempfile.mkdtemp(prefix="velkart-e2e-run-")

# Every label: its top-left cell, width in pixels (8 per half-width and 16
# per full-width character, 16 high) and colour.
LABELS = [((10, 100), 96, WHITE)] + [((10, 140 + 40 * k), 112, WHITE) for k in range(5)]
LABELS += [((240, 100 + 40 * k), 104, GREEN) for k in range(6)]
LABELS += [((400, 100 + 40 * k), 104, GREEN) for k in range(6)]
LABELS += [((240, 20), 32, GREEN)]


def xdotool(*args, timeout=10):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, text=True,
                          timeout=timeout).stdout


def wait_until(predicate, timeout=10.0, step=0.02):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return predicate()


class Tool:
    """One running copy of the tool in a folder of its own."""

    def __init__(self, folder, env=None):
        self.folder = folder
        self.process = subprocess.Popen([BIN], cwd=folder, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.window = None

    def find_window(self):
        def search():
            if self.process.poll() is not None:
                raise AssertionError("the tool ended before its window appeared: %r" % (self.process.returncode,))
            result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                                     "--name", "^Velkart736$"], capture_output=True, text=True)
            ids = result.stdout.split()
            return ids[0] if ids else None
        self.window = wait_until(search)
        assert self.window, "no window appeared"
        return self.window

    def pixels(self):
        """The client area as a 640x480 list of rows of (r, g, b)."""
        raw = subprocess.run(["import", "-silent", "-window", self.window, "-depth", "8", "rgb:-"],
                             check=True, capture_output=True, timeout=10).stdout
        self.assert_size(raw)
        return [[tuple(raw[(y * 640 + x) * 3:(y * 640 + x) * 3 + 3]) for x in range(640)] for y in range(480)]

    @staticmethod
    def assert_size(raw):
        assert len(raw) == 640 * 480 * 3, "the window is not 640x480: %d bytes" % len(raw)

    def has_ink(self, x1, y1, x2, y2, colour):
        raw = subprocess.run(["import", "-silent", "-window", self.window, "-crop",
                              "%dx%d+%d+%d" % (x2 - x1, y2 - y1, x1, y1), "-depth", "8", "rgb:-"],
                             check=True, capture_output=True, timeout=10).stdout
        return any(tuple(raw[i:i + 3]) == colour for i in range(0, len(raw), 3))

    def focus(self):
        xdotool("windowfocus", "--sync", self.window)

    def click(self, x, y, hold=0.1):
        self.focus()
        xdotool("mousemove", "--window", self.window, x, y)
        time.sleep(0.03)
        xdotool("mousedown", 1)
        time.sleep(hold)
        xdotool("mouseup", 1)

    def key(self, name="space"):
        self.focus()
        xdotool("keydown", name)
        time.sleep(0.1)
        xdotool("keyup", name)

    def wait_exit(self, timeout=10):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.process.stdout.close()
        self.process.stderr.close()


class WindowTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="velkart-e2e-")
        self.tools = []

    def tearDown(self):
        for tool in self.tools:
            tool.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def start(self, folder=None, env=None):
        tool = Tool(folder or self.folder, env)
        self.tools.append(tool)
        return tool

    def started(self, folder=None):
        tool = self.start(folder)
        tool.find_window()
        # The menu is up once its last label has ink.
        self.assertTrue(wait_until(lambda: tool.has_ink(240, 20, 272, 36, GREEN)), "the menu never appeared")
        return tool

    def test_menu_shows_its_nineteen_labels_in_their_cells_in_three_colours(self):
        tool = self.started()
        pixels = tool.pixels()
        colours = {p for row in pixels for p in row}
        self.assertLessEqual(colours, {BLACK, WHITE, GREEN})
        inside = set()
        for (x, y), width, colour in LABELS:
            ink = [(px, py) for py in range(y, y + 16) for px in range(x, x + width) if pixels[py][px] != BLACK]
            self.assertTrue(ink, "no ink in the label at %d,%d" % (x, y))
            self.assertTrue(all(pixels[py][px] == colour for px, py in ink), "wrong colour at %d,%d" % (x, y))
            inside.update(ink)
        stray = [(x, y) for y in range(480) for x in range(640) if pixels[y][x] != BLACK and (x, y) not in inside]
        self.assertEqual(stray[:5], [], "ink outside the label cells")

    def test_quit_label_ends_with_zero_and_the_log_holds_the_window_mode_lines(self):
        tool = self.started()
        tool.click(250, 28)
        self.assertEqual(tool.wait_exit(), 0)
        with open(os.path.join(self.folder, "Log.txt"), "rb") as log:
            self.assertEqual(log.read().count(b"\n"), 2)

    def test_a_click_beside_the_quit_label_does_nothing(self):
        tool = self.started()
        tool.click(361, 28)
        self.assertIsNone(tool.wait_exit(0.5))

    def test_a_second_copy_ends_at_once_with_255_and_opens_no_window(self):
        first = self.started()
        other = tempfile.mkdtemp(prefix="velkart-e2e-second-")
        try:
            second = subprocess.run([BIN], cwd=other, capture_output=True, timeout=10)
        finally:
            shutil.rmtree(other, ignore_errors=True)
        self.assertEqual(second.returncode, 255)
        windows = xdotool("search", "--onlyvisible", "--name", "^Velkart736$").split()
        self.assertEqual(windows, [first.window])
        self.assertIsNone(first.process.poll())
        # The title names the window class too.
        wm_class = subprocess.run(["xprop", "-id", first.window, "WM_CLASS"], capture_output=True, text=True).stdout
        self.assertIn('"Velkart736"', wm_class)

    def test_a_close_request_leaves_it_running(self):
        tool = self.started()
        subprocess.run([CLOSE_REQUEST, tool.window], check=True, timeout=10)
        self.assertIsNone(tool.wait_exit(0.5))
        tool.click(250, 28)
        self.assertEqual(tool.wait_exit(), 0)

    def test_sigterm_ends_it_with_zero(self):
        tool = self.started()
        tool.process.send_signal(signal.SIGTERM)
        self.assertEqual(tool.wait_exit(), 0)

    def test_without_a_display_it_exits_with_255(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        result = subprocess.run([BIN], cwd=self.folder, env=env, capture_output=True, timeout=10)
        self.assertEqual(result.returncode, 255)


class ExportTest(unittest.TestCase):
    """Both labels of every slot on a generated game folder."""

    @classmethod
    def setUpClass(cls):
        cls.game = tempfile.mkdtemp(prefix="velkart-e2e-game-")
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_game.py"), cls.game],
                       check=True, capture_output=True)
        cls.tool_folder = os.path.join(cls.game, "tool")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.game, ignore_errors=True)

    def expected(self, slot, name):
        with open(os.path.join(self.game, "expected", "slot%d" % slot, name), "rb") as f:
            return f.read()

    def test_every_label_writes_its_csv_byte_for_byte(self):
        tool = Tool(self.tool_folder)
        try:
            tool.find_window()
            self.assertTrue(wait_until(lambda: tool.has_ink(240, 20, 272, 36, GREEN)))
            for slot in range(6):
                for name, x in (("Rdata.csv", 300), ("Ydata.csv", 460)):
                    with self.subTest(slot=slot, csv=name):
                        self.run_label(tool, x, 108 + 40 * slot)
                        with open(os.path.join(self.tool_folder, name), "rb") as f:
                            self.assertEqual(f.read(), self.expected(slot, name))
            tool.click(250, 28)
            self.assertEqual(tool.wait_exit(), 0)
        finally:
            tool.stop()

    def run_label(self, tool, x, y):
        tool.click(x, y)
        # The completion screen's second line is white at (240, 240).
        self.assertTrue(wait_until(lambda: tool.has_ink(240, 240, 400, 256, WHITE), timeout=30),
                        "no completion screen")
        tool.key()
        self.assertTrue(wait_until(lambda: tool.has_ink(240, 20, 272, 36, GREEN)), "the menu did not return")
        time.sleep(0.25)  # the menu's pause before it tests clicks again


class FailureTest(unittest.TestCase):
    def test_a_missing_career_file_shows_the_failure_screen_and_a_key_ends_the_tool(self):
        game = tempfile.mkdtemp(prefix="velkart-e2e-fail-")
        try:
            os.makedirs(os.path.join(game, "data", "dat"))
            os.makedirs(os.path.join(game, "tool"))
            open(os.path.join(game, "data", "dat", "retirerikisi.dat"), "wb").close()
            tool = Tool(os.path.join(game, "tool"))
            try:
                tool.find_window()
                self.assertTrue(wait_until(lambda: tool.has_ink(240, 20, 272, 36, GREEN)))
                tool.click(300, 108)
                # Both lines in the 12-pixel font, white, from (250, 208).
                self.assertTrue(wait_until(lambda: tool.has_ink(250, 208, 450, 220, WHITE)), "no failure screen")
                self.assertFalse(tool.has_ink(250, 221, 640, 240, WHITE), "the first line is not 12 pixels high")
                self.assertTrue(tool.has_ink(250, 240, 320, 252, WHITE), "no second line")
                self.assertIsNone(tool.process.poll())
                tool.key()
                self.assertEqual(tool.wait_exit(), 0)
                self.assertFalse(os.path.exists(os.path.join(game, "tool", "Rdata.csv")))
            finally:
                tool.stop()
        finally:
            shutil.rmtree(game, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
