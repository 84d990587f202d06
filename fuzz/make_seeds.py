#!/usr/bin/env python3
"""Packs sample games from tools/make_game.py into export_fuzzer inputs.

    python3 fuzz/make_seeds.py CORPUS_DIR [--make-game tools/make_game.py]

Every slot of a few small games becomes one input: whole records, a cut
retired, career or champion record, an identifier mismatch, a career file that
runs out first, an empty champion file, and make_game.py's extreme values
(INT32_MIN/MAX, 0/0 win ratios, sign-extended bytes). A few names files join
them, each behind the mark that makes an input one: UTF-8 with every kind of
line, UTF-8 with a BOM and CRLF, and Shift-JIS with a line that is not. Files
are named by their SHA-1, as libFuzzer names its own, so running this again
adds nothing twice.
The input layout is described at the top of fuzz/export_fuzzer.cpp.
"""

import argparse
import hashlib
import os
import struct
import subprocess
import sys
import tempfile

RETIRED_SIZE = 1205
CAREER_SIZE = 4 + 19840 + 5 * 4
CHAMPION_SIZE = 41

# Record offsets of the career words the reader decodes, in file order: lead
# word, the block's fields (block at 4), the five tail values.
BLOCK_OFFSETS = [
    0, 19364, 19452, 19460, 19464, 19480, 19488, 19496, 19504, 19512, 19520,
    19528, 19536, 19544, 19552, 19560, 19568, 19576, 19584, 19592, 19600,
    19608, 19616, 19624, 19636, 19644, 19648, 19656, 19664, 19672, 19680,
    19688, 19696, 19704, 19712, 19720, 19724,
]
CAREER_WORDS = [0] + [4 + o for o in BLOCK_OFFSETS] + [19844 + 4 * i for i in range(5)]

# The header's counts are taken modulo these.
MAX_WHOLE_RETIRED = 16
MAX_WHOLE_CHAMPIONS = 64
MAX_WHOLE_CAREER = 16

# (wrestlers, champions, seed) of the games packed; make_game.py spreads its
# edge cases over slots at every other wrestler, so 12 wrestlers carry them all.
GAMES = [(12, 8, 1), (12, 3, 2), (3, 2, 3), (1, 1, 4), (0, 0, 5)]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def pack_slot(slot, retired, career, champion):
    """One fuzzer input for one slot's three files."""
    whole_r, cut_r = divmod(len(retired), RETIRED_SIZE)
    whole_y, cut_y = divmod(len(champion), CHAMPION_SIZE)
    whole_c, cut_c = divmod(len(career), CAREER_SIZE)
    if whole_r > MAX_WHOLE_RETIRED or whole_y > MAX_WHOLE_CHAMPIONS or whole_c > MAX_WHOLE_CAREER:
        raise SystemExit("make_seeds.py: slot %d has more records than an input holds" % slot)
    header = struct.pack("<BBHBBBH", slot, whole_r, cut_r, whole_y, cut_y, whole_c, cut_c)
    packed = bytearray()
    for i in range(whole_c + (1 if cut_c else 0)):
        record = career[i * CAREER_SIZE:(i + 1) * CAREER_SIZE].ljust(CAREER_SIZE, b"\0")
        for offset in CAREER_WORDS:
            packed += record[offset:offset + 4]
    return header + champion + bytes(packed) + retired


# The first byte of an input that is a names file (kNamesInputMark).
NAMES_MARK = b"N"

# Lines of every kind: comments, full-width spaces, digits and equals, the
# codes' ends and past them, a later name for a named code, no name, an
# unknown kind, no equals, "=" in a name, 33 characters, control characters.
NAMES_TEXT = """# 番付の名前
番付 1 = 横綱
番付 2 = 大関
　番付　３　＝　関脇　# 三役
番付 -128 = 下
番付 128 = 範囲外
番付 99999999999999999999 = 大きすぎ
部屋 42 = 宮城野
部屋４２=別の名前
部屋 7 =
力士 1 = 名前
番付 4 小結
部屋 5 = 北の 湖=2
部屋 6 = ＃の前
部屋 8 = 長い名前長い名前長い名前長い名前長い名前長い名前長い名前長い名前あ
部屋 9 = 制御\x01文字
部屋 10 = 逆\u202e向き
"""


def names_seeds():
    """Names files: UTF-8, UTF-8 with a BOM and CRLF, Shift-JIS with a bad line."""
    crlf = NAMES_TEXT.replace("\n", "\r\n")
    sjis = NAMES_TEXT.replace("\x01", "").replace("\u202e", "").encode("cp932")
    return [
        NAMES_MARK + NAMES_TEXT.encode("utf-8"),
        NAMES_MARK + b"\xef\xbb\xbf" + crlf.encode("utf-8"),
        NAMES_MARK + sjis + "部屋 11 = ".encode("cp932") + b"\x81\x20\r\n",
    ]


def add_seed(corpus, data):
    """Writes `data` into the corpus under its SHA-1; False when it was there."""
    path = os.path.join(corpus, hashlib.sha1(data).hexdigest())
    if os.path.exists(path):
        return False
    with open(path, "wb") as f:
        f.write(data)
    return True


def slot_folder(game, slot):
    return os.path.join(game, "data") if slot == 0 else os.path.join(game, "save", "save%d" % slot)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("corpus")
    parser.add_argument("--make-game", default=os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tools", "make_game.py"))
    args = parser.parse_args()

    os.makedirs(args.corpus, exist_ok=True)
    added = 0
    with tempfile.TemporaryDirectory() as scratch:
        for n, (wrestlers, champions, seed) in enumerate(GAMES):
            game = os.path.join(scratch, "game%d" % n)
            subprocess.run([sys.executable, args.make_game, game, "--wrestlers", str(wrestlers),
                            "--champions", str(champions), "--seed", str(seed)], check=True)
            for slot in range(6):
                folder = slot_folder(game, slot)
                data = pack_slot(slot,
                                 read(os.path.join(folder, "dat", "retirerikisi.dat")),
                                 read(os.path.join(folder, "dat", "r_kiroku.dat")),
                                 read(os.path.join(folder, "rekidai_yuushourikisi.dat")))
                added += add_seed(args.corpus, data)
    for data in names_seeds():
        added += add_seed(args.corpus, data)
    print("make_seeds.py: %d new seeds in %s" % (added, args.corpus))


if __name__ == "__main__":
    main()
