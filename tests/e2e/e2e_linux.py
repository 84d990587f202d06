#!/usr/bin/env python3
"""End-to-end tests of the Linux build: the real window on an Xvfb of the
suite's own, driven with xdotool as a person would, read back with
ImageMagick screenshots and by the CSV bytes on disk.

Environment: VELKART_BIN (the tool), VELKART_EXPORT_BIN (velkart736-export,
whose files must hold the window's bytes), VELKART_CLOSE_REQUEST (the
x11_close_request helper). Run by CTest (ctest -L e2e).
"""
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import unittest

from driver import (CLICK_HOLD, HEIGHT, QUIT_POINT, CSV_NAMES, WIDTH, Cover, Tool, completion_shown, focused_window,
                    label_point, menu_faults, run_export, start_xvfb, stop_xvfb, visible_windows, wait_for_menu,
                    wait_until, xdotool, WHITE)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from checkout import ROOT  # noqa: E402
from game import SLOTS, expected_csv, make_game  # noqa: E402

BIN = os.environ.get("VELKART_BIN", "")
EXPORT_BIN = os.environ.get("VELKART_EXPORT_BIN", "")
CLOSE_REQUEST = os.environ.get("VELKART_CLOSE_REQUEST", "")
xvfb = None


def setUpModule():
    global xvfb
    xvfb, os.environ["DISPLAY"] = start_xvfb()
    for name in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        os.environ.pop(name, None)
    # The one-copy lock lives in XDG_RUNTIME_DIR: a folder of the run's own
    # keeps a copy of the tool started elsewhere on this machine out of these tests.
    os.environ["XDG_RUNTIME_DIR"] = tempfile.mkdtemp(prefix="velkart-e2e-run-")


def tearDownModule():
    stop_xvfb(xvfb)
    shutil.rmtree(os.environ["XDG_RUNTIME_DIR"], ignore_errors=True)


def generated_game(prefix, *options):
    """A game folder from tools/make_game.py in a fresh temporary folder."""
    game = tempfile.mkdtemp(prefix=prefix)
    make_game(game, *options)
    return game


def icon_cardinals(size):
    """The .exe's icon image of size pixels as _NET_WM_ICON holds it: width,
    height, then one ARGB number per pixel, top row first."""
    with open(os.path.join(ROOT, "app", "velkart736.ico"), "rb") as f:
        ico = f.read()
    for entry in range(struct.unpack_from("<H", ico, 4)[0]):
        width, height, _, _, _, bits, _, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * entry)
        if (width, height, bits) == (size, size, 32):
            pixels = ico[offset + 40:offset + 40 + size * size * 4]
            rows = [pixels[y * size * 4:(y + 1) * size * 4] for y in reversed(range(size))]
            return [size, size] + [b | g << 8 | r << 16 | a << 24 for row in rows
                                   for b, g, r, a in struct.iter_unpack("<BBBB", row)]
    raise AssertionError("the .ico has no %d-pixel image" % size)


def started(folder):
    """The tool started in folder, its menu up."""
    tool = Tool([BIN], folder)
    tool.find_window()
    wait_for_menu(tool)
    return tool


class WindowTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="velkart-e2e-")
        self.tools = []

    def tearDown(self):
        for tool in self.tools:
            tool.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def started(self):
        tool = started(self.folder)
        self.tools.append(tool)
        return tool

    def test_menu_shows_its_nineteen_labels_in_their_cells_in_three_colours(self):
        tool = self.started()
        self.assertEqual(tool.size, (WIDTH, HEIGHT), "the window is not 640x480")
        self.assertEqual(menu_faults(tool), [])

    def test_quit_label_ends_with_zero_and_the_log_says_where_it_looked(self):
        # An earlier run's longer log is replaced whole, not written over.
        with open(os.path.join(self.folder, "Log.txt"), "wb") as log:
            log.write(b"an earlier run's line\r\n" * 400)
        tool = self.started()
        tool.click(*QUIT_POINT)
        self.assertEqual(tool.wait_exit(), 0)
        with open(os.path.join(self.folder, "Log.txt"), "rb") as log:
            lines = log.read().decode().split("\r\n")
        slots = ["game in progress (../data)"] + ["save slot %d (../save/save%d)" % (n, n) for n in range(1, 6)]
        self.assertRegex(lines[0], r"^Velkart736 \d+\.\d+\.\d+ \(Linux \w+\)$")
        self.assertEqual(lines[1:], ["ChangeWindowMode: windowed mode requested",
                                     "ChangeWindowMode: the window will have a 640x480 client area",
                                     "working folder: " + os.path.realpath(self.folder)]
                         + [slot + ": folder not found" for slot in slots] + [""])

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
        self.assertEqual(visible_windows(), [first.window])
        self.assertIsNone(first.process.poll())
        # The title names the window class too.
        wm_class = subprocess.run(["xprop", "-id", first.window, "WM_CLASS"], capture_output=True, text=True).stdout
        self.assertIn('"Velkart736"', wm_class)

    def test_the_window_shows_the_exe_s_icon(self):
        tool = self.started()
        # Every number, not the picture xprop draws of it.
        shown = subprocess.run(["xprop", "-id", tool.window, "-notype", "-f", "_NET_WM_ICON", "32c", " = $0+",
                                "_NET_WM_ICON"], capture_output=True, text=True).stdout
        self.assertIn("=", shown, "no _NET_WM_ICON: %r" % shown)
        values = [int(value) for value in shown.split("=", 1)[1].replace(",", " ").split()]
        self.assertEqual(values, icon_cardinals(48))

    def test_a_second_copy_brings_the_first_window_to_the_front_and_says_so(self):
        first = self.started()
        other = tempfile.mkdtemp(prefix="velkart-e2e-second-")
        # Behind another window, then also unmapped, as a window manager
        # leaves a minimised window.
        for hide in ("covered", "covered and unmapped"):
            with self.subTest(hide=hide):
                cover = Cover()
                try:
                    if hide != "covered":
                        xdotool("windowunmap", "--sync", first.window)
                        self.assertEqual(visible_windows(), [])
                    self.assertFalse(first.menu_shown(), "the window is not hidden")
                    second = subprocess.run([BIN], cwd=other, capture_output=True, timeout=10)
                    self.assertEqual(second.returncode, 255)
                    self.assertEqual(second.stderr, b"Velkart736: already running; its window is brought to the front\n")
                    wait_for_menu(first, timeout=5)
                    self.assertEqual(visible_windows(), [first.window])
                    self.assertTrue(wait_until(lambda: focused_window() == first.window, timeout=5),
                                    "the focus stayed with %s" % focused_window())
                finally:
                    cover.stop()
        shutil.rmtree(other, ignore_errors=True)
        first.click(*QUIT_POINT)  # still the running copy, and it still takes clicks
        self.assertEqual(first.wait_exit(), 0)

    def test_a_close_request_leaves_it_running(self):
        tool = self.started()
        subprocess.run([CLOSE_REQUEST, tool.window], check=True, timeout=10)
        self.assertIsNone(tool.wait_exit(0.5))
        tool.click(*QUIT_POINT)
        self.assertEqual(tool.wait_exit(), 0)

    def test_sigterm_ends_it_with_zero(self):
        tool = self.started()
        tool.process.send_signal(signal.SIGTERM)
        self.assertEqual(tool.wait_exit(), 0)

    def test_a_window_destroyed_from_outside_ends_it_with_zero(self):
        tool = self.started()
        xdotool("windowclose", tool.window)
        self.assertEqual(tool.wait_exit(), 0)

    def test_without_a_display_it_exits_with_255(self):
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        result = subprocess.run([BIN], cwd=self.folder, env=env, capture_output=True, timeout=10)
        self.assertEqual(result.returncode, 255)


class ExportTest(unittest.TestCase):
    """Both labels of every slot on a generated game folder."""

    @classmethod
    def setUpClass(cls):
        cls.game = generated_game("velkart-e2e-game-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.game, ignore_errors=True)

    def expected(self, slot, name):
        return expected_csv(self.game, slot, name[:5])

    def command_files(self):
        """Every slot's tables as velkart736-export writes them from the tool folder."""
        folder = os.path.join(self.game, "command")
        os.mkdir(folder)
        result = subprocess.run([EXPORT_BIN, "--output", folder], cwd=os.path.join(self.game, "tool"),
                                capture_output=True, timeout=60)
        self.assertEqual(result.returncode, 3, result.stderr)  # some slots of the generated game stop early
        files = {}
        for slot in range(6):
            for name in CSV_NAMES:
                with open(os.path.join(folder, "%s-%s.csv" % (name[:5], SLOTS[slot])), "rb") as f:
                    files[(slot, name)] = f.read()
        return files

    def test_every_label_writes_its_csv_byte_for_byte_as_the_command_does(self):
        command = self.command_files()
        tool = started(os.path.join(self.game, "tool"))
        try:
            for slot in range(6):
                for name in CSV_NAMES:
                    with self.subTest(slot=slot, csv=name):
                        written = run_export(tool, slot, name)
                        self.assertEqual(written, self.expected(slot, name))
                        self.assertEqual(written, command[(slot, name)], "velkart736-export wrote other bytes")
            tool.click(*QUIT_POINT)
            self.assertEqual(tool.wait_exit(), 0)
        finally:
            tool.stop()


class WaitTest(unittest.TestCase):
    """How the screens that wait for a press take the mouse."""

    @classmethod
    def setUpClass(cls):
        cls.game = generated_game("velkart-e2e-wait-")
        cls.tool_folder = os.path.join(cls.game, "tool")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.game, ignore_errors=True)

    def setUp(self):
        for name in CSV_NAMES:
            if os.path.exists(os.path.join(self.tool_folder, name)):
                os.remove(os.path.join(self.tool_folder, name))
        self.tool = started(self.tool_folder)

    def tearDown(self):
        xdotool("mouseup", 1)
        self.tool.stop()

    def move(self, x, y):
        xdotool("mousemove", "--window", self.tool.window, x, y)

    def test_a_press_dragged_out_of_the_window_and_back_does_not_dismiss_the_screen(self):
        tool = self.tool
        tool.focus()
        self.move(*label_point(0, "Ydata.csv"))
        xdotool("mousedown", 1)
        self.assertTrue(wait_until(lambda: completion_shown(tool)), "no completion screen")
        xdotool("mousemove", 1000, 740)  # out of the window, still held
        self.move(*label_point(5, "Rdata.csv"))  # back in, over a label
        # Still the press that ran the export: the screen stays and the
        # label under it does not run.
        self.assertIsNone(tool.wait_exit(0.5))
        self.assertTrue(completion_shown(tool), "the held press dismissed the screen")
        xdotool("mouseup", 1)
        self.assertIsNone(tool.wait_exit(0.5))
        self.assertTrue(completion_shown(tool), "letting go dismissed the screen")
        tool.key()
        wait_for_menu(tool)
        self.assertIsNone(tool.wait_exit(0.5))
        self.assertFalse(os.path.exists(os.path.join(self.tool_folder, "Rdata.csv")), "slot 5's label ran")

    def test_a_double_click_on_an_export_label_leaves_its_screen_up_until_a_later_press(self):
        tool = self.tool
        tool.focus()
        self.move(*label_point(0, "Ydata.csv"))
        xdotool("mousedown", 1, "sleep", CLICK_HOLD, "mouseup", 1, "sleep", CLICK_HOLD,
                "mousedown", 1, "sleep", CLICK_HOLD, "mouseup", 1)
        self.assertTrue(wait_until(lambda: completion_shown(tool)), "no completion screen")
        self.assertIsNone(tool.wait_exit(0.7))
        self.assertTrue(completion_shown(tool), "the double-click's second press dismissed the screen")
        tool.click(320, 400)
        wait_for_menu(tool)
        with open(os.path.join(self.tool_folder, "Ydata.csv"), "rb") as g:
            self.assertEqual(g.read(), expected_csv(self.game, 0, "Ydata"))


class AbruptEndTest(unittest.TestCase):
    """A long export cut short from outside: every row written so far stays
    whole on disk."""

    @classmethod
    def setUpClass(cls):
        cls.game = generated_game("velkart-e2e-long-", "--wrestlers", "10000", "--bench-only-slot0")
        cls.tool_folder = os.path.join(cls.game, "tool")
        cls.expected = expected_csv(cls.game, 0, "Rdata")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.game, ignore_errors=True)

    def cut_export_short(self, cut):
        """Starts the slot 0 Rdata export, stops the tool once rows reach the
        disk, calls cut(tool), lets it go on; answers (exit code, standard
        error, the CSV's bytes)."""
        csv = os.path.join(self.tool_folder, "Rdata.csv")
        if os.path.exists(csv):
            os.remove(csv)
        errors = os.path.join(self.game, "stderr.txt")
        tool = Tool(["sh", "-c", 'exec "$0" 2>"$1"', BIN, errors], self.tool_folder)
        try:
            tool.find_window()
            wait_for_menu(tool)
            tool.focus()
            xdotool("mousemove", "--window", tool.window, *label_point(0, "Rdata.csv"))
            xdotool("mousedown", 1)
            # Frozen mid-export, so that the cut comes before the end.
            self.assertTrue(wait_until(lambda: os.path.exists(csv) and os.path.getsize(csv) > 0, step=0.0005))
            tool.process.send_signal(signal.SIGSTOP)
            cut(tool)
            tool.process.send_signal(signal.SIGCONT)
            xdotool("mouseup", 1)
            code = tool.wait_exit(10)  # a bound on "it ends", far above the time it takes
            self.assertIsNotNone(code, "still running 10 s after the cut")
        finally:
            tool.stop()
        with open(csv, "rb") as f, open(errors, "rb") as e:
            return code, e.read(), f.read()

    def assert_whole_rows_cut_short(self, data):
        self.assertTrue(data.endswith(b"\r\n"), "the file ends in half a row: %r" % data[-40:])
        self.assertTrue(self.expected.startswith(data), "the rows on disk differ from the expected ones")
        self.assertLess(len(data), len(self.expected), "the export ended before the cut")

    def test_a_signal_to_end_mid_export_ends_it_in_order_with_zero(self):
        for name in ("SIGHUP", "SIGQUIT", "SIGTERM", "SIGINT"):
            with self.subTest(signal=name):
                code, errors, data = self.cut_export_short(
                    lambda tool: tool.process.send_signal(getattr(signal, name)))
                self.assertEqual(code, 0)
                self.assertEqual(errors, b"")
                self.assert_whole_rows_cut_short(data)

    def test_a_lost_display_mid_export_ends_it_with_one_line_and_one(self):
        # With a signal too, which ends the export before any pump finds the
        # connection gone: closing the window is the first to find it.
        cuts = {"connection closed": lambda tool: xdotool("windowkill", tool.window),
                "SIGTERM and connection closed": lambda tool: (tool.process.send_signal(signal.SIGTERM),
                                                               xdotool("windowkill", tool.window))}
        for name, cut in cuts.items():
            with self.subTest(cut=name):
                code, errors, data = self.cut_export_short(cut)
                self.assertEqual(code, 1)
                self.assertEqual(errors, b"Velkart736: lost the connection to the display\n")
                self.assert_whole_rows_cut_short(data)


class FailureTest(unittest.TestCase):
    def click_rdata_in_a_broken_game(self, make_inputs, check_screen):
        """Starts the tool in a game of its own whose data/dat folder holds what
        make_inputs(dat) puts there, clicks the game in progress's Rdata label
        and checks the failure screen with check_screen(tool); a key must then
        end the tool with 0, no Rdata.csv written."""
        game = tempfile.mkdtemp(prefix="velkart-e2e-fail-")
        try:
            os.makedirs(os.path.join(game, "data", "dat"))
            os.makedirs(os.path.join(game, "tool"))
            make_inputs(os.path.join(game, "data", "dat"))
            tool = started(os.path.join(game, "tool"))
            try:
                tool.click(300, 108)
                check_screen(tool)
                self.assertIsNone(tool.process.poll())
                tool.key()
                self.assertEqual(tool.wait_exit(), 0)
                self.assertFalse(os.path.exists(os.path.join(game, "tool", "Rdata.csv")))
            finally:
                tool.stop()
        finally:
            shutil.rmtree(game, ignore_errors=True)

    def test_a_missing_career_file_shows_the_failure_screen_and_a_key_ends_the_tool(self):
        def inputs(dat):
            open(os.path.join(dat, "retirerikisi.dat"), "wb").close()

        def screen(tool):
            # Both lines in the 12-pixel font, white, from (250, 208).
            self.assertTrue(wait_until(lambda: tool.has_ink(250, 208, 450, 220, WHITE)), "no failure screen")
            self.assertFalse(tool.has_ink(250, 221, 640, 240, WHITE), "the first line is not 12 pixels high")
            self.assertTrue(tool.has_ink(250, 240, 320, 252, WHITE), "no second line")
        self.click_rdata_in_a_broken_game(inputs, screen)

    def test_log_txt_names_the_folders_the_missing_files_and_the_failing_path(self):
        def inputs(dat):
            open(os.path.join(dat, "retirerikisi.dat"), "wb").close()

        def screen(tool):
            self.assertTrue(wait_until(lambda: tool.has_ink(250, 208, 450, 220, WHITE)), "no failure screen")
            with open(os.path.join(tool.folder, "Log.txt"), "rb") as log:
                lines = log.read().decode().split("\r\n")
            game = os.path.dirname(os.path.realpath(tool.folder))
            self.assertEqual(lines[3], "working folder: " + os.path.join(game, "tool"))
            self.assertEqual(lines[4], "game in progress (../data): folder found; retirerikisi.dat found, "
                                       "r_kiroku.dat not found, rekidai_yuushourikisi.dat not found")
            self.assertEqual(lines[5], "save slot 1 (../save/save1): folder not found")
            self.assertEqual(lines[10:], ["Rdata.csv not written: cannot open %s/data/dat/r_kiroku.dat: "
                                          "No such file or directory" % game, ""])
        self.click_rdata_in_a_broken_game(inputs, screen)

    def test_an_input_that_is_not_a_regular_file_shows_the_failure_screen_without_hanging(self):
        # A named pipe no one writes to would block the window in open for
        # ever; a folder would read as an empty file and end "normally".
        for kind in ("pipe", "folder"):
            with self.subTest(kind=kind):
                def inputs(dat):
                    retired = os.path.join(dat, "retirerikisi.dat")
                    os.mkfifo(retired) if kind == "pipe" else os.mkdir(retired)
                    open(os.path.join(dat, "r_kiroku.dat"), "wb").close()

                def screen(tool):
                    # "retirerikisi.datファイルオープンに失敗1" in the default font, white, at (250, 208).
                    self.assertTrue(wait_until(lambda: tool.has_ink(250, 208, 450, 224, WHITE)), "no failure screen")
                    self.assertTrue(tool.has_ink(250, 240, 340, 256, WHITE), "no second line")
                self.click_rdata_in_a_broken_game(inputs, screen)

if __name__ == "__main__":
    unittest.main(verbosity=2)
