"""Makes one host allocation fail, or all from one on, at points all through start-up and a small program."""

import functools
import random

import harness

ANNOUNCEMENT = "memprobe: failing allocation"


def run_failing(classes, setting):
    return harness.run([harness.JAVA, "-cp", classes, "SmallProgram"], env={"KYX_MEMPROBE": setting})


def count_allocations(classes):
    low, high = 1, 1 << 17
    while high - low > 1:
        middle = (low + high) // 2
        low, high = (middle, high) if ANNOUNCEMENT in run_failing(classes, f"fail={middle}").err else (low, middle)
    return low


def check(classes, setting):
    """The program either does its work, or the user is told of the failure."""
    result = run_failing(classes, setting)
    worked = result.status == 0 and result.out == "done\n"
    told = any(line.strip() and not line.startswith(ANNOUNCEMENT) for line in (result.out + result.err).splitlines())
    return None if worked or (result.ended_cleanly() and told) else str(result)


def cases(stress):
    classes = stress.classes("stress/SmallProgram.java")
    settings = [f"{mode}={number}" for number in range(1, count_allocations(classes) + 1) for mode in ("fail", "failfrom")]
    random.shuffle(settings)
    for setting, _ in zip(settings, stress.rounds()):
        yield functools.partial(check, classes, setting)
