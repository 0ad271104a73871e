"""The test programs, each time under other settings."""

import functools
import random

from java_program import JavaProgram
from long_run import TESTS

HEAP_SIZES = [[], ["-Xms1m"], ["-Xms1m", "-Xmaxe1m"], ["-Xms160m", "-Xmx160m", "-Xpartialcompactgc"]]

# Concurrent marking: the usual policy, the laziest level with no background thread, the keenest with three.
CONCURRENT_MARKING = [
    [],
    ["-Xgcpolicy:optavgpause"],
    ["-Xconcurrentlevel1", "-Xconcurrentbackground0"],
    ["-Xconcurrentlevel10", "-Xconcurrentbackground3"],
]

# A run takes one choice from each row.
SETTINGS = [
    [[], ["-Xcompactgc"]],
    [[], ["-Xgcthreads1"], ["-Xgcthreads4"]],
    [[], ["-Xcheck:jni"]],
    [[], ["-Xverify:all"]],
    [[], ["-Xdebug"]],
    CONCURRENT_MARKING,
]


def random_settings(own_options=(), unsuited=frozenset()):
    """A program that sizes its own heap keeps those sizes, and is given none of the unsuited options."""
    sizes_heap = any(option.startswith(("-Xms", "-Xmx")) for option in own_options)
    rows = SETTINGS if sizes_heap else [HEAP_SIZES, *SETTINGS]
    rows = [[choice for choice in row if not unsuited & set(choice)] for row in rows]
    return [option for row in rows for option in random.choice(row)] + list(own_options)


def cases(stress):
    sources = sorted(path.relative_to(TESTS) for path in TESTS.glob("java/**/*.java"))
    programs = [(program, stress.classes(source)) for source in sources
                if (program := JavaProgram(TESTS / source)).suits_stress]
    random.shuffle(programs)
    for count in stress.rounds():
        program, classes = programs[count % len(programs)]
        options = random_settings(random.choice(program.option_sets), program.options_unsuited)
        yield functools.partial(program.run, classes, options, random.choice([[], [], stress.one_processor()]), 600)
