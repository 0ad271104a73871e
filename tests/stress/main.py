"""Runs the long cases of each area, then the test programs under random settings until the time is up.

Every other Python file here is an area, with a function `cases(stress)` that yields its cases. A case is a function
without arguments that answers a description of what went wrong, or None.
"""

import argparse
import importlib
import itertools
import os
import random
import shutil
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import harness
from java_program import JavaProgram

HERE = Path(__file__).resolve().parent

# Classes stay here after the run, so that the command printed for a failure can be repeated.
CLASSES = harness.BUILD / "stress"

# A run takes one choice from each row.
SETTINGS = [
    [[], ["-Xms1m"], ["-Xms1m", "-Xmaxe1m"], ["-Xms160m", "-Xmx160m", "-Xpartialcompactgc"]],
    [[], ["-Xcompactgc"]],
    [[], ["-Xgcthreads1"], ["-Xgcthreads4"]],
    [[], ["-Xcheck:jni"]],
    [[], ["-Xverify:all"]],
    [[], ["-Xdebug"]],
]


class Stress:
    def __init__(self, jobs):
        self.jobs = jobs
        self.runs = 0
        self.failures = 0
        self._lock = threading.Lock()

    def classes(self, *sources):
        """Compiles files, named relative to tests/, and answers the directory of their classes."""
        directory = CLASSES / Path(sources[0]).with_suffix("")
        harness.compile_files([HERE.parent / source for source in sources], directory)
        return directory

    def program(self, source, options=None, prefix=(), timeout=600):
        """A case that runs a program with expectations, named relative to tests/, by default with its own options."""
        program, classes = JavaProgram(HERE.parent / source), self.classes(source)
        option_sets = program.option_sets if options is None else [options]
        return lambda: next(filter(None, (program.run(classes, each, prefix, timeout) for each in option_sets)), None)

    @staticmethod
    def one_processor():
        """A command prefix that confines a run to one processor."""
        return ["taskset", "-c", str(random.choice(sorted(os.sched_getaffinity(0))))]

    def run(self, cases):
        cases = iter(cases)

        def work():
            while case := self._next(cases):
                self._record(case())

        with ThreadPoolExecutor(self.jobs) as pool:
            for worker in [pool.submit(work) for _ in range(self.jobs)]:
                worker.result()

    def _next(self, cases):
        with self._lock:
            return next(cases, None)

    def _record(self, fault):
        with self._lock:
            self.runs += 1
            if fault:
                self.failures += 1
                print(f"FAILED: {fault}\n", flush=True)


def random_settings(own_options):
    """A program that sizes its own heap keeps those sizes."""
    sizes_heap = any(option.startswith(("-Xms", "-Xmx")) for option in own_options)
    rows = SETTINGS[1:] if sizes_heap else SETTINGS
    return [option for row in rows for option in random.choice(row)] + own_options


def matrix_cases(stress, seconds):
    deadline = time.monotonic() + seconds
    sources = sorted(path.relative_to(HERE.parent) for path in HERE.parent.glob("java/**/*.java"))
    programs = [(JavaProgram(HERE.parent / source), stress.classes(source)) for source in sources]
    for program, classes in itertools.cycle(entry for entry in programs if entry[0].suits_stress):
        if time.monotonic() > deadline:
            return
        options = random_settings(random.choice(program.option_sets))
        prefix = random.choice([[], [], stress.one_processor()])
        yield lambda run=program.run, arguments=(classes, options, prefix, 300): run(*arguments)


def main():
    areas = sorted(path.stem for path in HERE.glob("*.py") if path.stem != "main") + ["matrix"]
    parser = argparse.ArgumentParser(prog="scripts/stress", description=__doc__.splitlines()[0])
    parser.add_argument("areas", nargs="*", metavar="AREA", help=f"any of {', '.join(areas)}; all by default")
    parser.add_argument("--minutes", type=float, default=5, help="how long the matrix runs")
    parser.add_argument("--jobs", type=int, default=os.cpu_count(), help="how many cases run at once")
    arguments = parser.parse_args()
    if unknown := set(arguments.areas) - set(areas):
        parser.error(f"no such area: {', '.join(sorted(unknown))}")

    shutil.rmtree(CLASSES, ignore_errors=True)
    stress = Stress(arguments.jobs)
    for area in arguments.areas or areas:
        print(f"Stressing {area}", flush=True)
        if area == "matrix":
            stress.run(matrix_cases(stress, arguments.minutes * 60))
        else:
            stress.run(importlib.import_module(area).cases(stress))
    print(f"{stress.runs - stress.failures} passed, {stress.failures} failed")
    sys.exit(1 if stress.failures else 0)


if __name__ == "__main__":
    main()
