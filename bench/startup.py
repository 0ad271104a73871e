"""From the command to the end of Hello, against Python doing nothing, and against the length of the class path."""

import os
import re
import subprocess
import time
from pathlib import Path

import harness
import peers

MAPPING = re.compile(r"^([0-9a-f]+)-.*?^Rss: +(\d+) kB", re.MULTILINE | re.DOTALL)


def started(command, **settings):
    """Starts a command as harness.run would, so that the Windows form's programs go to Wine."""
    if harness.WINDOWS:
        command = harness.windows_program([str(word) for word in command])
    return subprocess.Popen(command, env=harness.environment(), **settings)


def resident_megabytes(command):
    """Counts the 32-bit address space only, which leaves out an emulator's own memory (but not Wine's, which shares
    the program's)."""
    with started(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE) as child:
        child.stdout.readline()
        mappings = MAPPING.findall(Path(f"/proc/{child.pid}/smaps").read_text())
    return sum(int(kilobytes) for start, kilobytes in mappings if int(start, 16) < 1 << 32) / 1024


def with_class_path(length):
    """Hello behind `length` elements that do not exist; short names keep the option within one argument's limit."""
    return [harness.JAVA, "-cp", harness.search_path(*(f"m{n}" for n in range(length)), "."), "Hello"]


def seconds_to_first_line(command, cwd):
    start = time.perf_counter()
    with started(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL) as child:
        if not child.stdout.readline().startswith(b"Hello"):
            raise AssertionError(f"no Hello from {command}")
        return time.perf_counter() - start


def worker_over_standalone(bench, rounds=30):
    """The time until Hello is printed, in a worker, whose master has loaded the boot classes already, and in a
    machine of its own; the shutdown that follows is the same in both."""
    with started(bench.java("-Xjvmset", "HelloAndWait"), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                 stderr=subprocess.PIPE, text=True) as master:
        token = re.search(r"-Xjvmset:worker=(\w+)", master.stderr.readline())[1]
        master.stdout.readline()
        commands = [bench.java("Hello"), bench.java(f"-Xjvmset:worker={token}", "Hello")]
        best = [float("inf")] * len(commands)
        for _ in range(rounds):
            for position, command in enumerate(commands):
                best[position] = min(best[position], seconds_to_first_line(command, bench.dir))
        master.communicate("")
    alone, worker = best
    return worker / alone


def pinned(command):
    """The command on one processor, where a program's own threads wait their turn instead of running beside it."""
    return ["taskset", "-c", str(max(os.sched_getaffinity(0))), *command]


def measure(bench):
    bench.compile(harness.ROOT / "examples" / "Hello.java", "startup/HelloAndWait.java")
    hello, python = bench.java("Hello"), [*peers.command("python3"), "-c", "pass"]
    ours, theirs = bench.times(hello, python, rounds=30)
    bench.report("Hello: time over that of python3 -c pass", ours / theirs, at_most=0.5)
    if not harness.WINDOWS:
        ours, theirs = bench.times(pinned(hello), pinned(python), rounds=30)
        bench.report("Hello on one processor: time over that of python3 -c pass", ours / theirs, at_most=0.5)
    bench.report("Hello: resident megabytes", resident_megabytes(bench.java("HelloAndWait")), at_most=20)
    bench.report("Hello in a worker: time over that of a machine alone", worker_over_standalone(bench), at_most=0.8)
    if harness.WINDOWS:  # a Windows command line holds 32,767 characters, too few for the long class path
        return
    bare, short, long = bench.times(bench.repeated(with_class_path(0), 16), bench.repeated(with_class_path(1000), 16),
                                     with_class_path(16000), rounds=10, cpu=True)
    per_element = ((long - bare) / 16000) / ((short - bare) / 1000)
    bench.report("Class path: start-up per element at 16,000 elements over that at 1,000", per_element, at_most=1.2)
