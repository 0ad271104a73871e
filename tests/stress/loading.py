"""Loaders must leave nothing behind, and threads that load at once must neither hang nor see a class twice."""

import harness

CONCURRENT = "java/loading/ConcurrentLoading.java"
SETTINGS = [[], ["-Xverify:all"], ["-Xcompactgc"], ["-Dkyx.cl.eagerresolution"], ["-Xverify:none", "-Xmx4m"]]


def load_concurrently(classes, prefix, options):
    result = harness.run([*prefix, harness.JAVA, *options, "-cp", classes, "ConcurrentLoading", 300], timeout=600)
    return None if result.status == 0 and result.out == "0 faults\n" and "\tat " not in result.err else str(result)


def cases(stress):
    yield stress.program("stress/DropLoaders.java", timeout=1800)
    classes = stress.classes(CONCURRENT)
    for turn in stress.rounds():
        prefix = stress.one_processor() if turn % 3 == 2 else []
        yield lambda prefix=prefix, options=SETTINGS[turn % len(SETTINGS)]: load_concurrently(classes, prefix, options)
