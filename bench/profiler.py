"""What a profiler agent costs: method events counted by the agent on calls, allocation events on allocation, and an
agent that is attached but has enabled nothing."""

from pathlib import Path

PROGRAMS = Path(__file__).resolve().parent / "interpreter"


def measure(bench):
    bench.compile(*(PROGRAMS / f"{name}.java" for name in ("Calls", "Allocation")))
    for name, mode, bound, what in (("Calls", "count", 3, "method entry and exit events"),
                                    ("Allocation", "alloc", 3, "allocation events"),
                                    ("Calls", "idle", 1.05, "a profiler attached with nothing enabled")):
        plain, profiled = bench.times(bench.java(name), bench.java(f"-XrunJvmpiAgent:{mode}", name), cpu=True)
        bench.report(f"{name} with {what}: time over its plain time", profiled / plain, at_most=bound)
