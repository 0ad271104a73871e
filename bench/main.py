"""Runs the benchmarks. Every other Python file here is an area, with a function `measure(bench)`.

Speed is only ever stated as a ratio of two things measured in turn in the same run.
"""

import importlib
import resource
import sys
import tempfile
import time
from pathlib import Path

import harness

HERE = Path(__file__).resolve().parent


class Bench:
    def __init__(self, scratch):
        self.dir = Path(scratch)
        self.rows = []

    def compile(self, *sources):
        """Compiles files, named relative to bench/, into the scratch directory."""
        harness.compile_files([HERE / source for source in sources], self.dir)

    def java(self, *arguments):
        """The command that runs the machine on what `compile` made."""
        return [harness.JAVA, "-cp", self.dir, *arguments]

    def run(self, command, **settings):
        result = harness.run(command, cwd=self.dir, timeout=600, **settings)
        if result.status != 0:
            sys.exit(f"a benchmark failed:\n{result}")
        return result

    def times(self, *commands, rounds=5, cpu=False):
        """Runs the commands in turn; answers the least seconds that each took, by the clock or of processor time.

        On a shared machine a run's processor time grows by half or more while another program shares its core, so
        only the fastest of several rounds stands for the program itself."""
        clock = children_processor_time if cpu else time.perf_counter
        best = [float("inf")] * len(commands)
        for _ in range(rounds):
            for position, command in enumerate(commands):
                start = clock()
                self.run(command)
                best[position] = min(best[position], clock() - start)
        return best

    def report(self, name, value, at_most=None, at_least=None):
        missed = (at_most is not None and value > at_most) or (at_least is not None and value < at_least)
        target = f"at most {at_most}" if at_most is not None else f"at least {at_least}" if at_least is not None else ""
        self.rows.append((name, f"{value:.2f}", target + (" (missed)" if missed else "")))


def children_processor_time():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def print_table(rows):
    rows = [("Measure", "Result", "Target"), ("---", "---:", "---"), *rows]
    widths = [max(len(row[column]) for row in rows) for column in range(3)]
    for name, value, target in rows:
        print(f"| {name:<{widths[0]}} | {value:>{widths[1]}} | {target:<{widths[2]}} |")


def main(chosen):
    areas = sorted(path.stem for path in HERE.glob("*.py") if path.stem != "main")
    if unknown := set(chosen) - set(areas):
        sys.exit(f"No such area: {', '.join(sorted(unknown))}. There are: {', '.join(areas)}")
    rows = []
    for area in chosen or areas:
        print(f"Measuring {area}", file=sys.stderr)
        with tempfile.TemporaryDirectory(prefix="heirloom-") as scratch:
            bench = Bench(scratch)
            importlib.import_module(area).measure(bench)
            rows += bench.rows
    print_table(rows)
    if harness.WINDOWS:
        print("\nThe Windows form ran under Wine, whose system calls and start-up are its own and not Windows's.")
    elif harness.EMULATOR:
        print("\nThis kernel runs no 32-bit programs, so these were measured under emulation and say little about speed.")


if __name__ == "__main__":
    main(sys.argv[1:])
