"""Loading must take time in proportion to the number of classes."""

from classfile import PRIVATE, PUBLIC, ClassFile

FEW, MANY = 2000, 8000


def numbered_class(number):
    """Has names of its own, and refers to a class that is loaded already."""
    name, earlier = f"many/C{number}", f"many/C{number // 2}"
    return (ClassFile(name, interfaces=["java/lang/Runnable"]).constructor()
            .field(f"field{number}", f"L{earlier};", PRIVATE)
            .method("run", "()V", f'ldc "text {number}", pop, return', PUBLIC)
            .method(f"method{number}", "()V", "return")
            .method("<clinit>", "()V", f"invokestatic {earlier}.method{number // 2} ()V, return"))


def measure(bench):
    bench.compile("loading/LoadMany.java")
    for number in range(MANY):
        numbered_class(number).save(bench.dir)
    none, few, many = bench.times(bench.java("LoadMany", 0), bench.repeated(bench.java("LoadMany", FEW), MANY // FEW),
                                  bench.java("LoadMany", MANY), cpu=True)
    bench.report("Loading four times the classes", (many - none) / (few - none), at_most=5)
