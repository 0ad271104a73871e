"""Runs damaged classes that the verifier accepts all the same: see Mutants.java."""

import functools
import random

import harness

MUTANTS_PER_RUN = 1500


def run_mutants(classes, seed, count):
    options = random.choice([[], ["-Xdebug"], ["-Xcompactgc"]])
    result = harness.run([harness.JAVA, "-Xmx24m", "-Xss256k", *options, "-cp", classes, "Mutants", seed, count], timeout=900)
    return None if result.status == 0 and result.out.endswith(" ran\n") else str(result)


def cases(fuzz):
    classes = fuzz.classes("fuzz/Mutants.java")
    for _ in fuzz.rounds():
        yield functools.partial(run_mutants, classes, random.randrange(1 << 31), MUTANTS_PER_RUN)
