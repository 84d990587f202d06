"""The generated game the Python suites run against: tools/make_game.py,
run into a folder of the suite's own. A suite puts tests/common on
sys.path to import it."""
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def make_game(folder, *options, timeout=300):
    """Writes a game into `folder` with make_game.py's `options`
    ("--wrestlers", "300" ...), its report unshown, and returns the folder."""
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_game.py"), folder, *options], check=True,
                   stdout=subprocess.DEVNULL, timeout=timeout)
    return folder
