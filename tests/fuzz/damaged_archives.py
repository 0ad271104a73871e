"""Reads damaged jars, gzip streams and manifests through the class library: see DamagedArchives.java."""

import functools
import random

import harness

MUTANTS_PER_RUN = 20000


def run_mutants(classes, seed, count):
    options = random.choice([[], ["-Xcheck:jni"], ["-Xcompactgc"]])
    result = harness.run([harness.JAVA, "-Xmx32m", *options, "-cp", classes, "DamagedArchives", seed, count],
                         timeout=900)
    return None if result.status == 0 and result.out.endswith(" ran\n") else str(result)


def cases(fuzz):
    classes = fuzz.classes("fuzz/DamagedArchives.java")
    for _ in fuzz.rounds():
        yield functools.partial(run_mutants, classes, random.randrange(1 << 31), MUTANTS_PER_RUN)
