"""The test programs, each time under other settings."""

import functools
import random
import re

from java_program import JavaProgram
from long_run import TESTS, Skipped

# How the machine refuses to start with options that it does not combine: it names them without their values, or it
# says that the heap sizes or percents given do not fit together.
NAMED_REFUSAL = re.compile(r"^Cannot specify (?:ST )?JVM option (\S+) (?:with option (\S+)|for a worker JVM)",
                           re.MULTILINE)
SIZES_REFUSAL = re.compile(r"^Incompatible .* specified:", re.MULTILINE)
HEAP_OPTIONS = ("-Xms", "-Xmx", "-Xmaxe", "-Xmine", "-Xminf", "-Xmaxf", "-Xinit")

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
    return added_settings(own_options, unsuited) + list(own_options)


def added_settings(own_options, unsuited):
    sizes_heap = any(option.startswith(("-Xms", "-Xmx")) for option in own_options)
    rows = SETTINGS if sizes_heap else [HEAP_SIZES, *SETTINGS]
    rows = [[choice for choice in row if not unsuited & set(choice)] for row in rows]
    return [option for row in rows for option in random.choice(row)]


def refusal(result, added):
    """The machine's message and the added options that it refused, when it would not start because of one of them."""
    if result.status == 0 or result.out:
        return None
    if found := NAMED_REFUSAL.search(result.err):
        named = tuple(option for option in found.groups() if option)
    elif found := SIZES_REFUSAL.search(result.err):
        named = HEAP_OPTIONS
    else:
        return None
    refused = [option for option in added if option.startswith(named)]
    return f"{found.group(0)} (given {' '.join(refused)})" if refused else None


def run_case(program, classes, own_options, prefix):
    """Runs a program under added settings; a start-up that the machine refuses for them is skipped, not failed."""
    added = added_settings(own_options, program.options_unsuited)
    result = program.execute(classes, added + list(own_options), prefix, 600)
    fault = program.fault(result)
    if fault and (refused := refusal(result, added)):
        return Skipped(f"{program.source.stem} {' '.join(own_options)}: {refused}")
    return fault


def cases(stress):
    sources = sorted(path.relative_to(TESTS) for path in TESTS.glob("java/**/*.java"))
    programs = [(program, stress.classes(source)) for source in sources
                if (program := JavaProgram(TESTS / source)).suits_stress]
    random.shuffle(programs)
    for count in stress.rounds():
        program, classes = programs[count % len(programs)]
        prefix = random.choice([[], [], stress.one_processor()])
        yield functools.partial(run_case, program, classes, random.choice(program.option_sets), prefix)
