"""How the heap dump's portable form compares with its text form, and how a text dump grows with the threads."""

import signal
import subprocess
import time
from pathlib import Path

import harness

PROGRAMS = Path(__file__).resolve().parent / "dumps"
PAUSE_MILLIS = 1000  # that every text dump makes once the other threads are stopped


def heap_dump(bench, form, rounds=3):
    """The least seconds of a heap dump of a 100 MB live tree in that form, from the machine's word that the dump was
    asked for to its word that the file was written, each read as it comes; and the size of the dump. Timing whole
    runs against one that dumps nothing, the building of the tree varied by more than the portable dump takes."""
    env = {"JAVA_DUMP_OPTS": "ONINTERRUPT(HEAPDUMP)", **({"KYX_JAVA_HEAPDUMP_TEXT": "1"} if form == "text" else {})}
    best, size = float("inf"), 0
    for _ in range(rounds):
        for old in bench.dir.glob("heapdump.*"):
            old.unlink()
        command = harness.windows_program([str(part) for part in bench.java("-Xms300m", "-Xmx300m", "DumpTree", 100)])
        with subprocess.Popen(command, cwd=bench.dir, env=harness.environment(env), text=True,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE) as process:
            seen = {}
            for line in process.stderr:
                for word in ("JVMDG315", "JVMDG318"):
                    if word in line:
                        seen.setdefault(word, time.perf_counter())
            process.wait(timeout=600)
        dumps = list(bench.dir.glob("heapdump.*"))
        if {"JVMDG315", "JVMDG318"} - seen.keys() or len(dumps) != 1:
            raise SystemExit(f"DumpTree wrote no {form} heap dump")
        best = min(best, seen["JVMDG318"] - seen["JVMDG315"])
        size = dumps[0].stat().st_size
    return best, size


def text_dump_millis(bench, threads, rounds=5):
    """The least milliseconds of a text dump's own work, without its pause: from the machine's word that a dump was
    asked for to its word that the file was written, each read as it comes."""
    def once():
        for old in bench.dir.glob("javacore.*"):
            old.unlink()
        command = [str(part) for part in bench.java("ManyThreads", threads)]
        with subprocess.Popen(command, cwd=bench.dir, env=harness.environment(), text=True, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE) as process:
            if process.stdout.readline() != "ready\n":
                raise SystemExit("ManyThreads did not start")
            process.send_signal(signal.SIGQUIT)
            seen = {}
            for line in process.stderr:
                seen.setdefault(line[:8], time.perf_counter())
                if "JVMDG304" in seen:
                    break
            process.communicate(timeout=600)
        if not {"JVMDG303", "JVMDG304"} <= seen.keys():
            raise SystemExit(f"ManyThreads wrote no text dump with {threads} threads")
        return (seen["JVMDG304"] - seen["JVMDG303"]) * 1000
    return min(once() for _ in range(rounds)) - PAUSE_MILLIS


def measure(bench):
    bench.compile(*PROGRAMS.glob("*.java"))
    portable_time, portable_size = heap_dump(bench, "portable")
    text_time, text_size = heap_dump(bench, "text")
    bench.report("Heap dump of 100 MB: time of the portable form over the text form",
                 max(0.001, portable_time) / max(0.001, text_time), at_most=0.33)
    bench.report("Heap dump of 100 MB: size of the portable form over the text form", portable_size / text_size,
                 at_most=0.25)
    # The text dump is asked for by a signal of Linux's, which no program of the Windows form receives.
    if not harness.WINDOWS:
        bench.report("Text dump: time with 200 threads over 20, beyond the pause",
                     max(0.1, text_dump_millis(bench, 200)) / max(0.1, text_dump_millis(bench, 20)), at_most=12)
