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
import subprocess
import sys
import tempfile
import unittest

from driver import (HEIGHT, QUIT_POINT, CSV_NAMES, WIDTH, Tool, menu_faults, run_export, start_xvfb, stop_xvfb,
                    visible_windows, wait_for_menu, wait_until, WHITE)

BIN = os.environ.get("VELKART_BIN", "")
EXPORT_BIN = os.environ.get("VELKART_EXPORT_BIN", "")
CLOSE_REQUEST = os.environ.get("VELKART_CLOSE_REQUEST", "")
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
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

    def test_quit_label_ends_with_zero_and_the_log_holds_the_window_mode_lines(self):
        tool = self.started()
        tool.click(*QUIT_POINT)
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
        self.assertEqual(visible_windows(), [first.window])
        self.assertIsNone(first.process.poll())
        # The title names the window class too.
        wm_class = subprocess.run(["xprop", "-id", first.window, "WM_CLASS"], capture_output=True, text=True).stdout
        self.assertIn('"Velkart736"', wm_class)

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

    def test_without_a_display_it_exits_with_255(self):
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        result = subprocess.run([BIN], cwd=self.folder, env=env, capture_output=True, timeout=10)
        self.assertEqual(result.returncode, 255)


class ExportTest(unittest.TestCase):
    """Both labels of every slot on a generated game folder."""

    @classmethod
    def setUpClass(cls):
        cls.game = tempfile.mkdtemp(prefix="velkart-e2e-game-")
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_game.py"), cls.game],
                       check=True, capture_output=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.game, ignore_errors=True)

    def expected(self, slot, name):
        with open(os.path.join(self.game, "expected", "slot%d" % slot, name), "rb") as f:
            return f.read()

    def command_files(self):
        """Every slot's tables as velkart736-export writes them from the tool folder."""
        folder = os.path.join(self.game, "command")
        os.mkdir(folder)
        result = subprocess.run([EXPORT_BIN, "--output", folder], cwd=os.path.join(self.game, "tool"),
                                capture_output=True, timeout=60)
        self.assertEqual(result.returncode, 3, result.stderr)  # some slots of the generated game stop early
        slot_names = ["current"] + ["save%d" % n for n in range(1, 6)]
        files = {}
        for slot in range(6):
            for name in CSV_NAMES:
                with open(os.path.join(folder, "%s-%s.csv" % (name[:5], slot_names[slot])), "rb") as f:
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
