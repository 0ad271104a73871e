"""What a debugger's agent costs a program that it does not stop: its hook set, the default events, no breakpoint."""

from pathlib import Path

PROGRAMS = Path(__file__).resolve().parent / "interpreter"


def measure(bench):
    bench.compile(*(PROGRAMS / f"{name}.java" for name in ("Calls", "IntArithmetic")))
    for name in ("Calls", "IntArithmetic"):
        plain, debugged = bench.times(bench.java(name), bench.java("-Xdebug", "-XrunJvmdiAgent:hook", name), cpu=True)
        bench.report(f"{name} under a debugger's hook: time over its plain time", debugged / plain, at_most=2.5)
