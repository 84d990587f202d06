#!/usr/bin/env python3
"""Both programs speak the user's language: each case runs a program as
built, once under LANG=C and once under LANG=ja_JP.UTF-8, and looks for a
few of its real lines, whole. The Japanese locale is made with localedef
into a folder of the test's own (LOCPATH) when the system lacks it.

    messages_test.py VELKART736 VELKART736_EXPORT
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from driver import locale_path  # noqa: E402

WINDOW, COMMAND = "", ""
JA = "ja_JP.UTF-8"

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
        JA: ["velkart736-export: save4 rdata: 書き出せませんでした: "
             "{game}/save/save4/dat/retirerikisi.dat を開けません: ファイルがありません"],
    }),
    ("a table written, its words in their own order", "command",
     ["--game", "{game}", "--slot", "current", "--table", "ydata", "--stdout"], "stderr", {
        "C": ["velkart736-export: current ydata: 0 rows written to standard output; "
              "complete: rekidai_yuushourikisi.dat read to its end"],
        JA: ["velkart736-export: current ydata: 標準出力 に0行を書き出しました。"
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
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("LC_") and k not in ("LANGUAGE", "LANG", "LOCPATH", "DISPLAY",
                                                        "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        env["LANG"] = lang
        if self.locpath:
            env["LOCPATH"] = self.locpath
        return env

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
