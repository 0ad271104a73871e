"""What method trace costs the calls of methods that it does not trace: configured for one method that is never
called, every call passes the profiling interface's method events; with nothing configured, nothing."""

from pathlib import Path

PROGRAMS = Path(__file__).resolve().parent / "interpreter"


def measure(bench):
    bench.compile(PROGRAMS / "Calls.java")
    for options, bound, what in ((["-Dkyx.dg.trc.methods=Calls.neverCalled"], 2.5, "method trace of an uncalled method"),
                                 (["-Dkyx.dg.trc.print=dgShutdown"], 1.03, "tracing on, but no method trace")):
        # Against a bound of a few per cent, five rounds on a loaded machine differ by more than the tracing costs.
        plain, traced = bench.times(bench.java("Calls"), bench.java(*options, "Calls"), rounds=15, cpu=True)
        bench.report(f"Calls with {what}: time over its plain time", traced / plain, at_most=bound)
