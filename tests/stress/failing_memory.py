"""Makes one host allocation fail, or all from one on, at points all through start-up and a small program."""

import functools
import random

import harness
import required_panics
from long_run import Noted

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
    """The program either does its work, or the user is told of the failure by a machine that ends as a program does.
    A panic is a failure, unless it is one that the machine must make, which is counted by its message."""
    result = run_failing(classes, setting)
    if result.status == 0 and result.out == "done\n":
        return None
    if panic := required_panics.panic_of(result.err):
        required = required_panics.required(panic)
        return Noted(f"the panic {required}, for {required_panics.REQUIRED[required]}") if required else (
            f"a panic:\n{result}")
    told = any(line.strip() and not line.startswith(ANNOUNCEMENT) for line in (result.out + result.err).splitlines())
    ended = result.status is not None and result.status >= 0
    return None if ended and told else str(result)


def cases(stress):
    classes = stress.classes("stress/SmallProgram.java")
    settings = [f"{mode}={number}" for number in range(1, count_allocations(classes) + 1) for mode in ("fail", "failfrom")]
    random.shuffle(settings)
    for setting, _ in zip(settings, stress.rounds()):
        yield functools.partial(check, classes, setting)
