"""Verification must take time in proportion to a method's length, and memory in proportion to what the method holds."""

import harness
import hostile_classes
from class_cases import DRIVER, encode_cases
from classfile import ClassFile

COPIES = 200  # enough work that the start of the machine is lost in it


def branching_class(blocks):
    """Loops, joins and stores that change a local's type, so that the data flow has work to do."""
    block = """a{0}: iload_0, ifeq b{0}, ldc "x", astore_1, goto c{0}
               b{0}: aconst_null, astore_1
               c{0}: iinc 0 -1, iload_0, ifgt a{0}, iload_0, istore_1, """
    return bytes(ClassFile("A").method("m", "(I)V", "".join(map(block.format, range(blocks))) + "return"))


def verifying_time(bench, name, classes, runs=1):
    """Processor seconds that verifying the classes adds to defining them, with each sample of that many runs."""
    (bench.dir / name).write_bytes(encode_cases(classes))
    commands = [bench.java(verify, "DefineEach", name) for verify in ("-Xverify:none", "-Xverify:remote")]
    assert bench.run(commands[-1]).out == "ok\n" * len(classes)
    unverified, verified = bench.times(*(bench.repeated(command, runs) for command in commands), cpu=True)
    return verified - unverified


def peak_memory(bench, classes):
    (bench.dir / "peak").write_bytes(encode_cases(classes))
    result, peak = harness.run_measuring_memory(bench.java("-Xmx16m", "DefineEach", "peak"), cwd=bench.dir)
    assert result.status == 0 and result.out == "ok\n" * len(classes), result
    return peak


def measure(bench):
    bench.compile(DRIVER)
    short, long = (verifying_time(bench, str(blocks), [branching_class(blocks)] * COPIES, runs)
                   for blocks, runs in ((700, 4), (2800, 1)))
    bench.report("Verifying a method of four times the length", long / short, at_most=5)

    # Methods of 60,000 instructions: under one handler, under 65,535 that all cover them, and under 65,535 that each
    # cover two of them.
    one, wide, narrow = (verifying_time(bench, name, [shape] * 10) for name, shape in (
        ("one", hostile_classes.many_handlers(60000, 1)), ("wide", hostile_classes.many_handlers(60000, 65535)),
        ("narrow", hostile_classes.narrow_handlers(60000, 65535))))
    bench.report("Verifying under 65,535 handlers that cover all: time over one", wide / one, at_most=2)
    bench.report("Verifying under 65,535 handlers that cover two each: time over one", narrow / one, at_most=2)

    # The states of a subroutine hold its locals, so that a subroutine in each local at least costs their square.
    small, large = (peak_memory(bench, [hostile_classes.nested_subroutines(levels)]) for levels in (2500, 5000))
    bench.report("Verifying 5,000 nested subroutines: peak memory over 2,500", large / small, at_most=4.5)
    plain, busy = (verifying_time(bench, name, [shape] * 10) for name, shape in (
        ("calls", hostile_classes.many_handlers(20000, 0)), ("busy", hostile_classes.busy_subroutine(10000))))
    bench.report("Verifying 10,000 calls of one subroutine: time over a method as long", busy / plain, at_most=3)
