"""What scripts/stress and scripts/fuzz share: areas that yield cases, run side by side.

An area is a Python file with a function `cases(run)`. A case is a function without arguments that answers a
description of what went wrong, with the command that repeats it, or None; or a Skipped, when the case could not be
tried at all; or a Noted, when it passed in a way that is counted apart.
"""

import argparse
import importlib
import os
import random
import shutil
import sys
import threading
import time
from collections import Counter
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import harness
from java_program import JavaProgram

TESTS = harness.ROOT / "tests"


class Skipped(str):
    """Why a case was not tried: its settings are ones that the machine refuses, for instance."""


class Noted(str):
    """How a case passed that is worth counting: by a panic that the machine must make, for instance."""


class LongRun:
    def __init__(self, directory, jobs, seconds):
        self.dir = directory  # stays after the run, so that a failure can be repeated
        self.jobs = jobs
        self.seconds = seconds  # for each area that could go on for ever
        self.runs = 0
        self.failures = 0
        self.skips = Counter()  # how often each reason was given
        self.notes = Counter()  # likewise
        self._lock = threading.Lock()

    def rounds(self):
        """Counts until an area's time is up."""
        deadline, count = time.monotonic() + self.seconds, 0
        while count == 0 or time.monotonic() < deadline:
            yield count
            count += 1

    def classes(self, *sources):
        """Compiles files, named relative to tests/, and answers the directory of their classes."""
        directory = self.dir / Path(sources[0]).with_suffix("")
        harness.compile_files([TESTS / source for source in sources], directory)
        return directory

    def program(self, source, options=None, prefix=(), timeout=600):
        """A case that runs a program with expectations, named relative to tests/, by default with its own options."""
        program, classes = JavaProgram(TESTS / source), self.classes(source)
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
            if isinstance(fault, Skipped):
                if not self.skips[fault]:
                    print(f"SKIPPED: {fault}\n", flush=True)
                self.skips[fault] += 1
                return
            self.runs += 1
            if isinstance(fault, Noted):
                self.notes[fault] += 1
            elif fault:
                self.failures += 1
                print(f"FAILED: {fault}\n", flush=True)


def main(directory):
    """Runs the areas in a directory of tests/."""
    sys.path.insert(0, str(TESTS / directory))
    areas = sorted(path.stem for path in (TESTS / directory).glob("*.py"))
    parser = argparse.ArgumentParser(prog=f"scripts/{directory}")
    parser.add_argument("areas", nargs="*", metavar="AREA", help=f"any of {', '.join(areas)}; all by default")
    parser.add_argument("--minutes", type=float, default=5, help="how long each open-ended area runs")
    parser.add_argument("--jobs", type=int, default=os.cpu_count(), help="how many cases run at once")
    arguments = parser.parse_args(sys.argv[2:])
    if unknown := set(arguments.areas) - set(areas):
        parser.error(f"no such area: {', '.join(sorted(unknown))}")

    run = LongRun(harness.BUILD / directory, arguments.jobs, arguments.minutes * 60)
    shutil.rmtree(run.dir, ignore_errors=True)
    run.dir.mkdir()
    for area in arguments.areas or areas:
        print(f"Running {area}", flush=True)
        run.run(importlib.import_module(area).cases(run))
    print(f"{run.runs - run.failures} passed, {run.failures} failed, {run.skips.total()} skipped")
    for reason, count in run.skips.most_common():
        print(f"  {count} skipped: {reason}")
    for note, count in run.notes.most_common():
        print(f"  {count} passed by {note}")
    sys.exit(1 if run.failures else 0)


if __name__ == "__main__":
    # The areas import this module by its name, and the Skipped they answer must be the class that is counted here.
    import long_run

    long_run.main(sys.argv[1])
