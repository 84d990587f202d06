"""What the window benchmarks share: an Xvfb of their own, the tool driven
with xdotool as a person would, and CPU time read from /proc.

CPU time is the scheduler's own count (/proc/PID/task/*/schedstat, in
nanoseconds), summed over every thread of the processes named.
"""
import glob
import os
import subprocess
import time

TITLE = "Velkart736"
WHITE, GREEN = (255, 255, 255), (0, 200, 0)
WIDTH, HEIGHT = 640, 480


def start_xvfb():
    """An Xvfb on a display number it picks itself, wide enough for two
    windows side by side; answers (process, ":N")."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "2048x1536x24",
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
        raise RuntimeError("Xvfb did not start")
    return xvfb, ":" + number.decode().strip()


def wait_until(predicate, timeout=30.0, step=0.01):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return predicate()


def cpu_seconds(pids):
    """CPU time used so far by every thread of the processes."""
    total = 0
    for pid in pids:
        for stat in glob.glob("/proc/%d/task/*/schedstat" % pid):
            try:
                with open(stat) as f:
                    total += int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass
    return total / 1e9


def peak_memory_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def process_of(name_part, env_entry):
    """The pids of processes whose command line holds name_part and whose
    environment holds env_entry (b"KEY=value")."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                cmdline = f.read()
            with open("/proc/%s/environ" % entry, "rb") as f:
                environ = f.read().split(b"\0")
        except OSError:
            continue
        if name_part.encode() in cmdline and env_entry in environ:
            found.append(int(entry))
    return found


class Window:
    """The tool's window on the display in env, found by its title."""

    def __init__(self, env, process):
        self.env = env
        self.process = process
        self.id = None
        self.offset = (0, 0)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True,
                              timeout=20).stdout

    def find(self, others=()):
        """Waits for the window; `others` are windows of the same title
        already on the display, from another copy."""
        def search():
            if self.process.poll() is not None:
                raise RuntimeError("the tool ended with %r" % self.process.returncode)
            ids = [i for i in self.xdotool("search", "--onlyvisible", "--name", "^%s$" % TITLE).split()
                   if i not in others]
            return ids[0] if ids else None
        self.id = wait_until(search, timeout=60)
        if not self.id:
            raise RuntimeError("no window appeared")
        # Wine draws the frame itself when no window manager does.
        info = subprocess.run(["xwininfo", "-id", self.id], env=self.env, capture_output=True, text=True).stdout
        size = {k.strip(): int(v) for k, v in (line.split(":", 1) for line in info.splitlines()
                                                if line.strip().startswith(("Width:", "Height:")))}
        border = (size["Width"] - WIDTH) // 2
        self.offset = (border, size["Height"] - HEIGHT - border)
        return self

    def has_ink(self, x1, y1, x2, y2, colour):
        crop = "%dx%d+%d+%d" % (x2 - x1, y2 - y1, x1 + self.offset[0], y1 + self.offset[1])
        raw = subprocess.run(["import", "-silent", "-window", self.id, "-crop", crop, "+repage", "-depth", "8",
                              "rgb:-"], env=self.env, capture_output=True, timeout=20).stdout
        return any(tuple(raw[i:i + 3]) == colour for i in range(0, len(raw) - 2, 3))

    def menu_shown(self):
        return self.has_ink(240, 20, 272, 36, GREEN) and not self.has_ink(240, 240, 400, 256, WHITE)

    def completion_shown(self):
        return self.has_ink(240, 240, 400, 256, WHITE)

    def point(self, x, y):
        self.xdotool("windowfocus", "--sync", self.id)
        self.xdotool("mousemove", "--window", self.id, x + self.offset[0], y + self.offset[1])
        time.sleep(0.05)

    def click(self, x, y, hold=0.08):
        self.point(x, y)
        self.xdotool("mousedown", 1)
        time.sleep(hold)
        self.xdotool("mouseup", 1)

    def key(self, name="space"):
        self.xdotool("windowfocus", "--sync", self.id)
        self.xdotool("keydown", name)
        time.sleep(0.08)
        self.xdotool("keyup", name)


def file_write_span(path):
    """Seconds from the file's creation to its last write (the export's own
    span: the file is created after the inputs are opened and written last
    just before the completion screen)."""
    out = subprocess.run(["stat", "-c", "%.9W %.9Y", path], capture_output=True, text=True, check=True).stdout
    born, modified = (float(v) for v in out.split())
    return modified - born


def run_export(window, pids, csv_path, x=300, y=108):
    """Clicks an export label and waits for its completion screen; answers
    (CPU seconds of pids from the press to the screen, seconds from the
    CSV's creation to its last write). The CSV is removed first, so that
    its creation time is this export's."""
    if os.path.exists(csv_path):
        os.remove(csv_path)
    window.point(x, y)
    before = cpu_seconds(pids)
    window.xdotool("mousedown", 1)
    time.sleep(0.08)
    window.xdotool("mouseup", 1)
    if not wait_until(window.completion_shown, timeout=300, step=0.005):
        raise RuntimeError("no completion screen")
    cpu = cpu_seconds(pids) - before
    span = file_write_span(csv_path)
    window.key()
    if not wait_until(window.menu_shown, timeout=60):
        raise RuntimeError("the menu did not come back")
    time.sleep(0.3)  # the menu's pause before it tests clicks again
    return cpu, span


def idle_share(pids, seconds):
    """CPU used over `seconds` of doing nothing, as a share of one core."""
    before = cpu_seconds(pids)
    time.sleep(seconds)
    return (cpu_seconds(pids) - before) / seconds
