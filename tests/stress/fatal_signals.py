"""Pairs of fatal signals sent to a busy program, the second while the dump of the first may be under way: one whole
text dump is left every time, and the process ends by one of them. Linux only, where another process sends them."""

import functools
import random
import signal
import subprocess
import time

import harness

FATAL = [signal.SIGSEGV, signal.SIGILL, signal.SIGFPE, signal.SIGBUS]


def send_pair(classes, directory, first, second, gap):
    command = [harness.JAVA, "-cp", classes, "DumpedWhileBusy"]
    with subprocess.Popen(command, cwd=directory, env=harness.environment(), stdin=subprocess.PIPE,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True) as process:
        process.stderr.readline()
        process.send_signal(first)
        time.sleep(gap)
        process.send_signal(second)
        try:
            _, err = process.communicate(timeout=harness.TIME_LIMIT)
        except subprocess.TimeoutExpired:
            process.kill()
            return f"{first.name} then {second.name} after {gap:.2f} s: the process did not end, in {directory}"
    dumps = list(directory.glob("javacore.*.txt"))
    whole = [path for path in dumps if "END OF DUMP" in path.read_text(errors="replace").rstrip().rsplit("\n", 1)[-1]]
    if process.returncode >= 0 or len(dumps) != 1 or len(whole) != 1:
        return (f"{first.name} then {second.name} after {gap:.2f} s: status {process.returncode}, {len(dumps)} dumps "
                f"of which {len(whole)} whole, in {directory}\n{err[-2000:]}")
    return None


def cases(stress):
    if harness.WINDOWS:
        return
    classes = stress.classes("stress/DumpedWhileBusy.java")
    for round in stress.rounds():
        directory = stress.dir / f"fatal_signals{round}"
        directory.mkdir()
        first, second = random.choice(FATAL), random.choice(FATAL)
        yield functools.partial(send_pair, classes, directory, first, second, random.uniform(0, 0.7))
