"""From the command to the end of Hello, against Python doing nothing."""

import os
import subprocess

import harness
import peers


def resident_megabytes(command):
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, env=harness.environment())
    return os.wait4(child.pid, 0)[2].ru_maxrss / 1024


def measure(bench):
    bench.compile(harness.ROOT / "examples" / "Hello.java")
    hello = bench.java("Hello")
    ours, python = bench.times(hello, [*peers.command("python3"), "-c", "pass"], rounds=30)
    bench.report("Hello: time over that of python3 -c pass", ours / python, at_most=2)
    bench.report("Hello: resident megabytes", resident_megabytes(hello), at_most=20)
