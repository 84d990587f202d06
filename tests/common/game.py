"""The generated game the Python suites run against: tools/make_game.py,
run into a folder of the suite's own, and where its parts lie: each slot's
folder and the CSV tables make_game.py works out for it. A suite puts
tests/common on sys.path to import it."""
import os
import random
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


def _records():
    """tools/make_game.py as a module: the record writer itself."""
    if os.path.join(ROOT, "tools") not in sys.path:
        sys.path.insert(0, os.path.join(ROOT, "tools"))
    import make_game as records
    return records


def quiet_wrestler(rng, rid, **values):
    """A wrestler of make_game.py's who passes the gate and has nothing to
    his name unless told: no 優勝, no prize, no tenure, 10 wins to 20."""
    w = _records().plausible_wrestler(rng, rid)
    w.update({"exportGate1": 2, "exportGate2": 0, "yuushousuu": 0, "kinbosisuu": 0, "shukunshousuu": 0,
              "kantoushousuu": 0, "ginoushousuu": 0, "zaiisuu3": 0, "zaiisuu4": 0, "zaiisuu5": 0,
              "winCount": 10, "lossCount": 20})
    w.update(values)
    return w


def write_game(folder, slots, seed):
    """A game of hand-made slots in `folder`: slots is {slot: layout}, as
    make_game.py's write_slot takes it, "retired" at least (the career
    records are the same wrestlers unless told); `seed` the generator's."""
    rng = random.Random(seed)
    os.makedirs(os.path.join(folder, "tool"), exist_ok=True)
    for slot, layout in slots.items():
        full = {"career": layout["retired"], "champion": [], "retired_cut": 0, "career_cut": 0, "champion_cut": 0}
        full.update(layout)
        _records().write_slot(folder, slot, full, rng)
