#!/usr/bin/env python3
"""velkart736-export under faults of its machine: a file size limit, a
memory limit, few file descriptors, a damaged message catalog, a path a
terminal cannot show as it is, and every signal that ends a process by
default. Each case checks the exit code, every line
on standard error, and the files left in the output folder: a failure is
a line of ours (never a crash, a silent death or a library's own line),
and nothing of the run's own stays behind.

    faults_test.py VELKART736_EXPORT
"""
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from game import expected_csv, make_game  # noqa: E402
from locales import JAPANESE, lang_env, locale_path  # noqa: E402
from mid_export import interrupt_mid_export  # noqa: E402

BIN = ""
EARLIER = b"an earlier export\r\n"


def sanitized(binary, known={}):
    """True for a build under AddressSanitizer, which reserves more address
    space than any memory limit here leaves."""
    if binary not in known:
        with open(binary, "rb") as f:
            known[binary] = b"__asan_init" in f.read()
    return known[binary]


def limited(kind, value):
    """A preexec function that sets one resource limit, soft and hard. The
    signals stay as the test runner left them: SIGXFSZ kills by default."""
    def apply():
        resource.setrlimit(kind, (value, value))
    return apply


class FaultTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="velkart-faults-")
        cls.game = os.path.join(cls.work, "game")
        make_game(cls.game)
        cls.expected = {table + "-current.csv": expected_csv(cls.game, 0, table) for table in ("Rdata", "Ydata")}
        cls.locpath = locale_path(JAPANESE, os.path.join(cls.work, "locales"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def setUp(self):
        self.case = tempfile.mkdtemp(dir=self.work)
        self.out = os.path.join(self.case, "out")
        os.mkdir(self.out)

    def environment(self, lang="C"):
        return lang_env(lang, self.locpath if lang != "C" else None)

    def run_tool(self, args, preexec=None, lang="C", binary=None, cwd=None):
        env = self.environment(lang)
        if sanitized(binary or BIN):
            # LeakSanitizer's check at exit needs descriptors of its own: with
            # none left it fails the run (exit code 1) whatever the program did.
            env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        result = subprocess.run([binary or BIN, "--game", self.game, *args], cwd=cwd or self.case,
                                capture_output=True, timeout=120, preexec_fn=preexec, env=env)
        return result.returncode, result.stderr.decode("utf-8", "replace").splitlines()

    def seed(self, names):
        for name in names:
            with open(os.path.join(self.out, name), "wb") as f:
                f.write(EARLIER)

    def files(self):
        found = {}
        for name in sorted(os.listdir(self.out)):
            with open(os.path.join(self.out, name), "rb") as f:
                found[name] = f.read()
        return found

    def test_faults_of_the_machine(self):
        out = "{out}"
        rdata_line = ("velkart736-export: current rdata: 32 rows written to {out}/Rdata-current.csv; "
                      "complete: retirerikisi.dat read to its end")
        ydata_line = ("velkart736-export: current ydata: 37 rows written to {out}/Ydata-current.csv; "
                      "complete: rekidai_yuushourikisi.dat read to its end")
        workbook = "velkart736-current.xlsx"
        cases = [
            # (case, format, limit, seeded files, exit code, every line, the output folder: name -> "earlier",
            #  "whole" (the CSV make_game.py works out) or "workbook")
            ("a file size limit the rdata table passes", "csv", (resource.RLIMIT_FSIZE, 5000),
             ["Rdata-current.csv"], 2,
             ["velkart736-export: current rdata: not written: cannot write %s/Rdata-current.csv: File too large" % out,
              ydata_line],
             {"Rdata-current.csv": "earlier", "Ydata-current.csv": "whole"}),
            ("a file size limit the workbook passes", "xlsx", (resource.RLIMIT_FSIZE, 20000), [workbook], 2,
             ["velkart736-export: current %s: not written: cannot write %s/%s: File too large" % (table, out, workbook)
              for table in ("rdata", "ydata")],
             {workbook: "earlier"}),
            ("one descriptor free", "csv", (resource.RLIMIT_NOFILE, 4), [], 2,
             ["velkart736-export: current rdata: not written: cannot open "
              "{game}/data/dat/retirerikisi.dat: Too many open files",
              "velkart736-export: current ydata: not written: cannot open "
              "{game}/data/rekidai_yuushourikisi.dat: Too many open files"],
             {}),
        ]
        for case, form, (kind, value), seeded, code, lines, left in cases:
            with self.subTest(case):
                self.setUp()
                self.seed(seeded)
                got_code, got_lines = self.run_tool(["--slot", "current", "--format", form, "--output", self.out],
                                                    preexec=limited(kind, value))
                fill = lambda line: line.replace("{out}", self.out).replace("{game}", self.game)
                self.assertEqual((got_code, got_lines), (code, [fill(line) for line in lines]))
                self.assert_left(left)

    def test_a_path_that_breaks_lines_is_shown_on_one(self):
        """A new line, a tab and a byte that is no UTF-8 in the output
        folder's name are shown as \\n, \\t and \\xFF: each message stays one
        line, and the terminal gets no raw byte."""
        folder = os.path.join(os.fsencode(self.case), b"a\nb\tc\xff\xe6\x97\xa5")
        shown = self.case + "/a\\nb\\tc\\xFF\u65e5"
        result = subprocess.run([BIN, "--game", self.game, "--slot", "current", "--output", folder], cwd=self.case,
                                 capture_output=True, timeout=120, env=self.environment())
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr.decode("utf-8").splitlines(), [
            "velkart736-export: made the folder %s" % shown,
            "velkart736-export: current rdata: 32 rows written to %s/Rdata-current.csv; "
            "complete: retirerikisi.dat read to its end" % shown,
            "velkart736-export: current ydata: 37 rows written to %s/Ydata-current.csv; "
            "complete: rekidai_yuushourikisi.dat read to its end" % shown])
        self.assertEqual(sorted(os.listdir(folder)), [b"Rdata-current.csv", b"Ydata-current.csv"])

    def test_few_descriptors_for_the_workbook(self):
        """From one free descriptor up to more than the workbook's temporary
        files need at once: whichever call finds none, its table's line says
        so in those words (never "Cannot allocate memory", never one of the
        library's own lines), and the earlier workbook stays."""
        workbook = "velkart736-current.xlsx"
        for limit in range(4, 14):
            with self.subTest(descriptors=limit):
                self.setUp()
                self.seed([workbook])
                code, lines = self.run_tool(["--slot", "current", "--format", "xlsx", "--output", self.out],
                                            preexec=limited(resource.RLIMIT_NOFILE, limit))
                self.assertEqual(code, 2, lines)
                self.assertEqual(len(lines), 2, lines)
                for table, line in zip(("rdata", "ydata"), lines):
                    self.assertRegex(line, r"^velkart736-export: current %s: not written: cannot (open|create|write) "
                                           r"\S+: Too many open files$" % table)
                self.assert_left({workbook: "earlier"})

    def assert_left(self, left):
        found = self.files()
        self.assertEqual(sorted(found), sorted(left), "the output folder's files")
        for name, kind in left.items():
            if kind == "earlier":
                self.assertEqual(found[name], EARLIER, name)
            elif kind == "whole":
                self.assertEqual(found[name], self.expected[name], name)
            else:
                self.assertTrue(found[name].startswith(b"PK\x03\x04"), name)

    def test_memory_limits_from_the_smallest_that_starts(self):
        """From the smallest address-space limit the program starts under
        (its --version answers) up to one it completes under: each run
        ends with whole files, or with exit code 2, the earlier files and
        only lines of ours."""
        if sanitized(BIN):
            self.skipTest("AddressSanitizer reserves more address space than the limits leave")
        kb = 1024
        low, high = 1024 * kb, 1024 * 1024 * kb
        while high - low > 64 * kb:  # the smallest limit --version answers under, to 64 KiB
            middle = (low + high) // 2
            run = subprocess.run([BIN, "--version"], capture_output=True, timeout=60,
                                 preexec_fn=limited(resource.RLIMIT_AS, middle))
            low, high = (low, middle) if run.returncode == 0 else (middle, high)
        ours = re.compile(r"^velkart736-export: (current (rdata|ydata): (\d+ rows? written to {out}/\S+; complete: .*"
                          r"|not written: cannot (open|create|write) \S+: Cannot allocate memory)"
                          r"|cannot write {out}/\S+: Cannot allocate memory|Cannot allocate memory)$")
        for form, names in (("csv", ["Rdata-current.csv", "Ydata-current.csv"]), ("xlsx", ["velkart736-current.xlsx"])):
            failed = completed = 0
            limit = high
            while completed == 0 and limit < high + 64 * 1024 * kb:
                with self.subTest(form=form, limit_kib=limit // kb):
                    self.setUp()
                    self.seed(names)
                    code, lines = self.run_tool(["--slot", "current", "--format", form, "--output", self.out],
                                                preexec=limited(resource.RLIMIT_AS, limit))
                    self.assertIn(code, (0, 2), lines)
                    self.assertTrue(lines, "no line at all")
                    pattern = re.compile(ours.pattern.replace("{out}", re.escape(self.out)))
                    for line in lines:
                        self.assertRegex(line, pattern)
                    found = self.files()
                    self.assertEqual(sorted(found), sorted(names), "the output folder's files")
                    for name in names:
                        if found[name] != EARLIER:
                            self.assertTrue(found[name] == self.expected.get(name) or
                                            found[name].startswith(b"PK\x03\x04"), name)
                    failed += code == 2
                    completed += code == 0
                limit += 64 * kb
            self.assertTrue(failed and completed, "%s: %d runs failed, %d completed" % (form, failed, completed))


# Every signal whose default action ends the process and that a program
# can catch. Left out: SIGXFSZ, which the run ignores so that a write past
# the file size limit fails (EFBIG) and is told as any failed write; the
# program's own faults (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS,
# SIGABRT), left to the system and the sanitizers; SIGKILL.
ENDING_SIGNALS = [signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGTERM, signal.SIGPIPE, signal.SIGALRM,
                  signal.SIGUSR1, signal.SIGUSR2, signal.SIGVTALRM, signal.SIGPROF, signal.SIGXCPU, signal.SIGIO,
                  signal.SIGPWR, signal.SIGSTKFLT, signal.SIGRTMIN, signal.SIGRTMIN + 1, signal.SIGRTMAX]


def signal_name(signo):
    return signal.Signals(signo).name if signo in signal.Signals._value2member_map_ else \
        "SIGRTMIN+%d" % (signo - signal.SIGRTMIN)


class SignalTest(unittest.TestCase):
    """Runs ended by a signal in the middle of an export, on a game whose
    champion history (a million records) is long enough for the signal to
    arrive while the run's own file is there."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="velkart-signals-")
        cls.game = make_game(os.path.join(cls.work, "game"), "--bench-only-slot0", "--wrestlers", "300",
                             "--champions", "1000000")
        cls.whole = expected_csv(cls.game, 0, "Ydata")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def run_caught(self, signo, form, ignored, while_stopped=None, folder=False):
        """Starts a Ydata export of `form` over an earlier file with `signo`
        at its default (or ignored), stops the run while its own file or
        folder is there, calls `while_stopped` (if any) with its path, sends
        `signo` and lets it go on; answers the exit code and standard error."""
        out = tempfile.mkdtemp(dir=self.work)
        self.out = out
        target = os.path.join(out, "Ydata-current.csv" if form == "csv" else "velkart736-current.%s" % form)
        with open(target, "wb") as f:
            f.write(EARLIER)

        def start_state():
            for each in ENDING_SIGNALS:
                signal.signal(each, signal.SIG_DFL)
            signal.signal(signo, signal.SIG_IGN if ignored else signal.SIG_DFL)
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # a core dump, if any, goes nowhere
        run, stderr = interrupt_mid_export(
            lambda: subprocess.Popen([BIN, "--game", self.game, "--slot", "current", "--table", "ydata", "--format",
                                      form, "--output", out], stderr=subprocess.PIPE, preexec_fn=start_state),
            out, signo, while_stopped, folder)
        return run.returncode, stderr

    def test_every_ending_signal_removes_the_run_s_file_then_ends_the_run_by_itself(self):
        """Each leaves the earlier file as it was and nothing of its own,
        and the run dies of that very signal, as a shell needs to see."""
        for signo in ENDING_SIGNALS:
            with self.subTest(signal=signal_name(signo)):
                code, stderr = self.run_caught(signo, "csv", ignored=False)
                self.assertEqual(code, -signo, stderr)
                self.assertEqual(stderr, "")
                self.assertEqual(os.listdir(self.out), ["Ydata-current.csv"])
                with open(os.path.join(self.out, "Ydata-current.csv"), "rb") as f:
                    self.assertEqual(f.read(), EARLIER)

    def test_a_signal_mid_workbook_removes_its_folder(self):
        for signo in (signal.SIGUSR1, signal.SIGALRM, signal.SIGPIPE):
            with self.subTest(signal=signal_name(signo)):
                code, stderr = self.run_caught(signo, "xlsx", ignored=False)
                self.assertEqual(code, -signo, stderr)
                self.assertEqual(os.listdir(self.out), ["velkart736-current.xlsx"])

    def test_a_signal_while_a_library_file_has_its_name_removes_the_folder_too(self):
        """The workbook library names a temporary file for a moment, between
        making it and unlinking it: a signal then still leaves nothing."""
        def library_file(folder):
            with open(os.path.join(folder, "tmpfile-of-the-library"), "wb") as f:
                f.write(b"rows")
        code, stderr = self.run_caught(signal.SIGTERM, "xlsx", ignored=False, while_stopped=library_file, folder=True)
        self.assertEqual(code, -signal.SIGTERM, stderr)
        self.assertEqual(os.listdir(self.out), ["velkart736-current.xlsx"])

    def test_a_signal_ignored_from_the_start_stays_ignored(self):
        for signo in (signal.SIGUSR1, signal.SIGPIPE, signal.SIGALRM):
            with self.subTest(signal=signal_name(signo)):
                code, stderr = self.run_caught(signo, "csv", ignored=True)
                self.assertEqual(code, 0, stderr)
                self.assertEqual(os.listdir(self.out), ["Ydata-current.csv"])
                with open(os.path.join(self.out, "Ydata-current.csv"), "rb") as f:
                    self.assertEqual(f.read(), self.whole)


if __name__ == "__main__":
    BIN = sys.argv[1]
    unittest.main(argv=sys.argv[:1])
