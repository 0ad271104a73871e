"""Runs the benchmarks. Every other Python file here is an area, with a function `measure(bench)`.

Speed is only ever stated as a ratio of two things measured in turn in the same run.

With --profile, every run of the machine is recorded by perf, with its emitted handlers named (see perf_map.cpp), into
build/profiles/AREA-N.data; each area's longest run is summed up after the table. The ratios then include perf's cost.
"""

import importlib
import resource
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import harness

HERE = Path(__file__).resolve().parent
PROFILES = harness.BUILD / "profiles"


class Profiler:
    """Records the machine's runs of one area, and keeps the longest."""

    def __init__(self, area):
        self.area = area
        self.runs = 0
        self.longest = (0.0, None)

    def wrap(self, command):
        if Path(str(command[0])) != Path(harness.JAVA):
            return command, None
        self.runs += 1
        record = PROFILES / f"{self.area}-{self.runs}.data"
        preload = f"LD_PRELOAD={harness.NATIVE_LIBRARIES / harness.library_file('perf_map')}"
        return ["perf", "record", "--quiet", "--freq=10000", "--call-graph=fp", "-o", record, "--", "env", preload, *command], record

    def ran(self, record, seconds):
        if record and seconds > self.longest[0]:
            self.longest = (seconds, record)

    def summary(self, lines=15):
        seconds, record = self.longest
        if not record:
            return f"{self.area}: the machine did not run"
        report = subprocess.run(["perf", "report", "--stdio", "--no-children", "--sort", "dso,sym", "-g", "none",
                                 "-i", record], capture_output=True, text=True).stdout
        top = [line for line in report.splitlines() if line.strip() and not line.startswith("#")][:lines]
        return "\n".join([f"{self.area}: {record} ({seconds:.2f} s), perf report -i {record}", *top])


class Bench:
    def __init__(self, scratch, profiler=None):
        self.dir = Path(scratch)
        self.rows = []
        self.profiler = profiler

    def compile(self, *sources):
        """Compiles files, named relative to bench/, into the scratch directory."""
        harness.compile_files([HERE / source for source in sources], self.dir)

    def java(self, *arguments):
        """The command that runs the machine on what `compile` made."""
        return [harness.JAVA, "-cp", self.dir, *arguments]

    def run(self, command, **settings):
        record = None
        if self.profiler:
            command, record = self.profiler.wrap(command)
        start = time.perf_counter()
        result = harness.run(command, cwd=self.dir, timeout=600, **settings)
        if result.status != 0:
            sys.exit(f"a benchmark failed:\n{result}")
        if self.profiler:
            self.profiler.ran(record, time.perf_counter() - start)
        return result

    def times(self, *commands, rounds=5, cpu=False):
        """Runs the commands in turn; answers the least seconds that each took, by the clock or of processor time.

        On a shared machine a run's processor time grows by half or more while another program shares its core, so
        only the fastest of several rounds stands for the program itself. A command may be `repeated`."""
        clock = children_processor_time if cpu else time.perf_counter
        best = [float("inf")] * len(commands)
        for _ in range(rounds):
            for position, command in enumerate(commands):
                runs = command.runs if isinstance(command, Repeated) else 1
                start = clock()
                for _ in range(runs):
                    self.run(command.command if isinstance(command, Repeated) else command)
                best[position] = min(best[position], (clock() - start) / runs)
        return best

    @staticmethod
    def repeated(command, runs):
        """The command run `runs` times in a row for each sample of `times`, which answers the seconds of one run."""
        return Repeated(command, runs)

    def report(self, name, value, at_most=None, at_least=None):
        missed = (at_most is not None and value > at_most) or (at_least is not None and value < at_least)
        target = f"at most {at_most}" if at_most is not None else f"at least {at_least}" if at_least is not None else ""
        self.rows.append((name, f"{value:.2f}", target + (" (missed)" if missed else "")))


class Repeated:
    """A command that is run several times in a row for each sample, which is then divided among the runs.

    Timing a short run against a long one, the short one finds a quiet moment of a shared machine in some round far
    more often than the long one does, and a program whose time grows in step with its input looks as if it grew
    faster. A ratio of a long run to short ones repeated to the same length compares samples of the same length."""

    def __init__(self, command, runs):
        self.command = command
        self.runs = runs


def children_processor_time():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def print_table(rows):
    rows = [("Measure", "Result", "Target"), ("---", "---:", "---"), *rows]
    widths = [max(len(row[column]) for row in rows) for column in range(3)]
    for name, value, target in rows:
        print(f"| {name:<{widths[0]}} | {value:>{widths[1]}} | {target:<{widths[2]}} |")


def main(chosen):
    profiling = "--profile" in chosen
    chosen = [area for area in chosen if area != "--profile"]
    areas = sorted(path.stem for path in HERE.glob("*.py") if path.stem != "main")
    if unknown := set(chosen) - set(areas):
        sys.exit(f"No such area: {', '.join(sorted(unknown))}. There are: {', '.join(areas)}")
    if profiling and (harness.WINDOWS or harness.EMULATOR):
        sys.exit("Profiles are made of the Linux form only, on a kernel that runs it natively")
    if profiling:
        PROFILES.mkdir(exist_ok=True)
    rows, profilers = [], []
    for area in chosen or areas:
        print(f"Measuring {area}", file=sys.stderr)
        with tempfile.TemporaryDirectory(prefix="heirloom-") as scratch:
            profiler = Profiler(area) if profiling else None
            bench = Bench(scratch, profiler)
            importlib.import_module(area).measure(bench)
            rows += bench.rows
            profilers += [profiler] if profiler else []
    print_table(rows)
    for profiler in profilers:
        print(f"\n{profiler.summary()}")
    if harness.WINDOWS:
        print("\nThe Windows form ran under Wine, whose system calls and start-up are its own and not Windows's.")
    elif harness.EMULATOR:
        print("\nThis kernel runs no 32-bit programs, so these were measured under emulation and say little about speed.")


if __name__ == "__main__":
    main(sys.argv[1:])
