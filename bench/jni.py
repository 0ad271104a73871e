"""The cost of crossing into native code."""

import harness

CALLS = 10_000_000 if harness.EMULATOR else 100_000_000


def measure(bench):
    bench.compile("NativeCalls.java")
    commands = [bench.java("NativeCalls", callee, CALLS) for callee in ("nothing", "java", "native")]
    loop, java, native = bench.times(*commands, cpu=True)
    bench.report("An empty native call, in calls of a Java method that counts", (native - loop) / (java - loop),
                 at_most=5)
