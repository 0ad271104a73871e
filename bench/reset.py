"""The reset of a resettable machine, which should not cost a collection."""

import harness


def measure(bench):
    bench.compile("reset/Garbage.java")
    result = bench.run([harness.HOST_PROGRAMS / "reset_speed_host"])
    reset, collection = map(int, result.out.split())
    bench.report("Reset after 50 MB of garbage: time over a System.gc()'s", reset / collection, at_most=0.5)
