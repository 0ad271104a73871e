"""An uncontended synchronized block against an empty call, and the system calls that it makes."""

import shutil

import harness

COUNT = 10_000_000 if harness.EMULATOR else 200_000_000


def system_calls(bench, count):
    command = bench.java("Locking", "lock", count)
    traced = bench.run(command, env={"QEMU_STRACE": "1"}) if harness.EMULATOR else bench.run(["strace", "-f", *command])
    return len(traced.err.splitlines())


def measure(bench):
    bench.compile("threads/Locking.java")
    loop, call, lock = bench.times(*(bench.java("Locking", kind, COUNT) for kind in ("loop", "call", "lock")), cpu=True)
    bench.report("Uncontended synchronized block: time over an empty call's", (lock - loop) / (call - loop), at_most=3)

    if harness.EMULATOR or shutil.which("strace"):
        blocks = 1_000_000
        extra = max(system_calls(bench, blocks) - system_calls(bench, 0), 0)
        bench.report("Uncontended synchronized block: system calls in each", round(extra / blocks, 4), at_most=0)
