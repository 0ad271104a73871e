"""An uncontended synchronized block against a call of a method that counts, and the system calls that it makes."""

import re
import shutil

import harness

COUNT = 10_000_000 if harness.EMULATOR else 200_000_000


def system_calls(bench, count):
    """A call that another thread interrupts takes two lines, the second of them "resumed"; signals and exits take one."""
    command = bench.java("Locking", "lock", count)
    traced = bench.run(command, env={"QEMU_STRACE": "1"}) if harness.EMULATOR else bench.run(["strace", "-f", *command])
    return sum(1 for line in traced.err.splitlines() if not re.search(r"<\.\.\. .* resumed>|^(\d+ +)?(---|\+\+\+) ", line))


def measure(bench):
    bench.compile("threads/Locking.java")
    loop, call, lock = bench.times(*(bench.java("Locking", kind, COUNT) for kind in ("loop", "call", "lock")), cpu=True)
    bench.report("Uncontended synchronized block: time over a counting call's", (lock - loop) / (call - loop), at_most=3)

    if harness.EMULATOR or shutil.which("strace"):
        blocks = 1_000_000
        extra = max(system_calls(bench, blocks) - system_calls(bench, 0), 0)
        # The threads of the machine make a few calls as time passes, so only a call in every hundred blocks counts.
        bench.report("Uncontended synchronized block: system calls in each", round(extra / blocks, 2), at_most=0)
