"""Values continued over many lines, in manifests and properties: see Continuations.java."""

import functools
import random

import harness

CASES_PER_RUN = 200


def run_cases(classes, seed, count):
    # Linear readers take seconds for the longest values; one that grows with their square never ends in time.
    result = harness.run([harness.JAVA, "-Xmx256m", "-cp", classes, "Continuations", seed, count], timeout=900)
    return None if result.status == 0 and result.out.endswith(" ran\n") else str(result)


def cases(fuzz):
    classes = fuzz.classes("fuzz/Continuations.java")
    for _ in fuzz.rounds():
        yield functools.partial(run_cases, classes, str(random.randrange(1 << 31)), CASES_PER_RUN)
