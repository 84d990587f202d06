#!/usr/bin/env python3
"""Both programs speak the user's language: each case runs a program as
built, once under LANG=C and once under LANG=ja_JP.UTF-8, and looks for a
few of its real lines, whole. The Japanese locale is made with localedef
into a folder of the test's own (LOCPATH) when the system lacks it.

A damaged Japanese catalog (cut short, or with a plural formula that
cannot be evaluated) is put beside a copy of the command, where it looks
first: every line is then whole, in Japanese or in English.

    messages_test.py VELKART736 VELKART736_EXPORT
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from checkout import ROOT  # noqa: E402
from locales import JAPANESE as JA, lang_env, locale_path  # noqa: E402

WINDOW, COMMAND = "", ""
PO = os.path.join(ROOT, "po", "ja.po")

# (what, program, arguments, stream, {LANG: lines}); "{work}" is the
# case's own folder, "{game}" a game folder whose one file is an empty
# champion history (no tournament yet).
CASES = [
    ("a usage error", "command", ["--fromat", "xlsx"], "stderr", {
        "C": ["velkart736-export: unknown option '--fromat'",
              "Try 'velkart736-export --help'."],
        JA: ["velkart736-export: '--fromat' というオプションはありません",
             "使い方は 'velkart736-export --help' で表示できます。"],
    }),
    ("a missing save file", "command", ["--game", "{game}", "--slot", "save4", "--table", "rdata"], "stderr", {
        "C": ["velkart736-export: save4 rdata: not written: cannot open "
              "{game}/save/save4/dat/retirerikisi.dat: no such file"],
        JA: ["velkart736-export: 保存スロット4の引退力士: 書き出せませんでした: "
             "{game}/save/save4/dat/retirerikisi.dat を開けません: ファイルがありません"],
    }),
    ("a table written, its words in their own order", "command",
     ["--game", "{game}", "--slot", "current", "--table", "ydata", "--stdout"], "stderr", {
        "C": ["velkart736-export: current ydata: 0 rows written to standard output; "
              "complete: rekidai_yuushourikisi.dat read to its end"],
        JA: ["velkart736-export: 現在のゲームの優勝力士: 標準出力 に0行を書き出しました。"
             "完了: rekidai_yuushourikisi.dat を最後まで読みました"],
    }),
    ("a bad slot", "command", ["--slot", "9"], "stderr", {
        "C": ["velkart736-export: bad slot '9' (current, save1 ... save5, all, or 0 to 5)"],
        JA: ["velkart736-export: スロット '9' は使えません（current、save1 〜 save5、all、または 0 〜 5）"],
    }),
    ("the command's --help", "command", ["--help"], "stdout", {
        "C": ["  --table TABLE    rdata, ydata or all (default all)",
              "With --slot all, a save slot none of whose three files exists is skipped."],
        JA: ["  --table TABLE    rdata, ydata、または all（既定: all）",
             "--slot all のとき、3つのファイルがどれもない保存スロットはスキップします。"],
    }),
    ("a new output folder", "command", ["--game", "{game}", "--output", "{work}/new"], "stderr", {
        "C": ["velkart736-export: made the folder {work}/new"],
        JA: ["velkart736-export: フォルダー {work}/new を作成しました"],
    }),
    ("the window's --help", "window", ["--help"], "stdout", {
        "C": ["Usage: velkart736 [--help | --version]",
              "The same tables from the command line: velkart736-export --help."],
        JA: ["使い方: velkart736 [--help | --version]",
             "同じ表をコマンドで書き出すには: velkart736-export --help"],
    }),
    ("the window without a display", "window", [], "stderr", {
        "C": ["Velkart736: no display (DISPLAY is not set)"],
        JA: ["Velkart736: ディスプレイがありません（DISPLAY が設定されていません）"],
    }),
]



class MessagesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.locales = tempfile.mkdtemp(prefix="velkart-locale-")
        cls.locpath = locale_path(JA, cls.locales)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.locales, ignore_errors=True)

    def environment(self, lang):
        env = {k: v for k, v in lang_env(lang, self.locpath).items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        # Two leaks of glibc's own (2.36) under AddressSanitizer: newlocale
        # loses the copy of LOCPATH it makes with argz_add_sep (only the
        # test sets LOCPATH), and gettext's parser loses what it built of a
        # plural formula it cannot parse (only the test's damaged catalogs
        # have one).
        suppressions = os.path.join(self.locales, "leaks.supp")
        with open(suppressions, "w") as f:
            f.write("leak:__newlocale\nleak:__argz_add_sep\nleak:__gettextparse\n")
        env["LSAN_OPTIONS"] = "suppressions=%s:print_suppressions=0" % suppressions
        return env

    def run_in(self, work, args, lang=JA, binary=None):
        """Runs the command (or `binary`) in `work` with a game folder there
        whose one file is an empty champion history; answers (exit code,
        stderr lines)."""
        game = os.path.join(work, "game")
        os.makedirs(os.path.join(game, "data"), exist_ok=True)
        open(os.path.join(game, "data", "rekidai_yuushourikisi.dat"), "wb").close()
        result = subprocess.run([binary or COMMAND] + [a.replace("{game}", game) for a in args], cwd=work,
                                capture_output=True, env=self.environment(lang), timeout=60)
        return result.returncode, result.stderr.decode("utf-8").splitlines()

    def command_with_catalog(self, work, catalog):
        """A copy of the command in work/bin, with `catalog` (bytes) as its
        Japanese messages."""
        folder = os.path.join(work, "bin", "locale", "ja", "LC_MESSAGES")
        os.makedirs(folder)
        with open(os.path.join(folder, "velkart736.mo"), "wb") as f:
            f.write(catalog)
        return shutil.copy(COMMAND, os.path.join(work, "bin"))

    def test_a_cut_catalog_gives_whole_lines(self):
        with open(os.path.join(os.path.dirname(COMMAND), "locale", "ja", "LC_MESSAGES", "velkart736.mo"),
                  "rb") as f:
            catalog = f.read()
        # A usage error's two lines, in English and from the whole catalog.
        with tempfile.TemporaryDirectory(prefix="velkart-i18n-") as work:
            english = self.run_in(work, ["--slot", "9"], lang="C")
            japanese = self.run_in(work, ["--slot", "9"])
        self.assertEqual(english[0], 1)
        self.assertEqual(len(english[1]), 2)
        self.assertNotEqual(english, japanese)
        # Cut within the translations and within the tables: glibc would
        # answer bytes past the cut for some, so a cut catalog is not used.
        for size in (len(catalog) * 3 // 4, len(catalog) * 2 // 3, 100):
            with self.subTest(size=size), tempfile.TemporaryDirectory(prefix="velkart-i18n-") as work:
                command = self.command_with_catalog(work, catalog[:size])
                code, lines = self.run_in(work, ["--slot", "9"], binary=command)
                self.assertEqual((code, len(lines)), (1, 2), lines)
                self.assertEqual(lines, english[1])

    def test_a_plural_formula_that_cannot_be_evaluated_gives_the_english_plural(self):
        with open(PO, encoding="utf-8") as f:
            po = f.read()
        self.assertIn('"Plural-Forms: nplurals=1; plural=0;\\n"', po)
        line = ("velkart736-export: 現在のゲームの優勝力士: 0 rows written to 標準出力; "
                "完了: rekidai_yuushourikisi.dat を最後まで読みました")
        for formula in ("nplurals=1; plural=n/0;", "nplurals=1; plural=n %;", "nplurals=1; plural=n+1;"):
            with self.subTest(formula), tempfile.TemporaryDirectory(prefix="velkart-i18n-") as work:
                source = os.path.join(work, "ja.po")
                with open(source, "w", encoding="utf-8") as f:
                    f.write(po.replace("nplurals=1; plural=0;", formula))
                subprocess.run(["msgfmt", "--output-file", os.path.join(work, "ja.mo"), source], check=True)
                with open(os.path.join(work, "ja.mo"), "rb") as f:
                    command = self.command_with_catalog(work, f.read())
                code, lines = self.run_in(work, ["--game", "{game}", "--slot", "current", "--table", "ydata",
                                                 "--stdout"], binary=command)
                self.assertEqual((code, lines), (0, [line]))

    def test_cases(self):
        for what, program, args, stream, languages in CASES:
            for lang, expected in languages.items():
                with self.subTest(what, lang=lang), tempfile.TemporaryDirectory(prefix="velkart-i18n-") as work:
                    game = os.path.join(work, "game")
                    os.makedirs(os.path.join(game, "data"))
                    open(os.path.join(game, "data", "rekidai_yuushourikisi.dat"), "wb").close()
                    fill = lambda text: text.replace("{work}", work).replace("{game}", game)
                    binary = WINDOW if program == "window" else COMMAND
                    result = subprocess.run([binary] + [fill(a) for a in args], cwd=work, capture_output=True,
                                            env=self.environment(lang), timeout=60)
                    lines = getattr(result, stream).decode("utf-8").splitlines()
                    for line in expected:
                        self.assertIn(fill(line), lines)


if __name__ == "__main__":
    WINDOW, COMMAND = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
