"""A run of velkart736-export caught in the middle of its export and sent
a signal there, for the suites that check what a signal leaves behind."""
import os
import signal


def interrupt_mid_export(start, out, signo, while_stopped=None, folder=False):
    """Starts a run with start() (a Popen whose standard error is a pipe)
    until one is caught mid-export: stopped while a file of its own
    (*.part) is in `out`, so that the signal cannot come before the file
    or after the rename, handed to `while_stopped` (if any) by its path,
    sent `signo` and let go on; `folder`: only a staged folder of its own
    counts, not a file (such as the one that tries the output folder at the
    start). Answers the ended run and its standard error; five runs that all
    end first fail the test."""
    for attempt in range(5):
        run = start()
        while run.poll() is None:
            parts = [name for name in os.listdir(out)
                     if name.endswith(".part") and (not folder or os.path.isdir(os.path.join(out, name)))]
            if parts:
                os.kill(run.pid, signal.SIGSTOP)
                if os.path.exists(os.path.join(out, parts[0])):
                    try:
                        if while_stopped:
                            while_stopped(os.path.join(out, parts[0]))
                    except BaseException:
                        run.kill()  # never a stopped run left behind, which would hold the suite to its timeout
                        run.communicate(timeout=120)
                        raise
                    os.kill(run.pid, signo)
                    os.kill(run.pid, signal.SIGCONT)
                    return run, run.communicate(timeout=120)[1].decode()
                os.kill(run.pid, signal.SIGCONT)
        run.communicate(timeout=120)
    raise AssertionError("no run was caught in the middle of its export")
