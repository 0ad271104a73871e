"""Verification must take time in proportion to a method's length."""

from class_cases import DRIVER, encode_cases
from classfile import ClassFile

COPIES = 200  # enough work that the start of the machine is lost in it


def branching_class(blocks):
    """Loops, joins and stores that change a local's type, so that the data flow has work to do."""
    block = """a{0}: iload_0, ifeq b{0}, ldc "x", astore_1, goto c{0}
               b{0}: aconst_null, astore_1
               c{0}: iinc 0 -1, iload_0, ifgt a{0}, iload_0, istore_1, """
    return bytes(ClassFile("A").method("m", "(I)V", "".join(map(block.format, range(blocks))) + "return"))


def measure(bench):
    bench.compile(DRIVER)
    sizes = [700, 2800]
    for blocks in sizes:
        (bench.dir / str(blocks)).write_bytes(encode_cases([branching_class(blocks)] * COPIES))
    commands = [bench.java(verify, "DefineEach", blocks) for blocks in sizes for verify in ("-Xverify:none", "-Xverify:remote")]
    assert bench.run(commands[-1]).out == "ok\n" * COPIES
    short_unverified, short, long_unverified, long = bench.times(*commands, cpu=True)
    bench.report("Verifying a method of four times the length", (long - long_unverified) / (short - short_unverified), at_most=5)
