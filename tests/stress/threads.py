"""Repeats the thread tests side by side, which keeps the machine busy, and again confined to one processor.

HEIRLOOM_THREAD_ROUNDS changes the number of repetitions.
"""

import os
import sys

import harness
from long_run import TESTS

ROUNDS = int(os.environ.get("HEIRLOOM_THREAD_ROUNDS", 200))


def command_case(command, env=None):
    def case():
        result = harness.run(command, env=env, timeout=600)
        return str(result) if result.status != 0 else None

    return case


def cases(stress):
    programs = sorted(path.relative_to(TESTS) for path in TESTS.glob("java/threads/*.java"))
    driver = [sys.executable, TESTS / "driver" / "threads_test.py", "Repeatable"]
    batches = []
    for prefix in [], stress.one_processor(), stress.one_processor():
        batch = [stress.program(program, prefix=prefix) for program in programs]
        batches.append(batch + [command_case(prefix + driver, {"PYTHONPATH": str(TESTS / "support")})])
        yield command_case([*prefix, harness.HOST_PROGRAMS / "unit_host"])
        yield stress.program("stress/ThreadsInTurn.java", prefix=prefix)
        yield from [stress.program("stress/ThreadStorm.java", prefix=prefix)] * max(ROUNDS // 40, 1)
    free, *confined = batches
    for count in range(ROUNDS):
        yield from free
        yield from confined[count % len(confined)]
