"""The generated game the Python suites run against: tools/make_game.py,
run into a folder of the suite's own, and where its parts lie: each slot's
folder and the CSV tables make_game.py works out for it. A suite puts
tests/common on sys.path to import it."""
import os
import subprocess
import sys

from checkout import ROOT

# The six slots by the names the command gives them: make_game.py's slot 0
# (the game in progress) to 5.
SLOTS = ["current", "save1", "save2", "save3", "save4", "save5"]


def make_game(folder, *options, timeout=300):
    """Writes a game into `folder` with make_game.py's `options`
    ("--wrestlers", "300" ...), its report unshown, and returns the folder."""
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_game.py"), folder, *options], check=True,
                   stdout=subprocess.DEVNULL, timeout=timeout)
    return folder


def slot_folder(game, slot):
    """The folder a game keeps `slot`'s files in, as make_game.py lays it
    out: data for the game in progress (0), save/saveN for a save slot."""
    return os.path.join(game, "data") if slot == 0 else os.path.join(game, "save", "save%d" % slot)


def expected_csv(game, slot, table):
    """The bytes make_game.py says the CSV of `table` ("Rdata", "Ydata")
    for `slot` must hold: what every export of it is held to."""
    with open(os.path.join(game, "expected", "slot%d" % slot, table + ".csv"), "rb") as f:
        return f.read()
