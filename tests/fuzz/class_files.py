"""The parser and the verifier under libFuzzer."""

import libfuzzer

INPUTS = 1_000_000


def cases(fuzz):
    return libfuzzer.class_cases(fuzz.dir, [f"-runs={-(-INPUTS // fuzz.jobs)}"] * fuzz.jobs)
