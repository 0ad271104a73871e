"""The cost of calling compiled code, with the test suite's compiler probe library standing in for a compiler."""

import harness

CALLS = 10_000_000 if harness.EMULATOR else 100_000_000
COMPILED = ["-Djava.compiler=CompilerProbe", "-Dcom.kyx.jit.compile=CompiledCalls"]


def measure(bench):
    bench.compile("CompiledCalls.java")
    loop, counting, compiled = bench.times(
        bench.java("CompiledCalls", "nothing", CALLS),
        bench.java("CompiledCalls", "count", CALLS),
        bench.java(*COMPILED, "CompiledCalls", "empty", CALLS),
        cpu=True,
    )
    bench.report("A call of a compiled empty method, in calls of a method that counts",
                 (compiled - loop) / (counting - loop), at_most=5)
