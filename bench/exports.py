"""System.arraycopy against the C library's memmove."""


def measure(bench):
    bench.compile("exports/ArrayCopySpeed.java")
    ours, plain = map(int, bench.run(bench.java("ArrayCopySpeed")).out.split())
    bench.report("System.arraycopy of a megabyte: time over memmove's", ours / plain, at_most=1.2)
