"""How the collector's pauses scale with the live data and with threads, what concurrent marking does to them, and
allocation against Lua's."""

import re
import sys
from pathlib import Path

import peers

PROGRAMS = Path(__file__).resolve().parent / "storage"


def shortest_times(bench, megabytes, threads, runs=3):
    """The least milliseconds of a whole collection and of its mark, with a live tree of that size, over several runs:
    while other programs keep the processors busy, the helpers of a parallel mark may wait for one throughout a run."""
    heap = f"{megabytes * 2}m"
    options = [f"-Xms{heap}", f"-Xmx{heap}", f"-Xgcthreads{threads}", "-Xnocompactexplicitgc", "-verbose:gc"]
    log = "".join(bench.run(bench.java(*options, "LiveTree", megabytes)).err for _ in range(runs))
    return [max(1, min(map(int, re.findall(pattern, log)))) for pattern in (r", in (\d+) ms>", r"mark: (\d+) ms")]


def longest_pauses(bench, options):
    """The least, over three runs, of the longest collection in the verbose lines and of the longest gap that the
    allocating thread of PauseTimes saw, both in milliseconds."""
    command = bench.java("-Xms400m", "-Xmx400m", "-Xgcthreads1", "-verbose:gc", *options, "PauseTimes", 150, 3000)
    runs = [bench.run(command) for _ in range(3)]
    collections = min(max(map(int, re.findall(r", in (\d+) ms>", run.err))) for run in runs)
    gaps = min(int(run.out) for run in runs)
    return max(1, collections), max(1, gaps), command


def measure_concurrent_marking(bench):
    stopped_pause, stopped_gap, stopped = longest_pauses(bench, [])
    concurrent_pause, concurrent_gap, concurrent = longest_pauses(bench, ["-Xgcpolicy:optavgpause"])
    bench.report("Concurrent marking: longest pause over that without", concurrent_pause / stopped_pause, at_most=0.3)
    bench.report("Concurrent marking: longest gap seen over that without", concurrent_gap / stopped_gap, at_most=0.3)
    stopped_time, concurrent_time = bench.times(stopped, concurrent)
    bench.report("Concurrent marking: time over that without", concurrent_time / stopped_time, at_most=1.3)


def measure(bench):
    bench.compile(*PROGRAMS.glob("*.java"))
    small_pause, _ = shortest_times(bench, 50, 1)
    large_pause, mark_alone = shortest_times(bench, 200, 1)
    _, mark_in_parallel = shortest_times(bench, 200, 4)
    bench.report("Pause with four times the live data", large_pause / small_pause, at_most=5)
    bench.report("Marking 200 MB: speed of four threads over one", mark_alone / mark_in_parallel, at_least=2)
    measure_concurrent_marking(bench)

    # The default heap, exhausted by one thread and by eight: the error comes within a few times the filling. Which
    # of the collections on the full heap gives the error varies from run to run, so the least of three runs counts.
    for threads in 1, 8:
        quiet = {"KYX_HEAPDUMP_OUTOFMEMORY": "FALSE", "KYX_JAVADUMP_OUTOFMEMORY": "FALSE"}
        runs = [bench.run(bench.java("Exhaust", 16, threads), env=quiet).out.split() for _ in range(3)]
        bench.report(f"Exhausting the heap with {threads} thread{'s' * (threads > 1)}: time to the error over the filling",
                     min(int(failed) / int(filled) for filled, failed in runs), at_most=3)

    commands = bench.java("BinaryTrees", 15), [*peers.command("lua5.4"), PROGRAMS / "BinaryTrees.lua", 15]
    if len({bench.run(command).out for command in commands}) != 1:
        sys.exit("BinaryTrees and its twin print different checksums")
    ours, lua = bench.times(*commands)
    bench.report("Binary trees: time over Lua 5.4's", ours / lua, at_most=0.5)
