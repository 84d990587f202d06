"""The end-to-end suites' one driver, for the Linux build and for the
Windows build under Wine: an Xvfb of the suite's own, the menu's label table,
xdotool input as a person gives it (focus, move, press, hold, release),
ImageMagick screenshots of the client area, and the waits between them.

Every X client started here (xdotool, import, xwininfo, the tool) talks to
the display in os.environ["DISPLAY"]; a suite sets it from start_xvfb().
"""
import os
import shutil
import subprocess
import time

TITLE = "Velkart736"
BLACK, WHITE, GREEN = (0, 0, 0), (255, 255, 255), (0, 200, 0)
WIDTH, HEIGHT = 640, 480
# Every label of the menu: top-left cell, width (8 px per half-width and
# 16 px per full-width character, 16 px high), colour.
LABELS = [((10, 100), 96, WHITE)] + [((10, 140 + 40 * k), 112, WHITE) for k in range(5)]
LABELS += [((240, 100 + 40 * k), 104, GREEN) for k in range(6)]
LABELS += [((400, 100 + 40 * k), 104, GREEN) for k in range(6)]
LABELS += [((240, 20), 32, GREEN)]
QUIT_POINT = (250, 28)
CSV_NAMES = ("Rdata.csv", "Ydata.csv")
CLICK_HOLD = 0.1  # Wine misses presses shorter than about 20 ms


def label_point(slot, name):
    """A point inside the label that writes `name` for `slot` (0: the game in progress)."""
    return (300 if name == "Rdata.csv" else 460), 108 + 40 * slot


def wait_until(predicate, timeout=10.0, step=0.03):
    """Polls predicate until it answers something true or timeout seconds pass."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return predicate()


def start_xvfb():
    """An Xvfb on a display number it picks itself (-displayfd), so it cannot
    clash with another X server on this machine; -noreset keeps it up
    between the tests' clients. Answers (process, ":N")."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                             "-noreset", "-nolisten", "tcp"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip():
        xvfb.kill()
        xvfb.wait()
        raise RuntimeError("Xvfb did not start")
    return xvfb, ":" + number.decode().strip()


def stop_xvfb(xvfb):
    xvfb.terminate()
    xvfb.wait()


def xdotool(*args, timeout=10):
    """Runs xdotool and answers its output; a failed search answers ""."""
    return subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True,
                          timeout=timeout).stdout


def visible_windows():
    """Every visible window titled like the tool, on the whole display."""
    return xdotool("search", "--onlyvisible", "--name", "^%s$" % TITLE).split()


def focused_window():
    """The window holding the X input focus, as xdotool names it."""
    return xdotool("getwindowfocus").strip()


class Cover:
    """An xmessage window over the whole screen, holding the focus: what the
    game's own window in front of the tool is to it."""

    def __init__(self):
        self.process = subprocess.Popen(["xmessage", "-geometry", "1024x768+0+0", "-name", "velkart-cover",
                                         "a window in front"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        ids = wait_until(lambda: xdotool("search", "--onlyvisible", "--name", "^velkart-cover$").split())
        if not ids:
            self.stop()
            raise AssertionError("the covering window did not appear")
        self.window = ids[0]
        xdotool("windowfocus", "--sync", self.window)

    def stop(self):
        self.process.kill()
        self.process.wait()


class Tool:
    """One running copy of the tool (the Linux build, or the .exe under Wine)
    in a folder of its own."""

    def __init__(self, command, folder, env=None):
        self.folder = folder
        self.process = subprocess.Popen(command, cwd=folder, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.window = None
        self.size = (0, 0)
        self.offset = (0, 0)

    def find_window(self, by_pid=True, timeout=10):
        """Waits for the visible window and works out where its client area
        lies inside the X window (Wine draws the frame itself when no window
        manager does). Under Wine the window belongs to another process than
        the one started, so by_pid must be False there."""
        def search():
            if self.process.poll() is not None:
                raise AssertionError("the tool ended before its window appeared: %r" % self.process.returncode)
            args = ["search", "--onlyvisible"] + (["--pid", self.process.pid] if by_pid else [])
            ids = xdotool(*args, "--name", "^%s$" % TITLE).split()
            return ids[0] if ids else None
        self.window = wait_until(search, timeout)
        if not self.window:
            raise AssertionError("no window appeared")
        info = subprocess.run(["xwininfo", "-id", self.window], capture_output=True, text=True,
                              timeout=10).stdout
        size = {k.strip(): int(v) for k, v in (line.split(":", 1) for line in info.splitlines()
                                                if line.strip().startswith(("Width:", "Height:")))}
        width, height = self.size = size["Width"], size["Height"]
        if width < WIDTH or height < HEIGHT:
            raise AssertionError("the window is %dx%d, smaller than the client area" % (width, height))
        border = (width - WIDTH) // 2
        self.offset = (border, height - HEIGHT - border)
        return self.window

    def pixels(self, x1=0, y1=0, x2=WIDTH, y2=HEIGHT):
        """A rectangle of the client area as rows of (r, g, b)."""
        crop = "%dx%d+%d+%d" % (x2 - x1, y2 - y1, x1 + self.offset[0], y1 + self.offset[1])
        raw = subprocess.run(["import", "-silent", "-window", self.window, "-crop", crop, "+repage",
                              "-depth", "8", "rgb:-"], capture_output=True, timeout=20).stdout
        width = x2 - x1
        if len(raw) != width * (y2 - y1) * 3:
            raise AssertionError("the screenshot of %s has %d bytes" % (crop, len(raw)))
        return [[tuple(raw[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
                for y in range(y2 - y1)]

    def has_ink(self, x1, y1, x2, y2, colour):
        """Whether the rectangle holds a pixel of that colour. Raises once the
        tool has ended, so a wait for a screen fails at once."""
        if self.process.poll() is not None:
            raise AssertionError("it ended with %r" % self.process.returncode)
        try:
            return any(colour in row for row in self.pixels(x1, y1, x2, y2))
        except (AssertionError, subprocess.TimeoutExpired):
            return False

    def menu_shown(self):
        """The "終了" label is drawn and no completion screen is."""
        return self.has_ink(240, 20, 272, 36, GREEN) and not completion_shown(self)

    def focus(self):
        xdotool("windowfocus", "--sync", self.window)

    def click(self, x, y, hold=CLICK_HOLD):
        """Moves to (x, y) of the client area, presses the left button, holds it briefly and releases it."""
        self.focus()
        xdotool("mousemove", "--window", self.window, x + self.offset[0], y + self.offset[1])
        time.sleep(0.05)
        xdotool("mousedown", 1)
        time.sleep(hold)
        xdotool("mouseup", 1)

    def key(self, name="space", hold=CLICK_HOLD):
        self.focus()
        xdotool("keydown", name)
        time.sleep(hold)
        xdotool("keyup", name)

    def wait_exit(self, timeout=15):
        """The exit code, or None while it still runs after timeout seconds."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def menu_faults(tool):
    """What is wrong with the menu on screen: [] when its 19 labels hold ink of
    their own colour only and nothing is drawn outside them."""
    pixels = tool.pixels()
    colours = {p for row in pixels for p in row}
    faults = []
    if not colours <= {BLACK, WHITE, GREEN}:
        faults.append("colours other than black, white and green: %s" % sorted(colours - {BLACK, WHITE, GREEN})[:5])
    inside = set()
    for (x, y), width, colour in LABELS:
        ink = [(px, py) for py in range(y, y + 16) for px in range(x, x + width) if pixels[py][px] != BLACK]
        if not ink:
            faults.append("no ink in the label cell at (%d, %d)" % (x, y))
        if any(pixels[py][px] != colour for px, py in ink):
            faults.append("wrong colour in the label at (%d, %d)" % (x, y))
        inside.update(ink)
    stray = [(x, y) for y in range(HEIGHT) for x in range(WIDTH) if pixels[y][x] != BLACK and (x, y) not in inside]
    if stray:
        faults.append("ink outside the label cells, first at %s" % (stray[:3],))
    return faults


def completion_shown(tool):
    """The completion screen's second line is white at (240, 240): where
    every wait for an export's end looks."""
    return tool.has_ink(240, 240, 400, 256, WHITE)


def wait_for_menu(tool, timeout=15):
    if not wait_until(tool.menu_shown, timeout):
        raise AssertionError("the menu did not appear")


def run_export(tool, slot, name):
    """Clicks the slot's label for `name`, dismisses the completion screen
    with a key and answers the CSV bytes written."""
    output = os.path.join(tool.folder, name)
    if os.path.exists(output):
        os.remove(output)
    tool.click(*label_point(slot, name))
    if not wait_until(lambda: completion_shown(tool), timeout=30):
        raise AssertionError("no completion screen")
    tool.key()
    wait_for_menu(tool)
    time.sleep(0.3)  # the menu's 200 ms pause before it tests clicks again
    if not os.path.exists(output):
        raise AssertionError("%s was not written" % name)
    with open(output, "rb") as f:
        return f.read()


def find_wine():
    """The wine64 loader and the wineserver beside it (None, None: there are none)."""
    for loader, server in (("/usr/lib/wine/wine64", "/usr/lib/wine/wineserver"),
                           (shutil.which("wine64"), shutil.which("wineserver")),
                           (shutil.which("wine"), shutil.which("wineserver"))):
        if loader and server and os.access(loader, os.X_OK) and os.access(server, os.X_OK):
            return loader, server
    return None, None
