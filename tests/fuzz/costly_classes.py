"""Small class files that are costly to verify: deep and busy subroutines under long exception tables. Each must verify
or be refused within a bounded memory, and the peak of each run is reported."""

import functools
import random

import harness
import hostile_classes
from class_cases import DRIVER, encode_cases

MOST_MEMORY = 1 << 30
SHAPES = [
    lambda rng: hostile_classes.nested_subroutines(rng.randint(1, 6000)),
    lambda rng: hostile_classes.busy_subroutine(rng.randint(1, 20000)),
    lambda rng: hostile_classes.many_handlers(rng.randint(1, 60000), rng.randint(1, 65535)),
    lambda rng: hostile_classes.narrow_handlers(rng.randint(2, 60000), rng.randint(1, 65535)),
    lambda rng: hostile_classes.nested_handlers(rng.randint(4, 60000), rng.randint(1, 65535)),
    lambda rng: hostile_classes.tangle(rng, rng.choice([10, 100, 1000, 3000])),
]


def verify_one(directory, seed):
    rng = random.Random(seed)
    shape = rng.randrange(len(SHAPES))
    cases = directory / f"case{seed}"
    cases.write_bytes(encode_cases([SHAPES[shape](rng)]))
    result, peak = harness.run_measuring_memory([harness.JAVA, "-Xmx16m", "-cp", directory, "DefineEach", cases])
    print(f"shape {shape}, seed {seed}: {peak >> 20} MB", flush=True)
    ended = result.status == 0 and result.out.startswith(("ok\n", "VerifyError: "))
    if not ended or peak > MOST_MEMORY:
        return f"{peak >> 20} MB at most {MOST_MEMORY >> 20}, shape {shape}, seed {seed}\n{result}"
    cases.unlink()
    return None


def cases(fuzz):
    directory = fuzz.dir / "costly_classes"
    harness.compile_files([DRIVER], directory)
    for _ in fuzz.rounds():
        yield functools.partial(verify_one, directory, random.randrange(1 << 31))
