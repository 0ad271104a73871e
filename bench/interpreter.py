"""The interpreter against Lua's on twin programs, the cost of an exception, and what emitting adds to start-up."""

import statistics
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
        bench.report(f"{twin.stem}: time over luajit -joff's", to_luajit[-1], at_most=1.3)
    bench.report("Geometric mean of time over Lua 5.4's", statistics.geometric_mean(to_lua), at_most=1.0)
    bench.report("Geometric mean of time over luajit -joff's", statistics.geometric_mean(to_luajit), at_most=0.75)


def measure_exception(bench):
    loop, call, throw = bench.times(*(bench.java("ThrowCost", mode, "20000000") for mode in ("loop", "call", "throw")),
                                    cpu=True)
    bench.report("Throw and catch across one frame, in empty calls", (throw - loop) / (call - loop), at_most=20)


def measure_emission(bench):
    idle = bench.java("ThrowCost", "loop", "0")
    timed = [probe.make_home(bench.dir / "probe"), *idle[1:]]
    emission = min(float(bench.run(timed, env={"PROBE_TIME_EMISSION": "1"}).err) for _ in range(10)) / 1e6
    (whole_run,) = bench.times(idle, rounds=10)
    bench.report("Emitting the interpreter, as a share of a run that does nothing", emission / whole_run)


def measure(bench):
    bench.compile(*PROGRAMS.glob("*.java"))
    compare_with_lua(bench)
    measure_exception(bench)
    if not harness.WINDOWS:  # the probe's machine is built for Linux alone
        measure_emission(bench)
