#!/usr/bin/env python3
"""velkart736-export against a game made by tools/make_game.py: a table of
command lines, each checked for its exit code, the files it leaves, their
bytes (those make_game.py works out, which the window's end-to-end tests
hold the window to) and its lines on standard error.

    cli_test.py VELKART736_EXPORT
"""
import json
import os
import re
import resource
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from game import SLOTS, expected_csv, make_game, slot_folder  # noqa: E402
from mid_export import interrupt_mid_export  # noqa: E402
BIN = ""
RETIRED_SIZE, CAREER_SIZE, CHAMPION_SIZE = 1205, 19864, 41


def input_path(game, slot, name):
    folder = slot_folder(game, slot)
    return os.path.join(folder, name) if name == "rekidai_yuushourikisi.dat" else os.path.join(folder, "dat", name)


def all_files():
    return {"%s-%s.csv" % (table, SLOTS[slot]): (slot, table) for slot in range(6) for table in ("Rdata", "Ydata")}


class Run:
    def __init__(self, result):
        self.code = result.returncode
        self.stdout = result.stdout
        self.stderr = result.stderr.decode("utf-8", "replace")
        self.lines = self.stderr.splitlines()


class CommandTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pristine = tempfile.mkdtemp(prefix="velkart-cli-game-")
        make_game(cls.pristine)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.pristine, ignore_errors=True)

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="velkart-cli-")
        self.game = os.path.join(self.work, "game")
        shutil.copytree(self.pristine, self.game)
        self.tool = os.path.join(self.game, "tool")
        self.out = os.path.join(self.work, "out")
        os.mkdir(self.out)

    def tearDown(self):
        os.chmod(self.out, 0o755)
        shutil.rmtree(self.work, ignore_errors=True)

    def run_tool(self, *args, cwd=None, preexec=None, command=None):
        result = subprocess.run((command or []) + [BIN, *args], cwd=cwd or self.tool, capture_output=True,
                                timeout=60, preexec_fn=preexec)
        return Run(result)

    def as_nobody(self):
        """A command prefix that drops root, who writes anywhere, to nobody
        (who may read the game only); nothing for anyone else."""
        if os.geteuid() != 0:
            return []
        setpriv = shutil.which("setpriv")
        if not setpriv:
            self.skipTest("running as root without setpriv")
        os.chmod(self.work, 0o755)
        os.chmod(self.game, 0o755)
        return [setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"]

    def expected(self, slot, table):
        return expected_csv(self.game, slot, table)

    def out_files(self):
        return sorted(os.listdir(self.out))

    def assert_written(self, names):
        """Exactly these files in the output folder, each with its expected bytes."""
        self.assertEqual(self.out_files(), sorted(names))
        for name in names:
            slot, table = all_files()[name]
            with open(os.path.join(self.out, name), "rb") as f:
                self.assertEqual(f.read(), self.expected(slot, table), name)

    def line_for(self, run, label):
        lines = [line for line in run.lines if line.startswith("velkart736-export: %s:" % label)]
        self.assertEqual(len(lines), 1, "one line for %s in:\n%s" % (label, run.stderr))
        return lines[0]

    # ------------------------------------------------------------ whole runs

    def test_every_slot_and_table_into_a_folder(self):
        run = self.run_tool("--output", self.out)
        # The generated game has slots that stop early, none that fail.
        self.assertEqual(run.code, 3, run.stderr)
        self.assert_written(all_files())
        self.assertEqual(len(run.lines), 12, run.stderr)
        current = self.line_for(run, "current rdata")
        rows = self.expected(0, "Rdata").count(b"\r\n") - 1
        self.assertIn(": %d rows written to %s" % (rows, os.path.join(self.out, "Rdata-current.csv")), current)
        self.assertIn("complete", current)

    def test_several_formats_each_write_their_files(self):
        run = self.run_tool("--slot", "save1", "--format", "xlsx,html,xlsx", "--output", self.out)
        self.assertEqual(run.code, 3, run.stderr)
        self.assertEqual(self.out_files(), ["velkart736-save1.html", "velkart736-save1.xlsx"])
        # A line per table and file, the workbook's first: a format named twice is written once.
        self.assertEqual([line.split(" written to ")[1].split(";")[0] for line in run.lines],
                         [os.path.join(self.out, "velkart736-save1.%s" % kind) for kind in ("xlsx", "xlsx", "html", "html")])

    def test_each_slot_alone_has_its_own_exit_code_and_end(self):
        # Ends the generated game's slots reach: (slot, table, exit code, words on the line).
        retired2 = os.path.getsize(input_path(self.game, 2, "retirerikisi.dat"))
        career4 = os.path.getsize(input_path(self.game, 4, "r_kiroku.dat"))
        champion1 = os.path.getsize(input_path(self.game, 1, "rekidai_yuushourikisi.dat"))
        cases = [
            ("current", "rdata", 0, "complete: retirerikisi.dat read to its end"),
            ("0", "ydata", 0, "complete: rekidai_yuushourikisi.dat read to its end"),
            ("save1", "ydata", 3, "a record cut short at byte %d" % (champion1 // CHAMPION_SIZE * CHAMPION_SIZE)),
            ("2", "rdata", 3, "a record cut short at byte %d" % (retired2 // RETIRED_SIZE * RETIRED_SIZE)),
            ("save3", "rdata", 3, "the wrestler identifiers of retirerikisi.dat and r_kiroku.dat differ"),
            ("save4", "rdata", 3, "a record cut short at byte %d" % (career4 // CAREER_SIZE * CAREER_SIZE)),
            ("save4", "ydata", 0, "0 rows written"),
            ("save5", "rdata", 3, "r_kiroku.dat ended before retirerikisi.dat"),
        ]
        for slot_arg, table, code, words in cases:
            with self.subTest(slot=slot_arg, table=table):
                slot = int(slot_arg) if slot_arg.isdigit() else SLOTS.index(slot_arg)
                for name in self.out_files():
                    os.remove(os.path.join(self.out, name))
                run = self.run_tool("--slot", slot_arg, "--table", table, "--output", self.out)
                self.assertEqual(run.code, code, run.stderr)
                name = "%s-%s.csv" % (table.capitalize(), SLOTS[slot])
                self.assert_written([name])
                self.assertIn(words, self.line_for(run, "%s %s" % (SLOTS[slot], table)))

    def test_a_fragment_at_the_end_of_a_table_s_first_file_is_told_as_such_and_still_ends_with_3(self):
        # (slot, table, its first file and record size, how the line ends); a
        # record cut short in the second file lost rows, so it stopped early.
        cases = [
            (1, "ydata", "rekidai_yuushourikisi.dat", CHAMPION_SIZE, "fragment"),
            (2, "rdata", "retirerikisi.dat", RETIRED_SIZE, "fragment"),
            (4, "rdata", "r_kiroku.dat", CAREER_SIZE, "stopped early: a record cut short at byte"),
        ]
        for slot, table, name, size, end in cases:
            with self.subTest(slot=slot, table=table):
                run = self.run_tool("--slot", str(slot), "--table", table, "--output", self.out)
                self.assertEqual(run.code, 3, run.stderr)
                line = self.line_for(run, "%s %s" % (SLOTS[slot], table))
                file_size = os.path.getsize(input_path(self.game, slot, name))
                if end == "fragment":
                    end = ("every record read but the file's last %d bytes, less than one record: a record cut short "
                           "at byte %d" % (file_size % size, file_size // size * size))
                self.assertIn("; " + end, line)

    def test_the_page_says_when_it_was_written_to_the_minute_in_local_time(self):
        # A zone nine hours east of UTC, spelt so that no zone file is needed.
        before = time.time()
        result = subprocess.run([BIN, "--slot", "current", "--format", "html", "--output", self.out], cwd=self.tool,
                                capture_output=True, timeout=60, env=dict(os.environ, TZ="JST-9"))
        after = time.time()
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(self.out, "velkart736-current.html"), encoding="utf-8") as f:
            written = f.read().split("<dt>書き出した日時</dt><dd>")[1].split("</dd>")[0]
        self.assertRegex(written, r"^\d{4}-\d\d-\d\d \d\d:\d\d$")
        self.assertIn(written, {time.strftime("%Y-%m-%d %H:%M", time.gmtime(t + 9 * 3600)) for t in (before, after)})

    def test_options_may_carry_their_value_after_an_equals_sign(self):
        run = self.run_tool("--game=..", "--slot=save4", "--table=ydata", "--output=" + self.out)
        self.assertEqual(run.code, 0, run.stderr)
        self.assert_written(["Ydata-save4.csv"])

    def test_one_table_to_standard_output(self):
        for slot, table in ((0, "rdata"), (3, "rdata"), (1, "ydata")):
            with self.subTest(slot=slot, table=table):
                run = self.run_tool("--game", self.game, "--slot", str(slot), "--table", table, "--stdout",
                                    cwd=self.out)
                self.assertEqual(run.stdout, self.expected(slot, table.capitalize()))
                self.assertEqual(run.code, 0 if slot == 0 else 3, run.stderr)
                self.assertIn("written to standard output", run.stderr)
                self.assertEqual(self.out_files(), [])

    # ------------------------------------------------------------ failures

    def test_a_missing_file_fails_its_slot_and_the_others_are_still_written(self):
        missing = input_path(self.game, 4, "r_kiroku.dat")
        os.remove(missing)
        run = self.run_tool("--output", self.out)
        self.assertEqual(run.code, 2, run.stderr)  # 2 wins over the other slots' 3
        self.assert_written([name for name in all_files() if name != "Rdata-save4.csv"])
        line = self.line_for(run, "save4 rdata")
        self.assertIn("not written", line)
        self.assertIn(os.path.relpath(missing, self.tool), os.path.normpath(line.split("cannot open ")[1]))
        self.assertIn("no such file", line)

    def test_an_unused_save_slot_is_skipped_but_a_named_one_is_an_error(self):
        for name in ("retirerikisi.dat", "r_kiroku.dat", "rekidai_yuushourikisi.dat"):
            os.remove(input_path(self.game, 5, name))
        run = self.run_tool("--output", self.out)
        self.assertEqual(run.code, 3, run.stderr)
        self.assert_written([name for name in all_files() if not name.endswith("save5.csv")])
        self.assertIn("velkart736-export: save5: skipped", run.stderr)
        self.assertEqual(len(run.lines), 11, run.stderr)

        named = self.run_tool("--slot", "save5", "--output", self.out)
        self.assertEqual(named.code, 2, named.stderr)
        self.assertIn("not written", self.line_for(named, "save5 ydata"))

    def test_an_input_that_is_not_a_regular_file_fails_as_a_missing_one_without_hanging(self):
        # A named pipe no one writes to would block a plain open for ever.
        for name in ("retirerikisi.dat", "r_kiroku.dat", "rekidai_yuushourikisi.dat"):
            for kind in ("pipe", "folder"):
                with self.subTest(file=name, kind=kind):
                    for written in self.out_files():
                        os.remove(os.path.join(self.out, written))
                    path = input_path(self.game, 1, name)
                    saved = path + ".saved"
                    os.rename(path, saved)
                    if kind == "pipe":
                        os.mkfifo(path)
                    else:
                        os.mkdir(path)
                    try:
                        run = self.run_tool("--slot", "save1", "--output", self.out)
                    finally:
                        (os.remove if kind == "pipe" else os.rmdir)(path)
                        os.rename(saved, path)
                    self.assertEqual(run.code, 2, run.stderr)
                    table = "ydata" if name.startswith("rekidai") else "rdata"
                    self.assertIn("not a regular file", self.line_for(run, "save1 " + table))
                    self.assertNotIn(table.capitalize() + "-save1.csv", self.out_files())

    def test_the_game_in_progress_is_never_skipped(self):
        shutil.rmtree(os.path.join(self.game, "data"))
        run = self.run_tool("--slot", "all", "--table", "ydata", "--output", self.out)
        self.assertEqual(run.code, 2, run.stderr)
        self.assertIn("cannot open", self.line_for(run, "current ydata"))

    def test_a_failure_leaves_the_earlier_file_as_it_was(self):
        old = b"an earlier export\r\n"
        target = os.path.join(self.out, "Rdata-save4.csv")
        with open(target, "wb") as f:
            f.write(old)
        os.remove(input_path(self.game, 4, "retirerikisi.dat"))
        run = self.run_tool("--slot", "4", "--table", "rdata", "--output", self.out)
        self.assertEqual(run.code, 2, run.stderr)
        self.assertEqual(self.out_files(), ["Rdata-save4.csv"])
        with open(target, "rb") as f:
            self.assertEqual(f.read(), old)

    def test_a_write_that_fails_part_way_leaves_the_earlier_file_and_no_other(self):
        old = b"an earlier export\r\n"
        target = os.path.join(self.out, "Rdata-current.csv")
        with open(target, "wb") as f:
            f.write(old)

        def limit_file_size():
            # Writes past 1000 bytes fail (EFBIG) instead of killing the process.
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (1000, resource.getrlimit(resource.RLIMIT_FSIZE)[1]))
        run = self.run_tool("--slot", "current", "--table", "rdata", "--output", self.out, preexec=limit_file_size)
        self.assertEqual(run.code, 2, run.stderr)
        self.assertIn("cannot write", self.line_for(run, "current rdata"))
        self.assertEqual(self.out_files(), ["Rdata-current.csv"])
        with open(target, "rb") as f:
            self.assertEqual(f.read(), old)

    def test_an_output_folder_that_takes_no_file_is_said_once_before_any_input_is_read(self):
        # A line about any table would show an input was tried.
        a_file = os.path.join(self.work, "a-file")
        open(a_file, "wb").close()
        cases = [
            ("a file", a_file, "not a folder"),
            ("under a file", os.path.join(a_file, "new"), "cannot make it: Not a directory"),
            ("unwritable", self.out, "Permission denied"),
            ("not to be made", os.path.join(self.out, "new"), "cannot make it: Permission denied"),
        ]
        for kind, folder, why in cases:
            with self.subTest(folder=kind):
                command = []
                if kind in ("unwritable", "not to be made"):
                    command = self.as_nobody()
                    os.chmod(self.out, 0o555)
                run = self.run_tool("--game", self.game, "--output", folder, command=command)
                self.assertEqual(run.code, 2, run.stderr)
                self.assertEqual(run.lines, ["velkart736-export: cannot write into %s: %s" % (folder, why)])
                self.assertEqual(self.out_files(), [])
                self.assertFalse(os.path.exists(os.path.join(self.work, "nowhere")))

    def test_run_in_the_game_s_own_folder_it_says_once_where_it_looked(self):
        # The default --game is "..": from the game's folder that is the
        # folder above it, which holds no slot's folder.
        for cwd, shown in ((self.game, os.path.dirname(self.game)), (self.out, self.work)):
            with self.subTest(cwd=cwd):
                run = self.run_tool("--output", self.out, cwd=cwd)
                self.assertEqual(run.code, 2, run.stderr)
                self.assertEqual(run.lines, [
                    "velkart736-export: no game in %s: none of the slots' folders (data, save/save1 ... save/save5) "
                    "is there; --game names the game's folder, the one that holds them" % shown])
                self.assertEqual(self.out_files(), [])

    def test_a_missing_output_folder_is_made_with_its_parents(self):
        for relative in ("dated", os.path.join("csv", "2026", "12-15")):
            with self.subTest(folder=relative):
                folder = os.path.join(self.out, relative)
                run = self.run_tool("--slot", "current", "--output", folder)
                self.assertEqual(run.code, 0, run.stderr)
                self.assertEqual(run.lines[0], "velkart736-export: made the folder %s" % folder)
                self.assertEqual(len(run.lines), 3, run.stderr)
                self.assertEqual(sorted(os.listdir(folder)), ["Rdata-current.csv", "Ydata-current.csv"])
                again = self.run_tool("--slot", "current", "--output", folder)
                self.assertEqual(again.code, 0, again.stderr)
                self.assertNotIn("made the folder", again.stderr)

    def test_a_folder_at_the_final_name_is_not_replaced(self):
        os.mkdir(os.path.join(self.out, "Ydata-save4.csv"))
        run = self.run_tool("--slot", "save4", "--table", "ydata", "--output", self.out)
        self.assertEqual(run.code, 2, run.stderr)
        self.assertIn("not written: cannot replace %s: not a regular file" % os.path.join(self.out, "Ydata-save4.csv"),
                      self.line_for(run, "save4 ydata"))
        self.assertEqual(self.out_files(), ["Ydata-save4.csv"])
        self.assertEqual(os.listdir(os.path.join(self.out, "Ydata-save4.csv")), [])

    def test_a_link_at_the_temporary_name_is_never_followed(self):
        # The first name a run tries for its file, planted in the child
        # between fork and exec, where its process id is already the run's.
        victim = os.path.join(self.work, "victim")
        with open(victim, "wb") as f:
            f.write(b"not the export's\n")
        nowhere = os.path.join(self.work, "nowhere")
        for target in (victim, nowhere):
            with self.subTest(target=os.path.basename(target)):
                for name in self.out_files():
                    os.remove(os.path.join(self.out, name))

                def plant_link(target=target):
                    os.symlink(target, os.path.join(self.out, "Ydata-save4.csv.%d.part" % os.getpid()))
                run = self.run_tool("--slot", "save4", "--table", "ydata", "--output", self.out, preexec=plant_link)
                self.assertEqual(run.code, 0, run.stderr)
                links = [name for name in self.out_files() if name.endswith(".part")]
                self.assertEqual(len(links), 1, self.out_files())
                self.assertEqual(os.readlink(os.path.join(self.out, links[0])), target)
                self.assertEqual(self.out_files(), sorted(["Ydata-save4.csv", links[0]]))
                with open(os.path.join(self.out, "Ydata-save4.csv"), "rb") as f:
                    self.assertEqual(f.read(), self.expected(4, "Ydata"))
                self.assertFalse(os.path.islink(os.path.join(self.out, "Ydata-save4.csv")))
                with open(victim, "rb") as f:
                    self.assertEqual(f.read(), b"not the export's\n")
                self.assertFalse(os.path.lexists(nowhere))

    def test_every_output_gets_the_mode_of_any_new_file(self):
        # Made under a name of the run's own first, yet readable as the
        # user's umask says, like any file the user makes.
        for mask in (0o022, 0o077, 0o002):
            with self.subTest(umask=oct(mask)):
                for form in ("csv", "xlsx"):
                    run = self.run_tool("--slot", "current", "--table", "ydata", "--format", form,
                                        "--output", self.out, preexec=lambda mask=mask: os.umask(mask))
                    self.assertEqual(run.code, 0, run.stderr)
                for name in ("Ydata-current.csv", "velkart736-current.xlsx"):
                    mode = stat.S_IMODE(os.stat(os.path.join(self.out, name)).st_mode)
                    self.assertEqual(mode, 0o666 & ~mask, name)

    def test_standard_output_onto_a_full_disk_counts_the_whole_rows_that_reached_it(self):
        saved = os.path.join(self.work, "saved.csv")

        def limit_file_size():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (3000, resource.getrlimit(resource.RLIMIT_FSIZE)[1]))
        with open(saved, "wb") as f:
            result = subprocess.run([BIN, "--game", self.game, "--slot", "current", "--table", "rdata", "--stdout"],
                                    stdout=f, stderr=subprocess.PIPE, preexec_fn=limit_file_size, timeout=60)
        stderr = result.stderr.decode()
        self.assertEqual(result.returncode, 2, stderr)
        with open(saved, "rb") as f:
            data = f.read()
        self.assertEqual(len(data), 3000)
        self.assertTrue(self.expected(0, "Rdata").startswith(data))
        rows = data.count(b"\r\n") - 1
        self.assertIn(": %d rows written to standard output; cannot write standard output:" % rows, stderr)

    # ------------------------------------------------------------ names file

    # Names for a 番付 code and a 部屋ID, as the page's names block gives them.
    NAMES = "# our league\n番付 3 = 関脇\n部屋 42 = 宮城野\n"
    NAMED = {"rank": {"3": "関脇（3）"}, "stable": {"42": "宮城野（42）"}}

    def names_file(self, data, name="names.txt"):
        """A names file of `data` (bytes, or text written as UTF-8) in the run's folder; answers its path."""
        path = os.path.join(self.work, name)
        with open(path, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode("utf-8"))
        return path

    def page_names(self, slot="current"):
        """The names block of a slot's page, or None when it has none."""
        with open(os.path.join(self.out, "velkart736-%s.html" % slot), encoding="utf-8") as f:
            found = re.search(r'<script type="application/json" id="names">(.*?)</script>', f.read())
        return json.loads(found.group(1)) if found else None

    def names_lines(self, run, path):
        """The lines a run said of the names file at `path`."""
        return [line for line in run.lines if path in line]

    def test_a_names_file_in_utf8_with_or_without_a_bom_or_shift_jis_gives_the_page_its_names(self):
        cases = [("utf-8", "\n"), ("utf-8-sig", "\r\n"), ("cp932", "\r\n")]  # Notepad ends lines in CRLF
        for encoding, end in cases:
            with self.subTest(encoding=encoding):
                path = self.names_file(self.NAMES.replace("\n", end).encode(encoding))
                run = self.run_tool("--slot", "current", "--format", "html", "--names", path, "--output", self.out)
                self.assertEqual(run.code, 0, run.stderr)
                self.assertEqual(self.names_lines(run, path), ["velkart736-export: %s: 2 names read" % path])
                self.assertEqual(self.page_names(), self.NAMED)

    def test_a_line_that_cannot_be_read_is_one_warning_with_its_number_and_the_others_are_read(self):
        # A bad line between two good ones (line 3 of the file), and why it is skipped.
        cases = [
            ("部屋 7 朝日山", 'no "=" between the code and the name'),
            ("力士 3 = 白鵬", "it starts with neither 番付 nor 部屋"),
            ("部屋 七 = 朝日山", "the code is no whole number"),
            ("部屋 128 = 朝日山", "the code is not within -128 to 127"),
            ("部屋 7 =", 'no name after "="'),
            ("部屋 7 = " + "朝" * 33, "the name is longer than 32 characters"),
            ("部屋 7 = 朝\x1b[2J日山", "the name holds a control character"),
            ("番付 3 = 大関", "the code already has another name, from an earlier line"),
        ]
        for line, why in cases:
            with self.subTest(line=line):
                path = self.names_file("番付 3 = 関脇\n\n%s\n部屋 42 = 宮城野\n" % line)
                run = self.run_tool("--slot", "current", "--format", "html", "--names", path, "--output", self.out)
                self.assertEqual(run.code, 0, run.stderr)
                self.assertEqual(self.names_lines(run, path),
                                 ["velkart736-export: %s, line 3 skipped: %s" % (path, why),
                                  "velkart736-export: %s: 2 names read; 1 line skipped" % path])
                self.assertEqual(self.page_names(), self.NAMED)

    def test_a_file_of_many_bad_lines_says_the_first_20_then_how_many_more(self):
        path = self.names_file("no name here\n" * 500 + "番付 3 = 関脇\n")
        run = self.run_tool("--slot", "current", "--format", "html", "--names", path, "--output", self.out)
        self.assertEqual(run.code, 0, run.stderr)
        self.assertEqual(self.names_lines(run, path),
                         ['velkart736-export: %s, line %d skipped: no "=" between the code and the name' % (path, line)
                          for line in range(1, 21)] +
                         ["velkart736-export: %s: 480 more lines skipped" % path,
                          "velkart736-export: %s: 1 name read; 500 lines skipped" % path])
        self.assertEqual(self.page_names(), {"rank": {"3": "関脇（3）"}, "stable": {}})

    def test_a_names_file_that_cannot_be_read_is_one_line_and_the_files_come_without_names(self):
        folder = os.path.join(self.work, "a-folder")
        os.mkdir(folder)
        large = self.names_file(b"#" + b"x" * (1024 * 1024 - 1) + b"\n", "large.txt")  # 1 MiB and 1 byte
        # Each path, why the line says it was not read, and the words of the page's about section.
        cases = [(os.path.join(self.work, "missing.txt"), "no such file", " を開けません（ファイルがありません）"),
                 (folder, "not a regular file", " を開けません（通常のファイルではありません）"),
                 (large, "larger than 1024 KiB", " は 1024 KiB より大きいので読んでいません")]
        for path, why, about in cases:
            with self.subTest(why=why):
                run = self.run_tool("--slot", "current", "--format", "csv,html", "--names", path, "--output", self.out)
                self.assertEqual(run.code, 0, run.stderr)
                self.assertEqual(self.names_lines(run, path),
                                 ["velkart736-export: cannot read the names file %s: %s; the files are written "
                                  "without names" % (path, why)])
                self.assertIsNone(self.page_names())
                with open(os.path.join(self.out, "velkart736-current.html"), encoding="utf-8") as f:
                    fact = re.search(r'<dd id="names-file">(.*?)</dd>', f.read())
                self.assertEqual(fact and fact.group(1), path + about + "。名前なしで書き出しました")
                self.assertEqual(len(run.lines), 5, run.stderr)  # and a line per table and file

    def test_a_names_file_never_changes_a_csv_or_the_exit_code(self):
        path = self.names_file(self.NAMES + "a bad line\n" + "部屋 1 = <b>=1+1</b>\n")
        run = self.run_tool("--names", path, "--output", self.out)
        self.assertEqual(run.code, 3, run.stderr)  # as without names: some slots stop early
        self.assert_written(all_files())
        for slot, table, code in ((0, "rdata", 0), (1, "ydata", 3)):
            with self.subTest(slot=slot, table=table):
                run = self.run_tool("--game", self.game, "--slot", str(slot), "--table", table, "--names", path,
                                    "--stdout", cwd=self.out)
                self.assertEqual(run.stdout, self.expected(slot, table.capitalize()))
                self.assertEqual(run.code, code, run.stderr)

    # ------------------------------------------------------------ usage

    def test_usage_errors_end_with_1_and_write_nothing(self):
        cases = [
            ["--bogus"],
            ["--slot", "save6"],
            ["--slot", "6"],
            ["--slot", "-1"],
            ["--slot"],
            ["--table", "zdata"],
            ["--format", "ods"],
            ["--format"],
            ["--format", "xlsx,ods"],
            ["--format", "xlsx,"],
            ["--format", ",html"],
            ["--stdout", "--slot", "1", "--table", "rdata", "--format", "csv,html"],
            ["--stdout", "--slot", "1", "--table", "rdata", "--format", "xlsx"],
            ["--game", ""],
            ["--stdout"],
            ["--stdout", "--slot", "save1"],
            ["--stdout", "--table", "rdata"],
            ["--stdout", "--slot", "1", "--table", "rdata", "--output", self.out],
            ["--help=yes"],
            ["stray"],
            ["--names"],
            ["--names", ""],
        ]
        for args in cases:
            with self.subTest(args=args):
                run = self.run_tool(*args, "--output", self.out) if "--stdout" not in args else self.run_tool(*args)
                self.assertEqual(run.code, 1, run.stderr)
                self.assertIn("Try 'velkart736-export --help'", run.stderr)
                self.assertEqual(run.stdout, b"")
                self.assertEqual(self.out_files(), [])
                self.assertEqual(sorted(os.listdir(self.tool)), [])

    def test_usage_errors_name_what_was_wrong(self):
        cases = [
            (["--bogus"], "unknown option '--bogus'"),
            (["--bogus=3"], "unknown option '--bogus'"),
            (["-x"], "unknown option '-x'"),
            (["-"], "unknown option '-'"),
            (["--slot"], "option '--slot' needs a value"),
            (["--stdout=1"], "option '--stdout' takes no value"),
            (["--game="], "--game needs a folder"),
            (["--names="], "--names needs a file"),
            (["--names"], "option '--names' needs a value"),
            (["stray"], "unexpected argument 'stray'"),
            (["stray", "--bogus"], "unexpected argument 'stray'"),
            # "--" ends the options: what follows is no option, even when it looks like one.
            (["--", "--help"], "unexpected argument '--help'"),
            (["--", "-"], "unexpected argument '-'"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                run = self.run_tool(*args)
                self.assertEqual(run.code, 1, run.stderr)
                self.assertEqual(run.lines[0], "velkart736-export: " + message)

    def test_usage_errors_show_a_value_on_one_line_with_its_control_characters_escaped(self):
        # A value that would forge a line of its own, or reach the terminal as an escape code.
        forged = b"1\nvelkart736-export: current rdata: 99 rows written"
        cases = [
            ([b"--slot", forged], "bad slot '1\\nvelkart736-export: current rdata: 99 rows written' (current"),
            ([b"--table", b"r\x1b[2Jdata"], "bad table 'r\\x1B[2Jdata' (rdata, ydata or all)"),
            ([b"--format", b"xlsx,\rhtml"], "bad format 'xlsx,\\rhtml' (csv, xlsx, html"),
            ([b"--bo\tgus"], "unknown option '--bo\\tgus'"),
            ([b"--", b"-\x07"], "unexpected argument '-\\x07'"),
            ([b"-\xc2\x9b1m"], "unknown option '-\\xC2\\x9B1m'"),  # U+009B, the terminal's CSI
            ([b"st\xffray"], "unexpected argument 'st\\xFFray'"),
        ]
        for args, words in cases:
            with self.subTest(args=args):
                result = subprocess.run([os.fsencode(BIN), *args], cwd=self.tool, capture_output=True, timeout=60)
                self.assertEqual(result.returncode, 1, result.stderr)
                lines = result.stderr.split(b"\n")
                self.assertEqual(len(lines), 3, result.stderr)  # two lines and the end of the last
                self.assertTrue(lines[0].decode().startswith("velkart736-export: " + words), lines[0])
                self.assertFalse(any(byte < 0x20 or byte == 0x7F for byte in lines[0]), lines[0])

    def test_options_end_at_a_double_dash(self):
        run = self.run_tool("--slot", "save4", "--table", "ydata", "--output", self.out, "--")
        self.assertEqual(run.code, 0, run.stderr)
        self.assert_written(["Ydata-save4.csv"])
        # A "--" that is an option's value is that value.
        run = self.run_tool("--slot", "--")
        self.assertEqual(run.lines[0], "velkart736-export: bad slot '--' (current, save1 ... save5, all, or 0 to 5)")

    def test_help_and_version(self):
        run = self.run_tool("--help")
        self.assertEqual(run.code, 0)
        self.assertTrue(run.stdout.startswith(b"Usage: velkart736-export [--game DIR]"), run.stdout[:80])
        for option in (b"--game DIR", b"--slot SLOT", b"--table TABLE", b"--output DIR", b"--stdout", b"--names FILE"):
            self.assertIn(option, run.stdout)
        version = self.run_tool("--version")
        self.assertEqual(version.code, 0)
        self.assertRegex(version.stdout.decode(), r"^velkart736-export \d+\.\d+\.\d+\n$")

    def test_help_and_the_bad_format_line_name_every_format_and_its_files(self):
        run = self.run_tool("--help")
        self.assertEqual(run.code, 0)
        lines = run.stdout.decode().splitlines()
        for line in [
            "Writes the save data's tables as the Velkart736 window does, one file per slot and table:",
            "Rdata-current.csv, Rdata-save1.csv ... Rdata-save5.csv, Ydata-current.csv, Ydata-save1.csv ... "
            "Ydata-save5.csv.",
            "With --format xlsx, one Excel workbook per slot instead, a sheet per table:",
            "velkart736-current.xlsx, velkart736-save1.xlsx ... velkart736-save5.xlsx.",
            "With --format html, one report page per slot that any browser opens, with the records book:",
            "velkart736-current.html, velkart736-save1.html ... velkart736-save5.html.",
            "  --format FORMAT  csv (default), xlsx or html; several with commas (xlsx,html)",
        ]:
            self.assertIn(line, lines)
        bad = self.run_tool("--format", "ods")
        self.assertEqual(bad.lines[0],
                         "velkart736-export: bad format 'ods' (csv, xlsx, html, or several with commas: xlsx,html)")

    def test_help_and_version_that_cannot_be_written_say_so(self):
        for option in ("--help", "--version"):
            with self.subTest(option=option), open("/dev/full", "wb") as full:
                result = subprocess.run([BIN, option], stdout=full, stderr=subprocess.PIPE, timeout=60)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stderr,
                                 b"velkart736-export: cannot write to standard output: No space left on device\n")


# Runs one command line for WorkbookFaultTest, in a private mount
# namespace when it has mounts to make (tmpfs file systems, filled, seeded
# with files or read-only; or a folder made read-only where it lies, which
# hides nothing under it, this test's own folders included when the
# checkout is under /tmp), and prints what it found as JSON: the exit code,
# standard error, and the files in each folder listed. The folders the run
# writes into stay writable under a folder made read-only.
RUNNER = r"""
import json, os, resource, signal, subprocess, sys
spec = json.loads(sys.argv[1])
in_place = []
for path, size, read_only, seeds, fill in spec["mounts"]:
    if size is None:
        subprocess.run(["mount", "--rbind", path, path], check=True)
        subprocess.run(["mount", "-o", "remount,bind,ro", path], check=True)
        in_place.append(path)
        continue
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=" + size, "tmpfs", path], check=True)
    for name, data in seeds.items():
        with open(os.path.join(path, name), "wb") as f:
            f.write(bytes.fromhex(data))
    if fill:
        with open(os.path.join(path, "filler"), "wb", buffering=0) as f:
            try:
                while True:
                    f.write(b"\0" * 4096)
            except OSError:
                pass
    if read_only:
        subprocess.run(["mount", "-o", "remount,ro", path], check=True)
for path in spec["writable"]:
    if any(os.path.commonpath([path, folder]) == folder for folder in in_place):
        subprocess.run(["mount", "--bind", path, path], check=True)
        subprocess.run(["mount", "-o", "remount,bind,rw", path], check=True)

def limits():
    if spec["file_size"]:
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (spec["file_size"], resource.RLIM_INFINITY))

run = subprocess.run(spec["command"], env=spec["env"], cwd=spec["cwd"], capture_output=True, preexec_fn=limits)
found = {}
for path in spec["list"]:
    found[path] = {name: open(os.path.join(path, name), "rb").read().hex() if os.path.isfile(os.path.join(path, name))
                   else None for name in os.listdir(path)} if os.path.isdir(path) else None
json.dump({"code": run.returncode, "stderr": run.stderr.decode(), "found": found}, sys.stdout)
"""


def same_workbook(a, b):
    """Two workbooks hold the same parts, byte for byte, but the time they
    were made (the properties' and the about sheet's, which runs a minute
    apart may differ in)."""
    import io
    import re
    import zipfile
    minute = re.compile(rb"\d{4}-\d\d-\d\d \d\d:\d\d")
    with zipfile.ZipFile(io.BytesIO(a)) as one, zipfile.ZipFile(io.BytesIO(b)) as other:
        names = one.namelist()
        if names != other.namelist() or one.testzip() is not None:
            return False
        return all(minute.sub(b"", one.read(name)) == minute.sub(b"", other.read(name))
                   for name in names if name != "docProps/core.xml")


class WorkbookFaultTest(unittest.TestCase):
    """--format xlsx under faults of its temporary folder and its output's
    file system: each run ends with the whole workbook in place, or with
    the earlier one as it was, one line of ours and exit code 2; never a
    crash, and nothing of the run's own left in either folder."""

    EARLIER = b"an earlier workbook"

    @classmethod
    def setUpClass(cls):
        # Beside the program rather than in the temporary folder, which one
        # case makes read-only (the run's output folder stays writable).
        cls.work = tempfile.mkdtemp(prefix="velkart-cli-faults-", dir=os.path.dirname(BIN))
        cls.game = os.path.join(cls.work, "game")
        make_game(cls.game, "--bench-only-slot0", "--wrestlers", "2500")
        reference = os.path.join(cls.work, "reference")
        os.mkdir(reference)
        subprocess.run([BIN, "--game", cls.game, "--slot", "current", "--format", "xlsx", "--output", reference],
                       check=True, capture_output=True, timeout=120)
        with open(os.path.join(reference, "velkart736-current.xlsx"), "rb") as f:
            cls.reference = f.read()
        cls.namespace, cls.no_namespace = None, "no private mount namespace"
        for prefix in (["unshare", "--mount"], ["unshare", "--map-root-user", "--mount"]):
            probe = subprocess.run(prefix + ["sh", "-c", "mount -t tmpfs -o size=4k tmpfs %s" % cls.work],
                                   capture_output=True, text=True, timeout=60) if shutil.which("unshare") else None
            if probe is not None and probe.returncode == 0:
                cls.namespace = prefix + ["--propagation", "private"]
                break
            cls.no_namespace = "cannot mount a tmpfs in a private mount namespace: %s" % (
                probe.stderr.strip() if probe is not None else "no unshare")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def run_case(self, folders, mounts, env, cwd="out", file_size=None, formats="xlsx"):
        """Runs the export of the game in progress into folders["out"];
        mounts: (folder, size, read-only, seeds, fill), a size of None
        for the folder itself made read-only where it lies."""
        if mounts and not self.namespace:
            self.skipTest(self.no_namespace)
        spec = {
            "mounts": [[folders[name], size, ro, {n: d.hex() for n, d in seeds.items()}, fill]
                       for name, size, ro, seeds, fill in mounts],
            "command": [BIN, "--game", self.game, "--slot", "current", "--format", formats, "--output", folders["out"]],
            "env": dict(os.environ, **{k: folders.get(v, v) for k, v in env.items()}),
            "cwd": folders[cwd], "file_size": file_size,
            "list": [folders["out"], folders["temp"]],
            "writable": [folders[name] for name in ("out", "temp") if name not in [m[0] for m in mounts]],
        }
        prefix = self.namespace if mounts else []
        result = subprocess.run(prefix + [sys.executable, "-c", RUNNER, json.dumps(spec)], capture_output=True,
                                text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout)

    def test_each_fault_ends_with_a_whole_workbook_or_the_earlier_one(self):
        workbook = "velkart736-current.xlsx"
        seeded = {workbook: self.EARLIER}
        cases = [
            # (case, mounts, environment, working folder, file size limit,
            #  exit code, words of each line, the output folder's workbook, the temporary folder's files)
            ("a full TMPDIR", [("temp", "64k", False, {}, True)], {"TMPDIR": "temp"}, "out", None,
             0, "rows written to {out}/%s; complete" % workbook, "whole", ["filler"]),
            ("no usable temporary folder: TMPDIR missing, /tmp and the working folder read-only",
             [("tmp", None, True, {}, False), ("cwd", "4k", True, {}, False)], {"TMPDIR": "missing"}, "cwd", None,
             0, "rows written to {out}/%s; complete" % workbook, "whole", []),
            ("a full output folder", [("out", "256k", False, seeded, False)], {"TMPDIR": "temp"}, "out", None,
             2, "not written: cannot write {out}/%s: No space left on device" % workbook, "earlier", []),
            ("a read-only output folder", [("out", "256k", True, seeded, False)], {"TMPDIR": "temp"}, "out", None,
             2, "cannot write into {out}: Read-only file system", "earlier", []),
            # What a full disk does to the library's own temporary files,
            # whose writes it does not check: only reading back tells. The
            # first table's sheet comes after the about sheet.
            ("temporary files cut short by the file size limit", [], {"TMPDIR": "temp"}, "out", 1000000,
             2, ("not written: cannot write {out}/%s: read back, it is not whole: xl/worksheets/sheet2.xml" % workbook,
                 ": File too large"), "earlier", []),
            # Room for the rows, not for the copy of them that the library
            # makes, unchecked, when it writes the file.
            ("a full output folder that cuts a sheet short", [("out", "4m", False, seeded, False)], {"TMPDIR": "temp"},
             "out", None, 2, ("not written: cannot write {out}/%s: read back, it is not whole: xl/worksheets/sheet2.xml"
                              % workbook, ": No space left on device"), "earlier", []),
        ]
        for case, mounts, env, cwd, file_size, code, words, kept, temp_files in cases:
            with self.subTest(case=case):
                base = tempfile.mkdtemp(dir=self.work)
                folders = {name: os.path.join(base, name) for name in ("out", "temp", "cwd")}
                folders["tmp"], folders["missing"] = "/tmp", os.path.join(base, "missing")
                for name in ("out", "temp", "cwd"):
                    os.mkdir(folders[name])
                if not mounts:
                    with open(os.path.join(folders["out"], workbook), "wb") as f:
                        f.write(self.EARLIER)
                found = self.run_case(folders, mounts, env, cwd, file_size)
                lines = found["stderr"].splitlines()
                self.assertEqual(found["code"], code, found["stderr"])
                self.assertTrue(lines, "no line at all")
                for line in lines:
                    for part in words if isinstance(words, tuple) else (words,):
                        self.assertIn(part.format(out=folders["out"]), line)
                    self.assertTrue(line.startswith("velkart736-export: "), line)
                out = found["found"][folders["out"]]
                self.assertEqual(sorted(out), [workbook])
                if kept == "earlier":
                    self.assertEqual(bytes.fromhex(out[workbook]), self.EARLIER)
                else:
                    self.assertTrue(same_workbook(bytes.fromhex(out[workbook]), self.reference), "not the whole workbook")
                self.assertEqual(sorted(found["found"][folders["temp"]] or []), temp_files)


    def test_a_workbook_that_fails_on_a_full_disk_gives_its_room_back_to_the_page_after_it(self):
        # Room for the page, not for the workbook, whose temporary files
        # (one per sheet, already unlinked) hold theirs until they are closed.
        workbook, page = "velkart736-current.xlsx", "velkart736-current.html"
        base = tempfile.mkdtemp(dir=self.work)
        folders = {name: os.path.join(base, name) for name in ("out", "temp", "cwd")}
        for name in ("out", "temp", "cwd"):
            os.mkdir(folders[name])
        found = self.run_case(folders, [("out", "1m", False, {workbook: self.EARLIER}, False)], {"TMPDIR": "temp"},
                              formats="xlsx,html")
        lines = found["stderr"].splitlines()
        self.assertEqual(found["code"], 2, found["stderr"])
        self.assertEqual(len(lines), 4, found["stderr"])
        for line in lines[:2]:
            self.assertIn("not written: cannot write %s/%s: No space left on device" % (folders["out"], workbook), line)
        for line in lines[2:]:
            self.assertIn("rows written to %s/%s; complete" % (folders["out"], page), line)
        out = found["found"][folders["out"]]
        self.assertEqual(sorted(out), [page, workbook])
        self.assertEqual(bytes.fromhex(out[workbook]), self.EARLIER)


class RowLimitTest(unittest.TestCase):
    """A sheet holds 1,048,575 rows below its header. A table with more gets
    no workbook for its slot, and a line that names the limit and the way
    round it; the other slots are still written."""

    LIMIT = 1048575

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="velkart-cli-rows-")
        cls.game = os.path.join(cls.work, "game")
        make_game(cls.game)
        # The game in progress gets one champion too many for a sheet.
        cls.champions = input_path(cls.game, 0, "rekidai_yuushourikisi.dat")
        with open(cls.champions, "rb") as f:
            record = f.read(CHAMPION_SIZE)
        with open(cls.champions, "wb") as f:
            f.write(record * (cls.LIMIT + 1))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def export(self, out, *args):
        os.mkdir(out)
        return Run(subprocess.run([BIN, "--game", self.game, "--table", "ydata", "--format", "xlsx", "--output", out,
                                   *args], capture_output=True, timeout=300))

    def test_one_row_too_many_gives_no_workbook_for_its_slot_only(self):
        out = os.path.join(self.work, "over")
        run = self.export(out)
        self.assertEqual(run.code, 2, run.stderr)
        self.assertEqual(run.lines[0], "velkart736-export: current ydata: not written: more rows than an Excel sheet "
                         "holds (1,048,576 with the header), so no workbook; --format csv has no such limit")
        self.assertEqual(sorted(os.listdir(out)), ["velkart736-%s.xlsx" % slot for slot in SLOTS[1:]])
        self.assertEqual(len(run.lines), 6, run.stderr)

    def test_a_table_that_fills_a_sheet_is_written(self):
        os.truncate(self.champions, self.LIMIT * CHAMPION_SIZE)
        try:
            out = os.path.join(self.work, "full")
            run = self.export(out, "--slot", "current")
        finally:
            os.truncate(self.champions, (self.LIMIT + 1) * CHAMPION_SIZE)
        self.assertEqual(run.code, 0, run.stderr)
        self.assertIn("current ydata: %d rows written to" % self.LIMIT, run.stderr)
        self.assertEqual(os.listdir(out), ["velkart736-current.xlsx"])


def default_signals():
    """In the child: the signals a run ends on as they are by default, even
    where the test itself runs with them ignored (a background job)."""
    for signo in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT):
        signal.signal(signo, signal.SIG_DFL)
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # SIGQUIT's core dump, if any, goes nowhere


class SideBySideTest(unittest.TestCase):
    """Runs into one folder at once, and runs ended by a signal, on games
    whose champion history is long enough (a million records) for two runs
    to overlap and for a signal to arrive in the middle."""

    @classmethod
    def setUpClass(cls):
        cls.games = tempfile.mkdtemp(prefix="velkart-cli-long-")
        for name, seed in (("A", "736"), ("B", "7")):
            make_game(os.path.join(cls.games, name), "--bench-only-slot0", "--wrestlers", "300", "--champions", "1000000",
                      "--seed", seed)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.games, ignore_errors=True)

    def setUp(self):
        self.out = tempfile.mkdtemp(prefix="velkart-cli-out-")

    def tearDown(self):
        shutil.rmtree(self.out, ignore_errors=True)

    def expected(self, game, table):
        return expected_csv(os.path.join(self.games, game), 0, table)

    def start(self, game, *args, preexec=default_signals, **kwargs):
        return subprocess.Popen([BIN, "--game", os.path.join(self.games, game), "--slot", "current", *args],
                                stderr=subprocess.PIPE, preexec_fn=preexec, **kwargs)

    def test_two_runs_into_one_folder_each_write_whole_files_and_leave_nothing_else(self):
        # Each final file is one run's whole file, whichever renamed last.
        for games in (("A", "A"), ("A", "B")):
            for attempt in range(2):
                with self.subTest(games=games, attempt=attempt):
                    for name in os.listdir(self.out):
                        os.remove(os.path.join(self.out, name))
                    runs = [self.start(game, "--output", self.out) for game in games]
                    for run in runs:
                        stderr = run.communicate(timeout=120)[1].decode()
                        self.assertEqual(run.returncode, 0, stderr)
                        self.assertEqual(stderr.count("complete"), 2, stderr)
                    self.assertEqual(sorted(os.listdir(self.out)), ["Rdata-current.csv", "Ydata-current.csv"])
                    for table in ("Rdata", "Ydata"):
                        with open(os.path.join(self.out, table + "-current.csv"), "rb") as f:
                            data = f.read()
                        self.assertIn(data, [self.expected(game, table) for game in games], table)

    def signal_mid_export(self, signo, *args, ignored=False, env=None):
        """Starts a Ydata export over an earlier file, stops the run while its
        own file (or folder) is there (so it is mid-export), sends `signo`
        and lets it go on; answers the run and its standard error."""
        return interrupt_mid_export(
            lambda: self.start("A", "--table", "ydata", "--output", self.out, *args, env=env,
                               preexec=(lambda: signal.signal(signo, signal.SIG_IGN)) if ignored else default_signals),
            self.out, signo)

    def test_a_signal_mid_export_removes_the_run_s_file_and_keeps_the_earlier_one(self):
        old = b"an earlier export\r\n"
        target = os.path.join(self.out, "Ydata-current.csv")
        for signo in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT):
            with self.subTest(signal=signo.name):
                with open(target, "wb") as f:
                    f.write(old)
                run, stderr = self.signal_mid_export(signo)
                # Dead of the signal itself, as a shell needs to see it.
                self.assertEqual(run.returncode, -signo, stderr)
                self.assertEqual(os.listdir(self.out), ["Ydata-current.csv"])
                with open(target, "rb") as f:
                    self.assertEqual(f.read(), old)

    def test_a_signal_mid_workbook_removes_the_run_s_folder_and_keeps_the_earlier_one(self):
        old = b"an earlier workbook"
        target = os.path.join(self.out, "velkart736-current.xlsx")
        temp = tempfile.mkdtemp(prefix="velkart-cli-temp-")  # TMPDIR: the run may leave nothing there either
        try:
            for signo in (signal.SIGINT, signal.SIGTERM, signal.SIGQUIT):
                with self.subTest(signal=signo.name):
                    with open(target, "wb") as f:
                        f.write(old)
                    run, stderr = self.signal_mid_export(signo, "--format", "xlsx", env=dict(os.environ, TMPDIR=temp))
                    self.assertEqual(run.returncode, -signo, stderr)
                    self.assertEqual(stderr, "")
                    self.assertEqual(os.listdir(self.out), ["velkart736-current.xlsx"])
                    with open(target, "rb") as f:
                        self.assertEqual(f.read(), old)
                    self.assertEqual(os.listdir(temp), [])
        finally:
            shutil.rmtree(temp, ignore_errors=True)

    def test_a_signal_ignored_from_the_start_stays_ignored(self):
        # As under nohup: the hang-up does not end the export.
        run, stderr = self.signal_mid_export(signal.SIGHUP, ignored=True)
        self.assertEqual(run.returncode, 0, stderr)
        self.assertEqual(os.listdir(self.out), ["Ydata-current.csv"])
        with open(os.path.join(self.out, "Ydata-current.csv"), "rb") as f:
            self.assertEqual(f.read(), self.expected("A", "Ydata"))

    def test_a_closed_pipe_ends_a_standard_output_run_as_on_any_unix_command(self):
        with self.start("A", "--table", "ydata", "--stdout", cwd=self.out, stdout=subprocess.PIPE) as run:
            self.assertEqual(run.stdout.read(4096), self.expected("A", "Ydata")[:4096])
            run.stdout.close()
            run.wait(timeout=120)
        self.assertEqual(run.returncode, -signal.SIGPIPE)
        self.assertEqual(os.listdir(self.out), [])


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: cli_test.py VELKART736_EXPORT")
    BIN = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
