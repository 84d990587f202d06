#!/usr/bin/env python3
"""End-to-end tests of the Windows build under Wine, on an Xvfb and a Wine
prefix of their own, driven through the same driver as the Linux suite.

Environment: VELKART_EXE (velkart736.exe, with velkart736-export.exe beside
it), VELKART_BIN (the Linux build, whose CSV files the .exe's must equal),
VELKART_EXPORT_BIN (velkart736-export, whose workbooks the .exe's must
equal), VELKART_CLOSE_REQUEST (the x11_close_request helper). Run by CTest
(ctest -L wine) under unittest, like the other suites; without the .exe
files or a 64-bit Wine (/usr/lib/wine/wine64 or wine64 on the PATH) its
setup fails and so does every test.
"""
import os
import pty
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unicodedata
import unittest

from driver import (CLICK_HOLD, CSV_NAMES, QUIT_POINT, WHITE, Cover, Tool, completion_shown, find_wine, label_point,
                    menu_faults, run_export, start_xvfb, stop_xvfb, visible_windows, wait_for_menu, wait_until,
                    xdotool)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from checkout import ROOT  # noqa: E402
from game import SLOTS, expected_csv, make_game, slot_folder  # noqa: E402
from locales import JAPANESE, locale_path  # noqa: E402
# "ＭＳ ゴシック" is not on a Linux machine: this prefix, and only it, maps
# the face to the IPA gothic font that fonts-ipafont-gothic installs.
MS_GOTHIC = "\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF"
FONT_KEY = r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes"
EXPORT_SLOTS = (0, 1, 5)
WORKBOOK_CELLS = os.path.join(ROOT, "tests", "xlsx", "workbook_cells.py")


class Env:
    """Where everything runs: the prefix and the programs."""
    wine = ""
    wineserver = ""
    exe = ""
    export_exe = ""
    linux = ""
    close_request = ""
    work = ""
    xvfb = None
    game = ""  # the game every test reads
    linux_files = {}  # (slot, name): the Linux window's CSV bytes for the same labels
    linux_failure = ""  # why there are none


def wine_env():
    env = dict(os.environ)
    env["WINEPREFIX"] = os.path.join(Env.work, "prefix")
    return env


def wineserver_wait(timeout=60):
    """Waits for the prefix's wineserver to end, so that no key or button
    state is left over for the next run."""
    subprocess.run([Env.wineserver, "-w"], env=wine_env(), timeout=timeout,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_prefix():
    """A fresh prefix with no installer dialogs, and the font substitute."""
    env = wine_env()
    subprocess.run([Env.wine, "wineboot", "-i"], env=env, timeout=300, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wineserver_wait()
    subprocess.run([Env.wine, "reg", "add", FONT_KEY, "/v", MS_GOTHIC, "/t", "REG_SZ", "/d", "IPAGothic", "/f"],
                   env=env, timeout=120, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wineserver_wait()
    # The registry is saved when the server ends; the entry must be there
    # under the face's own name, not under a name mangled on the way in.
    with open(os.path.join(env["WINEPREFIX"], "system.reg"), encoding="utf-8", errors="replace") as f:
        if '"\\xff2d\\xff33 \\x30b4\\x30b7\\x30c3\\x30af"="IPAGothic"' not in f.read():
            raise RuntimeError("the FontSubstitutes entry did not reach system.reg")


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def linux_exports(game):
    """The same labels clicked on the Linux build in a copy of the game."""
    copy = os.path.join(Env.work, "game-linux")
    shutil.copytree(game, copy)
    env = dict(os.environ)
    env["XDG_RUNTIME_DIR"] = Env.work  # its one-copy lock, apart from any real one
    tool = Tool([Env.linux], os.path.join(copy, "tool"), env)
    written = {}
    try:
        tool.find_window()
        wait_for_menu(tool)
        for slot in EXPORT_SLOTS:
            for name in CSV_NAMES:
                written[(slot, name)] = run_export(tool, slot, name)
        tool.click(*QUIT_POINT)
        check(tool.wait_exit() == 0, "the Linux build did not end with 0")
    finally:
        tool.stop()
    return written


# Under each locale: (program, arguments, stream, words one line must show).
LANGUAGE_LINES = {
    JAPANESE: [
        ("command", ["--slot", "9"], "stderr",
         "velkart736-export: スロット '9' は使えません（current、save1 〜 save5、all、または 0 〜 5）"),
        ("command", ["--game", "無い", "--slot", "save4", "--table", "rdata", "--output", "."], "stderr",
         "\\無い にゲームが見つかりません: スロットのフォルダー（data、save/save1 〜 save/save5）がどれもありません。"),
        ("command", ["--help"], "stdout", "  --table TABLE    rdata, ydata、または all（既定: all）"),
        ("window", ["--help"], "stdout", "使い方: velkart736 [--help | --version]"),
    ],
    "en_US.UTF-8": [
        ("command", ["--slot", "9"], "stderr", "velkart736-export: bad slot '9' (current, save1 ... save5, all, or 0 to 5)"),
        ("command", ["--game", "無い", "--slot", "save4", "--table", "rdata", "--output", "."], "stderr",
         "\\無い: none of the slots' folders (data, save/save1 ... save/save5) is there; --game names the game's folder"),
        ("command", ["--help"], "stdout", "  --table TABLE    rdata, ydata or all (default all)"),
        ("window", ["--help"], "stdout", "Usage: velkart736 [--help | --version]"),
    ],
}


def language_env(locale):
    """Wine's environment under `locale`, which sets the user's UI language;
    the locale is made with localedef into a folder of the suite's own when
    the system lacks it, so that Wine's terminal still takes UTF-8."""
    env = wine_env()
    locales = locale_path(locale, os.path.join(Env.work, "locales"))
    if locales is not None:
        env["LOCPATH"] = locales
    env.update(LC_ALL=locale, LANG=locale)
    return env


# The line a console of the program's own ends with, in either language.
CLOSE_PROMPTS = ("Press any key to close".encode(), "何かキーを押すと閉じます".encode())


def console_text(args, env, code=2, exe=None, cwd=None):
    """What velkart736-export.exe (or `exe`) shows on a terminal, as one line
    of text; it must end with exit code `code`."""
    return "".join(console_lines(args, env, code, exe, cwd))


def console_lines(args, env, code=2, exe=None, cwd=None):
    """What velkart736-export.exe (or `exe`) shows on a terminal, line by
    line as its 80-column console shows them (a longer line is two)."""
    master, slave = pty.openpty()
    run = subprocess.Popen([Env.wine, exe or Env.export_exe, *args], cwd=cwd or Env.work, env=env, stdin=slave,
                           stdout=slave, stderr=slave)
    os.close(slave)
    shown = b""
    pressed = False
    while select.select([master], [], [], 60)[0]:
        try:
            data = os.read(master, 4096)
        except OSError:  # the terminal's other end closed
            break
        if not data:
            break
        shown += data
        # Started from a terminal, Wine gives the program a console of its
        # own, so it waits for a key as after a double-click.
        if not pressed and any(prompt in shown for prompt in CLOSE_PROMPTS):
            os.write(master, b" ")
            pressed = True
    os.close(master)
    check(run.wait(timeout=60) == code, "exit code %s" % run.returncode)
    # The console wraps long lines and may move the cursor over blanks.
    text = re.sub(r"\x1b\[(\d*)C", lambda m: " " * int(m.group(1) or 1), shown.decode("utf-8", "replace"))
    return re.sub(r"\x1b\[[0-9?;]*[A-Za-z]|\r", "", text).split("\n")


def columns(line):
    """The columns `line` takes on a console: an East Asian wide character two."""
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line)


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def game_copy(name, slots):
    """A game under Env.work/`name` whose slots are those of the suite's
    game that `slots` maps them to (0 the game in progress); answers it."""
    copy = os.path.join(Env.work, name)
    for slot, source in slots.items():
        shutil.copytree(slot_folder(Env.game, source), slot_folder(copy, slot))
    os.makedirs(os.path.join(copy, "save"), exist_ok=True)
    return copy


RETIRED, CHAMPIONS = ("dat/retirerikisi.dat", 1205), ("rekidai_yuushourikisi.dat", 41)


def fragment(game, slot, input_file):
    """The bytes after the last whole record of a slot's input file (its
    path in the slot's folder and its record size)."""
    path, size = input_file
    return os.path.getsize(os.path.join(slot_folder(game, slot), path)) % size


def expected_rows(slot):
    """Each table's rows the suite's game gives for `slot`: (Rdata, Ydata)."""
    def rows(table):
        return expected_csv(Env.game, slot, table).count(b"\n") - 1
    return rows("Rdata"), rows("Ydata")


def run_command(args, folder, timeout=60):
    """velkart736-export.exe under Wine in `folder`, as a script runs it, its
    standard input no console; answers the finished process."""
    return subprocess.run([Env.wine, Env.export_exe, *args], cwd=folder, env=wine_env(), stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=timeout)


def double_clicked(exe, *args):
    """The .exe started as Explorer's double-click starts it, on a console
    of its own (Wine's start; /wait so that its exit code comes back), from
    a folder that is not its own. Answers the process."""
    return subprocess.Popen([Env.wine, "start", "/wait", "/unix", exe, *args], cwd=Env.work, env=wine_env(),
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def console_window():
    """The console window Wine made for velkart736-export.exe ("" while there is none)."""
    found = xdotool("search", "--onlyvisible", "--name", "velkart736-export\\.exe").split()
    return found[0] if found else ""


def press_key_on_console(window):
    xdotool("windowfocus", "--sync", window)
    xdotool("keydown", "space")
    time.sleep(CLICK_HOLD)
    xdotool("keyup", "space")


def setUpModule():
    """The Xvfb, the game, the Linux build's files for comparison and a
    fresh prefix, shared by every test; cleaned up even when they fail."""
    try:
        Env.exe, Env.linux, Env.close_request = (os.path.abspath(os.environ[name]) for name in
                                                 ("VELKART_EXE", "VELKART_BIN", "VELKART_CLOSE_REQUEST"))
    except KeyError as missing:
        raise RuntimeError("%s is not set" % missing) from None
    Env.export_exe = os.path.join(os.path.dirname(Env.exe), "velkart736-export.exe")
    if not os.path.isfile(Env.exe) or not os.path.isfile(Env.export_exe):
        raise RuntimeError("no %s or %s: build them first (cmake --workflow --preset windows)"
                           % (Env.exe, Env.export_exe))
    Env.wine, Env.wineserver = find_wine()
    if not Env.wine:
        raise RuntimeError("no 64-bit Wine found")
    Env.work = tempfile.mkdtemp(prefix="velkart-wine-e2e-")
    unittest.addModuleCleanup(clean_up)
    Env.xvfb, os.environ["DISPLAY"] = start_xvfb()
    for name in ("WAYLAND_DISPLAY", "WINEPREFIX", "SDL_VIDEODRIVER"):
        os.environ.pop(name, None)
    os.environ.update(WINEDLLOVERRIDES="mscoree,mshtml=", WINEDEBUG="-all", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    Env.game = os.path.join(Env.work, "game")
    make_game(Env.game)
    # Before any Wine window: the tests that compare with it fail without it, the others run.
    try:
        Env.linux_files = linux_exports(Env.game)
    except Exception as error:  # whatever it is, it is the reason those tests give
        Env.linux_failure = "the Linux build wrote no CSV files for comparison: %s: %s" % (type(error).__name__, error)
    make_prefix()


def clean_up():
    if Env.wineserver and os.path.isdir(os.path.join(Env.work, "prefix")):
        subprocess.run([Env.wineserver, "-k"], env=wine_env(), timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if Env.xvfb:
        stop_xvfb(Env.xvfb)
    shutil.rmtree(Env.work, ignore_errors=True)


def linux_csvs():
    """The Linux window's CSV bytes for the labels the .exe's are compared on."""
    check(not Env.linux_failure, Env.linux_failure)
    return Env.linux_files


def tool_folder():
    return os.path.join(Env.game, "tool")


def special_game(name):
    """A game whose files in progress are a named pipe that no one writes
    to and a folder, made on the Linux side once under `name`: answers its
    tool folder."""
    special = os.path.join(Env.work, name)
    if not os.path.isdir(special):
        os.makedirs(os.path.join(special, "data", "dat"))
        os.makedirs(os.path.join(special, "tool"))
        os.mkfifo(os.path.join(special, "data", "dat", "retirerikisi.dat"))
        open(os.path.join(special, "data", "dat", "r_kiroku.dat"), "wb").close()
        os.mkdir(os.path.join(special, "data", "rekidai_yuushourikisi.dat"))
    return os.path.join(special, "tool")


def same_cells(book, linux_book):
    # openpyxl is Debian's python3-openpyxl, which only Debian's own Python sees.
    cells = [subprocess.run(["/usr/bin/python3", WORKBOOK_CELLS, path], check=True, capture_output=True,
                            timeout=120).stdout for path in (book, linux_book)]
    return cells[0] == cells[1]


def beside_exe(folder):
    os.makedirs(folder)
    shutil.copy(Env.export_exe, folder)
    return os.path.join(folder, "velkart736-export.exe")


WORKBOOKS_AND_EXE = sorted(["velkart736-%s.%s" % (slot, kind) for slot in SLOTS for kind in ("xlsx", "html")]
                           + ["velkart736-export.exe"])


def workbooks_beside(exe):
    # Every slot's workbook and page appear beside the .exe, then its console window: answers the window.
    check(wait_until(lambda: sorted(os.listdir(os.path.dirname(exe))) == WORKBOOKS_AND_EXE, timeout=120),
          "beside the .exe: %s" % os.listdir(os.path.dirname(exe)))
    window = wait_until(console_window, timeout=10)
    check(window, "no console window")
    return window


def linux_workbook(name, *args):
    out = os.path.join(Env.work, "workbook-linux-" + name)
    os.makedirs(out)
    linux_run = subprocess.run([os.environ["VELKART_EXPORT_BIN"], "--game", Env.game, "--slot", "current", "--format",
                                "xlsx", "--output", out, *args], capture_output=True, timeout=300)
    check(linux_run.returncode == 0, "the Linux command: exit code %d" % linux_run.returncode)
    return os.path.join(out, "velkart736-current.xlsx")


def start_long(game_name, out, *args):
    return subprocess.Popen([Env.wine, Env.export_exe, "--game", game_name, "--slot", "current", "--output", out,
                             *args], cwd=Env.work, env=wine_env(), stdin=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)


def control_c(name, *args):
    out = os.path.join(Env.work, "interrupted-" + name)
    os.makedirs(out)
    old = b"an earlier export\r\n"
    with open(os.path.join(out, name), "wb") as f:
        f.write(old)
    for attempt in range(5):
        run = start_long("long-a", os.path.basename(out), "--table", "ydata", *args)
        caught = False
        deadline = time.monotonic() + 120
        while run.poll() is None and time.monotonic() < deadline and not caught:
            parts = [part for part in os.listdir(out) if part.startswith(name) and part.endswith(".part")]
            if parts:
                # Stopped while its own file (or folder) is there, so
                # mid-export; Wine turns SIGINT into the console's Ctrl+C.
                os.kill(run.pid, signal.SIGSTOP)
                caught = os.path.exists(os.path.join(out, parts[0]))
                if caught:
                    os.kill(run.pid, signal.SIGINT)
                os.kill(run.pid, signal.SIGCONT)
        stderr = run.communicate(timeout=120)[1].decode("utf-8")
        if caught:
            check(run.returncode == 130, "exit code %d, not 130: %s" % (run.returncode, stderr))
            check(os.listdir(out) == [name], str(os.listdir(out)))
            with open(os.path.join(out, name), "rb") as f:
                check(f.read() == old, "the earlier file changed")
            return
    raise AssertionError("no run was caught in the middle of its export")


def long_expected(name, table):
    return expected_csv(os.path.join(Env.work, name), 0, table)


def make_long_games():
    """Two games whose champion history is long enough (a million records)
    for two runs to overlap and for Ctrl+C to come in the middle."""
    for name, seed in (("long-a", "736"), ("long-b", "7")):
        make_game(os.path.join(Env.work, name), "--bench-only-slot0", "--wrestlers", "300", "--champions", "1000000",
                  "--seed", seed)


_long_games = []


def long_games():
    """Makes the two long games the first time a test needs them."""
    if not _long_games:
        make_long_games()
        _long_games.append(True)


class CommandTest(unittest.TestCase):
    """velkart736-export.exe as a player and a script run it: from a
    terminal, a pipe, a double-click, a dropped folder."""

    @classmethod
    def setUpClass(cls):
        cls.addClassCleanup(wineserver_wait)

    def test_every_slot_s_tables_hold_the_bytes_expected_as_the_linux_window_writes_them(self):
        linux = linux_csvs()
        out = os.path.join(Env.game, "command")
        os.makedirs(out, exist_ok=True)
        # A Windows path relative to the tool folder, as a player would type it.
        result = run_command(["--output", "..\\command"], tool_folder())
        check(result.returncode == 3, "exit code %d, not 3 (some slots stop early): %s"
              % (result.returncode, result.stderr.decode(errors="replace")))
        for slot in range(6):
            for name in CSV_NAMES:
                path = os.path.join(out, "%s-%s.csv" % (name[:5], SLOTS[slot]))
                check(os.path.exists(path), "no %s" % os.path.basename(path))
                with open(path, "rb") as f:
                    data = f.read()
                check(data == expected_csv(Env.game, slot, name[:5]), "%s differs from the bytes expected"
                      % os.path.basename(path))
                if (slot, name) in linux:
                    check(data == linux[(slot, name)], "%s differs from the Linux window's" % os.path.basename(path))

    def test_stdout_takes_the_linux_window_s_bytes_line_ends_untouched(self):
        linux = linux_csvs()
        result = run_command(["--slot", "current", "--table", "rdata", "--stdout"], tool_folder())
        check(result.returncode == 0, "exit code %d" % result.returncode)
        check((0, "Rdata.csv") in linux, "the Linux build wrote no Rdata.csv for slot 0")
        check(result.stdout == linux[(0, "Rdata.csv")], "other bytes than the Linux window's (a text-mode stdout?)")

    def test_a_named_pipe_and_a_folder_as_inputs_fail_at_once_not_regular_files(self):
        folder = special_game("game-special")
        result = run_command(["--slot", "current", "--output", "."], folder)
        check(result.returncode == 2, "exit code %d, not 2: %s" % (result.returncode,
                                                                    result.stderr.decode(errors="replace")))
        check(result.stderr.count(b"not written: cannot open") == 2, result.stderr.decode(errors="replace"))
        check(result.stderr.count(b": not a regular file") == 2, result.stderr.decode(errors="replace"))
        check(os.listdir(folder) == [], "files were written")

    def test_japanese_and_supplementary_folder_names_under_a_western_code_page(self):
        # Names no ANSI code page but Japanese's holds, and 𠮷 (U+20BB7),
        # which none holds; typed as a player would, relative, with "\".
        with open(os.path.join(wine_env()["WINEPREFIX"], "system.reg"), encoding="utf-8", errors="replace") as f:
            code_page = re.search(r'"ACP"="(\d+)"', f.read())
        check(code_page and code_page.group(1) not in ("932", "65001"),
              "the prefix's ANSI code page is Japanese's or UTF-8's: %s" % (code_page and code_page.group(1)))
        for name in ("セーブ 日本語", "𠮷田"):
            named = os.path.join(Env.work, "names", name)
            shutil.copytree(os.path.join(Env.game, "data"), os.path.join(named, "game", "data"))
            os.makedirs(os.path.join(named, "出力"))
            win = "names\\" + name
            result = run_command(["--game", win + "\\game", "--slot", "current", "--output", "names/%s/出力" % name],
                                 Env.work)
            stderr = result.stderr.decode("utf-8")  # UTF-8 when it is no console
            check(result.returncode == 0, "%s: exit code %d: %s" % (name, result.returncode, stderr))
            check(sorted(os.listdir(os.path.join(named, "出力"))) == ["Rdata-current.csv", "Ydata-current.csv"],
                  "%s: %s" % (name, os.listdir(os.path.join(named, "出力"))))
            for table in ("Rdata", "Ydata"):
                with open(os.path.join(named, "出力", table + "-current.csv"), "rb") as f:
                    written = f.read()
                check(written == expected_csv(Env.game, 0, table),
                      "%s: %s-current.csv differs from the bytes expected" % (name, table))
                check("written to %s\\出力\\%s-current.csv" % (win, table) in stderr, stderr)

            missing = run_command(["--game", win + "\\無い", "--slot", "current", "--output", win], Env.work)
            stderr = missing.stderr.decode("utf-8")
            check(missing.returncode == 2, "exit code %d: %s" % (missing.returncode, stderr))
            check("\\%s\\無い: none of the slots' folders" % win in stderr, stderr)
            new_folder = run_command(["--game", win + "\\game", "--slot", "current", "--output",
                                      win + "\\新しい\\出力"], Env.work)
            stderr = new_folder.stderr.decode("utf-8")
            check(new_folder.returncode == 0, "exit code %d: %s" % (new_folder.returncode, stderr))
            check(stderr.splitlines()[0] == "velkart736-export: made the folder %s\\新しい\\出力" % win, stderr)
            check(sorted(os.listdir(os.path.join(named, "新しい", "出力"))) == ["Rdata-current.csv", "Ydata-current.csv"],
                  "%s: %s" % (name, os.listdir(os.path.join(named, "新しい", "出力"))))

    def test_messages_and_help_on_a_console_show_japanese_folder_names_and_text(self):
        # On a terminal Wine gives the program a console, which the message
        # reaches through WriteConsoleW; a narrow write would show "?" for
        # every Japanese character under this code page. (Wine's console
        # shows a character outside the BMP, 𠮷, as two unknown ones.)
        text = console_text(["--game", "名前\\無い", "--slot", "current", "--output", "."], wine_env())
        check("\\名前\\無い: none of the slots' folders" in text, repr(text))
        japanese = console_text(["--game", "名前\\無い", "--slot", "current", "--output", "."], language_env(JAPANESE))
        check("\\名前\\無い にゲームが見つかりません" in japanese, repr(japanese))
        usage = console_text(["--help"], language_env(JAPANESE), code=0)
        check("使い方: velkart736-export [--game DIR]" in usage, repr(usage))

    def test_both_exe_files_speak_japanese_under_a_japanese_locale_and_english_else(self):
        # The user's UI language, which Wine takes from the locale: each
        # program's lines in Japanese under a Japanese one, in English under
        # an English one; as UTF-8 to a pipe.
        for locale, lines in LANGUAGE_LINES.items():
            for program, args, stream, line in lines:
                result = subprocess.run([Env.wine, Env.exe if program == "window" else Env.export_exe, *args],
                                        cwd=tool_folder(), env=language_env(locale), stdin=subprocess.DEVNULL,
                                        capture_output=True, timeout=60)
                shown = getattr(result, stream).decode("utf-8").splitlines()
                check(any(line in each for each in shown), "%s %s under %s: %r" % (program, args, locale, shown))

    def test_six_workbooks_into_a_folder_no_code_page_holds_cell_for_cell_linux_s(self):
        # Into a folder whose name no ANSI code page holds (𠮷 is in none),
        # typed as a player would; the Linux command writes the same
        # workbooks for comparison.
        out, linux_out = os.path.join(Env.work, "ブック𠮷"), os.path.join(Env.work, "workbooks-linux")
        os.makedirs(out)
        os.makedirs(linux_out)
        game_name = os.path.relpath(Env.game, Env.work).replace("/", "\\")
        result = run_command(["--game", game_name, "--format", "xlsx", "--output", "ブック𠮷"], Env.work, timeout=300)
        stderr = result.stderr.decode("utf-8")
        check(result.returncode == 3, "exit code %d, not 3 (some slots stop early): %s" % (result.returncode, stderr))
        linux_run = subprocess.run([os.environ["VELKART_EXPORT_BIN"], "--game", Env.game, "--format", "xlsx",
                                    "--output", linux_out], capture_output=True, timeout=300)
        check(linux_run.returncode == 3, "the Linux command: exit code %d" % linux_run.returncode)
        names = ["velkart736-%s.xlsx" % slot for slot in SLOTS]
        check(sorted(os.listdir(out)) == sorted(names), str(os.listdir(out)))
        for name in names:
            check(same_cells(os.path.join(out, name), os.path.join(linux_out, name)),
                  "%s: other cells than the Linux command's" % name)

    def test_from_a_script_with_no_argument_the_csv_files_in_the_current_folder_no_wait(self):
        # No argument, standard input no console: the CSV files into the
        # current folder, as ever, and no wait for a key.
        tool = os.path.join(Env.work, "script-game", "tool")
        shutil.copytree(os.path.join(Env.game, "data"), os.path.join(Env.work, "script-game", "data"))
        os.makedirs(tool)
        result = run_command([], tool, timeout=60)
        stderr = result.stderr.decode("utf-8")
        check(result.returncode == 0, "exit code %d: %s" % (result.returncode, stderr))
        check(sorted(os.listdir(tool)) == ["Rdata-current.csv", "Ydata-current.csv"], str(os.listdir(tool)))
        check("Press any key" not in stderr, stderr)

    def test_by_double_click_every_slot_s_workbook_beside_it_then_a_wait_for_a_key(self):
        # The .exe in a folder of its own in a copy of the game, as the zip
        # extracts; started from another folder, as start may be.
        copy = os.path.join(Env.work, "double-click-game")
        shutil.copytree(os.path.join(Env.game, "data"), os.path.join(copy, "data"))
        shutil.copytree(os.path.join(Env.game, "save"), os.path.join(copy, "save"))
        exe = beside_exe(os.path.join(copy, "velkart736"))
        run = double_clicked(exe)
        window = workbooks_beside(exe)
        time.sleep(2)
        check(run.poll() is None, "it did not wait for a key: exit code %r" % run.returncode)
        press_key_on_console(window)
        check(run.wait(timeout=30) == 3, "exit code %r, not 3 (some slots stop early)" % run.returncode)
        check(sorted(os.listdir(os.path.dirname(exe))) == WORKBOOKS_AND_EXE, str(os.listdir(os.path.dirname(exe))))
        check(not any(name.endswith(".csv") for name in os.listdir(Env.work)), "CSV files in the starting folder")

    def test_into_a_read_only_tool_folder_the_closing_line_says_nothing_was_written(self):
        # Run from a terminal, which counts as a double-click; the tool
        # folder made immutable (chattr +i), which even root cannot write into.
        copy = os.path.join(Env.work, "read-only-game")
        shutil.copytree(os.path.join(Env.game, "data"), os.path.join(copy, "data"))
        shutil.copytree(os.path.join(Env.game, "save"), os.path.join(copy, "save"))
        exe = beside_exe(os.path.join(copy, "velkart736"))
        subprocess.run(["chattr", "+i", os.path.dirname(exe)], check=True)
        try:
            text = console_text([], wine_env(), code=2, exe=exe, cwd=os.path.dirname(exe))
        finally:
            subprocess.run(["chattr", "-i", os.path.dirname(exe)], check=True)
        check("cannot write into the tool folder: " in text, repr(text))
        check("no file was written; the earlier files are left as they were" in text, repr(text))
        check(" are in " not in text, "it says where files are that were not written: %r" % text)
        check(os.listdir(os.path.dirname(exe)) == ["velkart736-export.exe"], str(os.listdir(os.path.dirname(exe))))

    def test_by_double_click_a_line_per_slot_that_fits_80_columns_below_the_two_folders(self):
        # Run from a terminal, which counts as a double-click: a whole game
        # (the game in progress and save slot 1 a copy of it, four slots
        # unused) in English, the suite's game (every save slot ends early,
        # each for its own reason) in Japanese, the game with the .exe in
        # its own folder (the zip extracted "here") in English, and a
        # folder with no game. Every line but a folder's fits 80 columns, a
        # Japanese character taking two; a longer one would wrap into two
        # lines and no longer match. Below a slot's line, each table that
        # did not end normally: its rows written, then why.
        def slot_line(title, slot, rows_format, *tail, rows_of=None):
            rdata, ydata = expected_rows(slot if rows_of is None else rows_of)
            name = "velkart736-%s" % SLOTS[slot]
            return [title + ": " + rows_format % (name, rdata, ydata), *["  " + line for line in tail]]
        english = "%s.xlsx and .html; %d retired, %d champions"
        japanese = "%s.xlsx と .html、引退力士%d行、優勝力士%d行"
        rdata = lambda slot: expected_rows(slot)[0]
        ydata = lambda slot: expected_rows(slot)[1]
        cases = [
            ("whole-game", {0: 0, 1: 0}, wine_env(), 0, False, lambda game, tool: [
                "game folder: " + windows_path(game), "tool folder: " + windows_path(tool),
                *slot_line("current game", 0, english, "complete"),
                *slot_line("save slot 1", 1, english, "complete", rows_of=0),
                *["save slot %d: unused" % slot for slot in range(2, 6)],
                "the workbooks (.xlsx) and report pages (.html) are in the tool folder",
                "Press any key to close"]),
            ("stopping-game", {slot: slot for slot in range(6)}, language_env(JAPANESE), 3, False, lambda game, tool: [
                "ゲームのフォルダー: " + windows_path(game), "ツールのフォルダー: " + windows_path(tool),
                *slot_line("現在のゲーム", 0, japanese, "最後まで書き出しました"),
                *slot_line("保存スロット1", 1, japanese, "優勝力士の%d行はすべて書き出しました" % ydata(1),
                           "ファイルの最後の%dバイトは1件分に足りないため読んでいません" % fragment(game, 1, CHAMPIONS)),
                *slot_line("保存スロット2", 2, japanese, "引退力士の%d行はすべて書き出しました" % rdata(2),
                           "ファイルの最後の%dバイトは1件分に足りないため読んでいません" % fragment(game, 2, RETIRED)),
                *slot_line("保存スロット3", 3, japanese, "引退力士は%d行を書き出したところで止まりました" % rdata(3),
                           "retirerikisi.dat と r_kiroku.dat の力士IDが食い違っています"),
                *slot_line("保存スロット4", 4, japanese, "引退力士は%d行を書き出したところで止まりました" % rdata(4),
                           "r_kiroku.dat のレコードが途切れています"),
                *slot_line("保存スロット5", 5, japanese, "引退力士は%d行を書き出したところで止まりました" % rdata(5),
                           "r_kiroku.dat が retirerikisi.dat より先に終わっています"),
                "ブック（.xlsx）とレポート（.html）はツールのフォルダーにあります",
                "何かキーを押すと閉じます"]),
            ("extracted-here", {0: 0, 1: 1}, wine_env(), 3, True, lambda game, tool: [
                "game folder: " + windows_path(game),
                "the tool is in the game folder, so its files are written there too",
                *slot_line("current game", 0, english, "complete"),
                *slot_line("save slot 1", 1, english, "champions: %d rows, all written" % ydata(1),
                           "the file's last %d bytes are less than one record and were not read"
                           % fragment(game, 1, CHAMPIONS)),
                *["save slot %d: unused" % slot for slot in range(2, 6)],
                "the workbooks (.xlsx) and report pages (.html) are in the game folder",
                "Press any key to close"]),
            ("no-game", {}, language_env(JAPANESE), 2, False, lambda game, tool: [
                "ゲームが見つかりません。次のフォルダーには data も save もありません:",
                "  " + windows_path(game),
                "このツールのフォルダーをゲームの data と save の隣に置くか、",
                "ゲームのフォルダーを velkart736-export.exe にドロップしてください",
                "何かキーを押すと閉じます"]),
        ]
        for name, slots, env, code, in_game, expected in cases:
            with self.subTest(game=name):
                game = game_copy(name, slots) if slots else os.path.join(Env.work, name)
                if in_game:
                    exe = shutil.copy(Env.export_exe, game)
                else:
                    exe = beside_exe(os.path.join(game, "velkart736"))
                lines = [line.rstrip() for line in console_lines([], env, code=code, exe=exe, cwd=os.path.dirname(exe))]
                lines = [line for line in lines if line]
                check(lines == expected(game, os.path.dirname(exe)), "\n".join(lines))
                wide = [line for line in lines if columns(line) > 80 and windows_path(game) not in line]
                check(not wide, "over 80 columns: %r" % wide)
                if in_game:
                    # The files beside the .exe, in the game's own folder.
                    check(sorted(os.listdir(game)) == sorted(["data", "save"] + [name for name in WORKBOOKS_AND_EXE
                          if not name.startswith(("velkart736-save2", "velkart736-save3", "velkart736-save4",
                                                  "velkart736-save5"))]), str(os.listdir(game)))

    def test_by_double_click_the_names_file_beside_it_is_read_and_shown(self):
        # Run from a terminal, which counts as a double-click: velkart736-names.txt
        # beside the .exe as Notepad saves it (Shift-JIS, CRLF), with one line
        # that is no name; its lines come before the slots', and the pages show its names.
        game = game_copy("names-game", {0: 0})
        exe = beside_exe(os.path.join(game, "velkart736"))
        with open(os.path.join(os.path.dirname(exe), "velkart736-names.txt"), "wb") as f:
            f.write("番付 3 = 関脇\r\nno name here\r\n部屋 42 = 宮城野\r\n".encode("cp932"))
        lines = [line.rstrip() for line in console_lines([], wine_env(), code=0, exe=exe, cwd=os.path.dirname(exe))]
        told = [line for line in lines if line.startswith("velkart736-names.txt")]
        check(told == ['velkart736-names.txt, line 2 skipped: no "=" between the code and the name',
                       "velkart736-names.txt: 2 names read; 1 line skipped"], "\n".join(lines))
        check(lines.index(told[-1]) < min(i for i, line in enumerate(lines) if line.startswith("current game: ")),
              "\n".join(lines))
        with open(os.path.join(os.path.dirname(exe), "velkart736-current.html"), encoding="utf-8") as f:
            page = f.read()
        check('{"rank":{"3":"関脇（3）"},"stable":{"42":"宮城野（42）"}}' in page, "the page has no names")

    def test_a_game_s_folder_dropped_on_it_gives_the_workbooks_beside_the_exe(self):
        # The game's folder dropped on an .exe that stands elsewhere.
        exe = beside_exe(os.path.join(Env.work, "desktop"))
        run = double_clicked(exe, "Z:" + Env.game.replace("/", "\\"))
        window = workbooks_beside(exe)
        press_key_on_console(window)
        check(run.wait(timeout=30) == 3, "exit code %r, not 3" % run.returncode)

    def test_by_double_click_with_no_game_around_it_a_wait_for_a_key_and_exit_code_2(self):
        exe = beside_exe(os.path.join(Env.work, "nowhere", "velkart736"))
        run = double_clicked(exe)
        window = wait_until(console_window, timeout=30)
        check(window, "no console window")
        time.sleep(2)
        check(run.poll() is None, "it did not wait for a key: exit code %r" % run.returncode)
        press_key_on_console(window)
        check(run.wait(timeout=30) == 2, "exit code %r, not 2" % run.returncode)
        check(os.listdir(os.path.dirname(exe)) == ["velkart736-export.exe"], str(os.listdir(os.path.dirname(exe))))

    def test_the_champions_workbook_in_a_folder_whose_path_is_over_260_characters(self):
        # Over MAX_PATH (260) once the drive is put in front, as Explorer
        # makes it easy to get: a folder in a folder in a folder...
        parts = ["長いフォルダ名の%02d番目" % n for n in range(20)]
        out = os.path.join(Env.work, "long", *parts)
        os.makedirs(out)
        windows = "long\\" + "\\".join(parts)
        check(len("Z:" + Env.work + "\\" + windows) > 260, "the path is not long")
        game_name = os.path.relpath(Env.game, Env.work).replace("/", "\\")
        # The champions alone: their charts sheet has no cell, whose
        # temporary file only the command closes (the folder stays else).
        result = run_command(["--game", game_name, "--slot", "current", "--table", "ydata", "--format", "xlsx",
                              "--output", windows], Env.work, timeout=300)
        stderr = result.stderr.decode("utf-8")
        check(result.returncode == 0, "exit code %d: %s" % (result.returncode, stderr))
        check(os.listdir(out) == ["velkart736-current.xlsx"], str(os.listdir(out)))
        check(same_cells(os.path.join(out, "velkart736-current.xlsx"), linux_workbook("long", "--table", "ydata")),
              "other cells than the Linux command's")

    def test_temp_named_outside_the_code_page_and_a_read_only_working_folder(self):
        # TEMP and TMP come from the prefix's registry, not from the Unix
        # environment. A folder named 一時𠮷 (𠮷 is in no ANSI code page),
        # and a working folder that takes no file when it can be mounted so.
        temp = os.path.join(Env.work, "一時𠮷")
        os.makedirs(temp)
        out = os.path.join(Env.work, "temp-out")
        os.makedirs(out)
        cwd = os.path.join(Env.work, "read-only")
        os.makedirs(cwd)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "ro,size=4k", "tmpfs", cwd],
                                 capture_output=True).returncode == 0
        if not mounted:
            print("      (the working folder is writable: no read-only mount here)", flush=True)
        saved = {}
        try:
            for name in ("TEMP", "TMP"):
                query = subprocess.run([Env.wine, "reg", "query", "HKCU\\Environment", "/v", name], env=wine_env(),
                                       capture_output=True, timeout=60).stdout.decode("utf-8", "replace")
                found = re.search(r"%s\s+(REG_\w+)\s+(.*?)\r?$" % name, query, re.M)
                saved[name] = found.groups() if found else None
                subprocess.run([Env.wine, "reg", "add", "HKCU\\Environment", "/v", name, "/t", "REG_SZ", "/d",
                                "Z:" + temp.replace("/", "\\"), "/f"], env=wine_env(), check=True,
                               capture_output=True, timeout=60)
            result = run_command(["--game", Env.game, "--slot", "current", "--format", "xlsx", "--output", out], cwd,
                                 timeout=300)
        finally:
            for name, value in saved.items():
                restore = ["/t", value[0], "/d", value[1], "/f"] if value else ["/f"]
                subprocess.run([Env.wine, "reg", "delete" if not value else "add", "HKCU\\Environment", "/v", name,
                                *restore], env=wine_env(), capture_output=True, timeout=60)
            if mounted:
                subprocess.run(["umount", cwd], check=True, timeout=60)
        stderr = result.stderr.decode("utf-8")
        check(result.returncode == 0, "exit code %d: %s" % (result.returncode, stderr))
        check("[ERROR]" not in stderr, stderr)
        check(os.listdir(out) == ["velkart736-current.xlsx"], str(os.listdir(out)))
        check(os.listdir(temp) == [], "left in TEMP: %s" % os.listdir(temp))
        check(same_cells(os.path.join(out, "velkart736-current.xlsx"), linux_workbook("temp")),
              "other cells than the Linux command's")

    def test_two_runs_into_one_folder_each_write_whole_files_and_leave_nothing_else(self):
        long_games()
        out = os.path.join(Env.work, "side-by-side")
        os.makedirs(out)
        runs = [start_long(name, "side-by-side") for name in ("long-a", "long-b")]
        for run in runs:
            stderr = run.communicate(timeout=300)[1].decode("utf-8")
            check(run.returncode == 0, "exit code %d: %s" % (run.returncode, stderr))
        check(sorted(os.listdir(out)) == ["Rdata-current.csv", "Ydata-current.csv"], str(os.listdir(out)))
        for table in ("Rdata", "Ydata"):
            with open(os.path.join(out, table + "-current.csv"), "rb") as f:
                written = f.read()
            check(written in [long_expected(name, table) for name in ("long-a", "long-b")],
                  "%s-current.csv is neither run's whole file" % table)

    def test_ctrl_c_mid_export_removes_the_run_s_file_and_keeps_the_earlier_one(self):
        long_games()
        control_c("Ydata-current.csv")

    def test_ctrl_c_mid_workbook_removes_the_run_s_folder_and_keeps_the_earlier_one(self):
        # The library's temporary files in the run's folder are open until
        # the process ends: the folder must go all the same.
        long_games()
        control_c("velkart736-current.xlsx", "--format", "xlsx")


class WindowTest(unittest.TestCase):
    """velkart736.exe's window: one copy runs through the class, in the
    game's tool folder."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tool_folder()
        cls.command = [Env.wine, Env.exe]
        cls.tool = Tool(cls.command, cls.folder, wine_env())
        cls.addClassCleanup(wineserver_wait)
        cls.addClassCleanup(cls.tool.stop)
        cls.tool.find_window(by_pid=False, timeout=30)
        wait_for_menu(cls.tool, timeout=30)

    def move(self, x, y):
        xdotool("mousemove", "--window", self.tool.window, x + self.tool.offset[0], y + self.tool.offset[1])

    def test_the_menu_s_19_labels_in_their_cells_in_black_white_and_green_only(self):
        faults = menu_faults(self.tool)
        check(not faults, "; ".join(faults))

    def test_a_second_copy_ends_at_once_with_exit_code_255_while_the_first_runs(self):
        other = os.path.join(Env.work, "second")
        os.makedirs(other, exist_ok=True)
        begun = time.monotonic()
        result = subprocess.run(self.command, cwd=other, env=wine_env(), capture_output=True, timeout=20)
        check(result.returncode == 255, "exit code %d, not 255" % result.returncode)
        windows = visible_windows()
        check(windows == [self.tool.window], "windows now: %s" % windows)
        check(self.tool.process.poll() is None, "the first copy ended")
        check(time.monotonic() - begun < 20, "the second copy took %.1f s" % (time.monotonic() - begun))

    def test_help_and_version_answer_into_a_pipe_with_exit_code_0_while_a_copy_runs(self):
        # A GUI-subsystem .exe writing into the pipe its starter gave it,
        # before the lock the running copy holds is looked at.
        other = os.path.join(Env.work, "answers")
        os.makedirs(other, exist_ok=True)
        version = run_command(["--version"], other).stdout.decode().split()[-1]
        for option, start in (("--version", "velkart736 %s\n" % version), ("--help", "Usage: velkart736 ")):
            result = subprocess.run(self.command + [option], cwd=other, env=wine_env(), capture_output=True,
                                    timeout=20)
            check(result.returncode == 0, "%s: exit code %d, not 0" % (option, result.returncode))
            check(result.stdout.decode().startswith(start), "%s printed %r" % (option, result.stdout))
        check(not os.listdir(other), "they wrote %s" % os.listdir(other))
        check(visible_windows() == [self.tool.window], "windows now: %s" % visible_windows())

    def test_a_second_copy_brings_the_first_window_to_the_front_and_says_so(self):
        # Wine keeps the X focus where it was (it thinks its window is
        # in front still), so only the stacking is checked here.
        os.makedirs(os.path.join(Env.work, "second"), exist_ok=True)
        cover = Cover()
        try:
            check(not self.tool.menu_shown(), "the covering window does not hide the menu")
            result = subprocess.run(self.command, cwd=os.path.join(Env.work, "second"), env=wine_env(),
                                    capture_output=True, timeout=20)
            check(result.returncode == 255, "exit code %d, not 255" % result.returncode)
            check(result.stderr.replace(b"\r\n", b"\n") ==
                  b"Velkart736: already running; its window is brought to the front\n",
                  "stderr: %r" % result.stderr)
            check(wait_until(self.tool.menu_shown, timeout=5), "the window stayed behind the other one")
        finally:
            cover.stop()

    def test_a_close_request_leaves_it_running(self):
        subprocess.run([Env.close_request, self.tool.window], check=True, timeout=10)
        # Without a window manager Wine takes about 2 s to destroy a
        # window, so a copy that obeyed would still be there at 1.5 s.
        check(self.tool.wait_exit(5) is None, "it ended with %r" % self.tool.process.returncode)
        check(visible_windows() == [self.tool.window], "the window went away")
        wait_for_menu(self.tool, timeout=5)

    def test_a_double_click_on_an_export_label_leaves_its_screen_up_until_a_later_press(self):
        self.tool.focus()
        self.move(*label_point(0, "Ydata.csv"))
        xdotool("mousedown", 1, "sleep", CLICK_HOLD, "mouseup", 1, "sleep", CLICK_HOLD,
                "mousedown", 1, "sleep", CLICK_HOLD, "mouseup", 1)
        check(wait_until(lambda: completion_shown(self.tool)), "no completion screen")
        check(self.tool.wait_exit(0.7) is None, "it ended with %r" % self.tool.process.returncode)
        check(completion_shown(self.tool), "the double-click's second press dismissed the screen")
        self.tool.click(320, 400)
        wait_for_menu(self.tool)
        time.sleep(0.3)  # the menu's pause after an export

    def test_a_press_dragged_out_of_the_window_and_back_does_not_dismiss_the_screen(self):
        ydata = os.path.join(self.folder, "Ydata.csv")
        rdata = os.path.join(self.folder, "Rdata.csv")
        for path in (ydata, rdata):
            if os.path.exists(path):
                os.remove(path)
        self.tool.focus()
        self.move(*label_point(0, "Ydata.csv"))
        xdotool("mousedown", 1)
        try:
            check(wait_until(lambda: completion_shown(self.tool)), "no completion screen")
            xdotool("mousemove", 1000, 740)  # out of the window, still held
            self.move(*label_point(5, "Rdata.csv"))  # back in, over a label
            check(self.tool.wait_exit(0.7) is None, "it ended with %r" % self.tool.process.returncode)
            check(completion_shown(self.tool), "the held press dismissed the screen")
        finally:
            xdotool("mouseup", 1)
        self.tool.key()
        wait_for_menu(self.tool)
        check(self.tool.wait_exit(0.5) is None, "it ended with %r" % self.tool.process.returncode)
        check(not os.path.exists(rdata), "slot 5's label ran")

    def test_every_label_writes_the_bytes_expected_as_the_linux_build_does(self):
        linux = linux_csvs()
        for slot in EXPORT_SLOTS:
            for name in CSV_NAMES:
                with self.subTest(slot=slot, csv=name):
                    data = run_export(self.tool, slot, name)
                    expected = expected_csv(Env.game, slot, name[:5])
                    check(data == expected, "%d bytes differ from the %d expected" % (len(data), len(expected)))
                    check((slot, name) in linux, "the Linux build wrote no %s for slot %d" % (name, slot))
                    check(data == linux[(slot, name)], "the Linux build wrote other bytes")


class QuitTest(unittest.TestCase):
    """velkart736.exe's own end, and what its Log.txt says by then."""

    @classmethod
    def setUpClass(cls):
        cls.addClassCleanup(wineserver_wait)

    def test_the_quit_label_ends_it_with_0_and_log_txt_names_the_folder_and_every_slot_s_files(self):
        folder = tool_folder()
        tool = Tool([Env.wine, Env.exe], folder, wine_env())
        self.addCleanup(tool.stop)
        tool.find_window(by_pid=False, timeout=30)
        wait_for_menu(tool, timeout=30)
        tool.click(*QUIT_POINT)
        code = tool.wait_exit(20)
        check(code == 0, "exit code %r" % code)
        with open(os.path.join(folder, "Log.txt"), "rb") as f:
            lines = f.read().decode().split("\r\n")
        found = "folder found; retirerikisi.dat found, r_kiroku.dat found, rekidai_yuushourikisi.dat found"
        slots = ["game in progress (../data)"] + ["save slot %d (../save/save%d)" % (n, n) for n in range(1, 6)]
        check(re.match(r"^Velkart736 \d+\.\d+\.\d+ \(Windows x86_64\)$", lines[0]), "first line %r" % lines[0])
        check(lines[1:3] == ["ChangeWindowMode: windowed mode requested",
                             "ChangeWindowMode: the window will have a 640x480 client area"], "%r" % lines[1:3])
        # Wine shows the Linux folder as a path on its drive Z:.
        check(lines[3] == "working folder: Z:" + os.path.realpath(folder).replace("/", "\\"), "%r" % lines[3])
        check(lines[4:] == [slot + ": " + found for slot in slots] + [""], "%r" % lines[4:])


class SpecialInputWindowTest(unittest.TestCase):
    """velkart736.exe on a game whose inputs are not regular files."""

    @classmethod
    def setUpClass(cls):
        cls.addClassCleanup(wineserver_wait)

    def test_a_named_pipe_as_retirerikisi_dat_the_failure_screen_its_path_in_log_txt_and_a_key_ends_it(self):
        # The window .exe with a named pipe as retirerikisi.dat: the failure
        # screen, not a frozen window.
        folder = special_game("game-special-window")
        tool = Tool([Env.wine, Env.exe], folder, wine_env())
        self.addCleanup(tool.stop)
        tool.find_window(by_pid=False, timeout=30)
        wait_for_menu(tool, timeout=30)
        tool.click(*label_point(0, "Rdata.csv"))
        check(wait_until(lambda: tool.has_ink(250, 208, 450, 224, WHITE), timeout=15), "no failure screen")
        with open(os.path.join(folder, "Log.txt"), "rb") as f:
            last = f.read().decode().split("\r\n")[-2]
        path = "Z:" + os.path.realpath(os.path.join(folder, "..", "data", "dat", "retirerikisi.dat")).replace("/", "\\")
        check(last.startswith("Rdata.csv not written: cannot open %s: " % path), "Log.txt ends in %r" % last)
        tool.key()
        code = tool.wait_exit(20)
        check(code == 0, "exit code %r after the key" % code)
        check(not os.path.exists(os.path.join(folder, "Rdata.csv")), "Rdata.csv was written")


if __name__ == "__main__":
    unittest.main(verbosity=2)
