"""The collector under load, with the heap's structures checked before and after every collection."""

import functools
import re

import harness
from matrix import CONCURRENT_MARKING

# While this trace point is on, collections run the checks and report through it; all but statistics are faults.
CHECK_EVERY_COLLECTION = "-Dkyx.dg.trc.print=tpid(4003)"
FAULT = re.compile(r'stStructureCheck (?!.*"MH heap- ).*')

THREAD_COUNTS = ["-Xgcthreads1", "-Xgcthreads4"]
COMPACTION_MODES = [
    ["-Xms2m", "-Xmx8m"],
    ["-Xms8m", "-Xmx8m", "-Xnocompactgc"],
    ["-Xms2m", "-Xmx8m", "-Xcompactgc"],
    ["-Xms128m", "-Xmx128m", "-Xpartialcompactgc"],
]


def run_checked(classes, options, program, must_show):
    result = harness.run([harness.JAVA, CHECK_EVERY_COLLECTION, *options, "-cp", classes, program], timeout=3600)
    if fault := FAULT.search(result.err):
        return f"{fault[0]}\n{result}"
    if result.status != 0 or result.out != "intact\n":
        return str(result)
    return not re.search(must_show, result.err) and f"standard error lacks {must_show!r}\n{result}"


def cases(stress):
    churn = stress.classes("java/storage/GraphChurn.java")
    fragmenter = stress.classes("stress/Fragmenter.java")
    relinking = stress.classes("java/storage/ConcurrentGraph.java")
    for marking in CONCURRENT_MARKING:
        for threads in THREAD_COUNTS:
            for mode in COMPACTION_MODES:
                options = [threads, *mode, *marking, "-Dcollections=10000"]
                yield functools.partial(run_checked, churn, options, "GraphChurn", r'0x2710 "\+"')
            options = [threads, "-Xms160m", "-Xmx160m", "-verbose:gc", *marking]
            yield functools.partial(run_checked, fragmenter, options, "Fragmenter", r"moved [1-9].* IC reason=")
    # A heap check at every round stops the world in the threads' cache flushes while the tracers run.
    options = [THREAD_COUNTS[1], *COMPACTION_MODES[2], *CONCURRENT_MARKING[2], "-DverifyEvery=1", "-Dcollections=10000"]
    yield functools.partial(run_checked, churn, options, "GraphChurn", r'0x2710 "\+"')
    yield stress.program("stress/LargeHeap.java")
    for marking in CONCURRENT_MARKING[1:]:
        yield stress.program("stress/LargeHeap.java", options=["-Xmx1536m", *marking])
        # Four threads relink a graph of 50 MB for a minute; cycles must end by tracing, not only by failed allocations.
        options = ["-Xmx160m", "-Dmegabytes=50", "-Dseconds=60", "-verbose:Xgccon", *marking]
        yield functools.partial(run_checked, relinking, options, "ConcurrentGraph", r"Concurrent collection, \(")
