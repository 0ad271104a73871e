"""The interpreter against Lua's on twin programs, the cost of an exception, and what emitting adds to start-up."""

import statistics
import subprocess
import sys
from pathlib import Path

import harness
import peers
import probe

PROGRAMS = Path(__file__).resolve().parent / "interpreter"


def compare_with_lua(bench):
    to_lua, to_luajit = [], []
    for twin in sorted(PROGRAMS.glob("*.lua")):
        commands = (bench.java(twin.stem), [*peers.command("lua5.4"), twin],
                    [*peers.command("luajit"), "-joff", twin])
        if len({bench.run(command).out for command in commands}) != 1:
            sys.exit(f"{twin.stem} and its twin print different checksums")
        ours, lua, luajit = bench.times(*commands, cpu=True)
        to_lua.append(ours / lua)
        to_luajit.append(ours / luajit)
        bench.report(f"{twin.stem}: time over Lua 5.4's", to_lua[-1], at_most=1.0)
        bench.report(f"{twin.stem}: time over luajit -joff's", to_luajit[-1], at_most=1.2)
    bench.report("Geometric mean of time over Lua 5.4's", statistics.geometric_mean(to_lua), at_most=1.0)
    bench.report("Geometric mean of time over luajit -joff's", statistics.geometric_mean(to_luajit), at_most=0.6)


# The kernels of SciMark.java and the floating-point operations that each does over the work that it is given, by the
# counts that the kernels' authors give; the composite is the mean of the rates, so these weigh each kernel's time.
KERNELS = {
    "fft": 300 * ((5 * 1024 - 2) * 10 + 2 * (1024 + 1)),
    "sor": 500 * 99 * 99 * 6,
    "montecarlo": 2000000 * 4,
    "sparse": 2000 * 5000 * 2,
    "lu": 60 * 2 * 100 ** 3 / 3,
}


def compare_with_c(bench):
    """SciMark's kernels and composite against their twin in C. It does its arithmetic in SSE2, as the machine does, so
    that both round alike and print the same checksums."""
    twin = bench.dir / "scimark"
    subprocess.run(["gcc", "-O2", "-m32", "-msse2", "-mfpmath=sse", "-o", twin, PROGRAMS / "SciMark.c", "-lm"],
                   check=True)
    c = [*harness.EMULATOR, twin] if not harness.WINDOWS else [twin]
    if bench.run(bench.java("SciMark")).out != bench.run(c).out:
        sys.exit("SciMark and its twin in C print different checksums")
    ours_rate, c_rate = 0, 0
    for kernel, operations in KERNELS.items():
        ours, theirs = bench.times(bench.java("SciMark", kernel), [*c, kernel], cpu=True)
        bench.report(f"SciMark {kernel}: time over C's", ours / theirs)
        ours_rate += operations / ours
        c_rate += operations / theirs
    bench.report("SciMark composite: time over C's", c_rate / ours_rate, at_most=10)


def measure_exception(bench):
    loop, call, throw = bench.times(*(bench.java("ThrowCost", mode, "20000000") for mode in ("loop", "call", "throw")),
                                    cpu=True)
    bench.report("Throw and catch across one frame, in calls of a method that counts", (throw - loop) / (call - loop),
                 at_most=20)


def measure_emission(bench):
    idle = bench.java("ThrowCost", "loop", "0")
    timed = [probe.make_home(bench.dir / "probe"), *idle[1:]]
    emission = min(float(bench.run(timed, env={"PROBE_TIME_EMISSION": "1"}).err) for _ in range(10)) / 1e6
    (whole_run,) = bench.times(idle, rounds=10)
    bench.report("Emitting the interpreter, as a share of a run that does nothing", emission / whole_run)


def measure(bench):
    bench.compile(*PROGRAMS.glob("*.java"))
    compare_with_lua(bench)
    compare_with_c(bench)
    measure_exception(bench)
    if not harness.WINDOWS:  # the probe's machine is built for Linux alone
        measure_emission(bench)
