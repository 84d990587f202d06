"""What the window benchmarks add to the end-to-end driver
(tests/e2e/driver.py): CPU time read from /proc, peak memory, and an
export clicked and measured as a user runs it.

CPU time is the scheduler's own count (/proc/PID/task/*/schedstat, in
nanoseconds), summed over every thread of the processes named.
"""
import glob
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import driver  # noqa: E402  (the end-to-end suites' driver: Xvfb, xdotool, screenshots)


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


def processes_of(name_part, env_entry):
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


def file_write_span(path):
    """Seconds from the file's creation to its last write: the export's own
    span, since the CSV is created once the inputs are open and written
    last just before the completion screen."""
    out = subprocess.run(["stat", "-c", "%.9W %.9Y", path], capture_output=True, text=True, check=True).stdout
    born, modified = (float(v) for v in out.split())
    return modified - born


def measured_export(tool, pids, slot=0, name="Rdata.csv"):
    """Clicks an export label, waits for its completion screen and dismisses
    it; answers (CPU seconds of pids from just before the press to the
    screen, the CSV's write span, its bytes). The CSV is removed first, so
    that its creation time is this export's."""
    csv = os.path.join(tool.folder, name)
    if os.path.exists(csv):
        os.remove(csv)
    x, y = driver.label_point(slot, name)
    tool.focus()
    driver.xdotool("mousemove", "--window", tool.window, x + tool.offset[0], y + tool.offset[1])
    time.sleep(0.05)
    before = cpu_seconds(pids)
    driver.xdotool("mousedown", 1, "sleep", driver.CLICK_HOLD, "mouseup", 1)
    if not driver.wait_until(lambda: driver.completion_shown(tool), timeout=300, step=0.005):
        raise RuntimeError("no completion screen")
    cpu = cpu_seconds(pids) - before
    span = file_write_span(csv)
    tool.key()
    driver.wait_for_menu(tool)
    time.sleep(0.3)  # the menu's pause before it tests clicks again
    with open(csv, "rb") as f:
        return cpu, span, f.read()


def first_frames(tool, reference, probe, folder, pairs):
    """Exec to the first frame, for the tool and the reference, each a list
    of `pairs` runs of (milliseconds, CPU milliseconds the program used on
    its way there), taken in pairs, the pair's order alternating so that a
    drift in the machine's load falls on both alike."""
    def once(command):
        out = subprocess.run([probe, command[0], folder] + command[1:], stdout=subprocess.PIPE, text=True,
                             check=True).stdout
        return tuple(float(v) for v in out.split())
    tool_runs, reference_runs = [], []
    for pair in range(pairs):
        if pair % 2 == 0:
            tool_runs.append(once(tool))
            reference_runs.append(once(reference))
        else:
            reference_runs.append(once(reference))
            tool_runs.append(once(tool))
    return tool_runs, reference_runs


def idle_share(pids, seconds):
    """CPU used over `seconds` of doing nothing, as a share of one core."""
    before = cpu_seconds(pids)
    time.sleep(seconds)
    return (cpu_seconds(pids) - before) / seconds


READ_CALLS = ("read", "pread64", "preadv2", "io_uring_enter")


def syscall_counts(path):
    """The calls of each system call in an `strace -c -o path` summary."""
    counts = {}
    with open(path) as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 5 and fields[-1] != "total" and fields[0][0].isdigit():
                counts[fields[-1]] = int(fields[3])
    return counts


def describe_calls(counts):
    """'12,345 system calls, of which reads: pread64 10,000, ...'."""
    reads = ", ".join("%s %s" % (name, format(counts[name], ",")) for name in READ_CALLS if name in counts)
    return "%s system calls; reads: %s" % (format(sum(counts.values()), ","), reads or "none")


def traced_export(tool, pids):
    """One more export clicked with strace attached to the tool (not timed):
    answers the system calls it made, press to completion screen."""
    out = os.path.join(tool.folder, "strace.txt")
    tracer = subprocess.Popen(["strace", "-f", "-c", "-o", out, "-p", str(tool.process.pid)],
                              stderr=subprocess.DEVNULL)
    time.sleep(1)  # attached to every thread
    measured_export(tool, pids)
    tracer.send_signal(2)
    tracer.wait(timeout=30)
    counts = syscall_counts(out)
    os.remove(out)
    return counts
