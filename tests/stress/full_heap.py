"""The full-heap program a thousand times in the one setting where, now and then, its catch found the heap still full."""

import functools
import random

from java_program import JavaProgram
from long_run import TESTS

SOURCE = "java/storage/FullHeap.java"
CELL = ["-Xcheck:jni", "-Xverify:all", "-Xms16m", "-Xmx16m", "-Xloratio0.2", "-Xloincr0.1"]
RUNS = 1000


def cases(stress):
    program, classes = JavaProgram(TESTS / SOURCE), stress.classes(SOURCE)
    for _ in range(RUNS):
        prefix = random.choice([[], stress.one_processor()])
        yield functools.partial(program.run, classes, CELL, prefix, 600)
