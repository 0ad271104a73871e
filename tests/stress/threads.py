"""Repeats the thread tests side by side, which keeps the machine busy, and again confined to one processor.

HEIRLOOM_THREAD_ROUNDS changes the most repetitions; the area's time may end them sooner.
"""

import os
import sys

import harness
from java_program import JavaProgram
from long_run import TESTS
from matrix import CONCURRENT_MARKING

ROUNDS = int(os.environ.get("HEIRLOOM_THREAD_ROUNDS", 200))


def command_case(command, env=None):
    def case():
        result = harness.run(command, env=env, timeout=600)
        return str(result) if result.status != 0 else None

    return case


def with_marking(stress, source, prefix):
    """The program under its own options, and under each concurrent-marking column too; suspensions then meet cycles."""
    own = JavaProgram(TESTS / source).option_sets
    return [stress.program(source, options=[*options, *marking], prefix=prefix)
            for marking in CONCURRENT_MARKING for options in own]


def cases(stress):
    programs = sorted(path.relative_to(TESTS) for path in TESTS.glob("java/threads/*.java"))
    driver = [sys.executable, TESTS / "driver" / "threads_test.py", "Repeatable"]
    batches = []
    for prefix in [], stress.one_processor(), stress.one_processor():
        batch = [case for program in programs for case in with_marking(stress, program, prefix)]
        # The unit tests are built for Linux alone, and the driver sends Linux's signals.
        if not harness.WINDOWS:
            batch.append(command_case(prefix + driver, {"PYTHONPATH": str(TESTS / "support")}))
            yield command_case([*prefix, harness.HOST_PROGRAMS / "unit_host"])
        batches.append(batch)
        yield from with_marking(stress, "stress/ThreadsInTurn.java", prefix)
        yield from with_marking(stress, "stress/ThreadStorm.java", prefix) * max(ROUNDS // 40, 1)
    free, *confined = batches
    for count, _ in zip(range(ROUNDS), stress.rounds()):
        yield from free
        yield from confined[count % len(confined)]
