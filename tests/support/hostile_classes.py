"""Small class files whose one method is costly to verify, for the tests, the benchmarks and the fuzzers.

Each answers the bytes of a class "A" whose static method "m" verifies.
"""

from classfile import ClassFile


def nested_subroutines(levels, guarded=False):
    """Each subroutine keeps its return address in a local of its own and calls the next one. A guarded one has a
    handler over the subroutines, which is reached from every depth."""
    body = "".join(f"s{level}: astore {level}, jsr s{level + 1}, ret {level}\n" for level in range(levels - 1))
    code = f"jsr s0, return\n{body}s{levels - 1}: astore {levels - 1}, ret {levels - 1}"
    table = []
    if guarded:
        code += "\ncatch: astore 0, return"
        table = [("s0", "catch", "catch", None)]
    return bytes(ClassFile("A").method("m", "()V", code, max_locals=levels, handlers=table))


def many_handlers(instructions, handlers):
    """Every handler covers the whole method, which stores an int and an object in turn."""
    body = ", ".join(["iconst_0, istore_0, aconst_null, astore_0"] * (instructions // 4))
    table = [("start", "end", "catch", None)] * handlers
    code = f"start: {body}\nend: return\ncatch: astore_0, return"
    return bytes(ClassFile("A").method("m", "()V", code, max_locals=1, handlers=table))


def _guarded_stores(instructions, handlers, covered):
    """Stores of an int, the n-th handler covering the pieces `covered(n, pieces)` of two instructions each."""
    pieces = instructions // 2
    body = "".join(f"i{piece}: iconst_0, istore_0\n" for piece in range(pieces))
    table = [(f"i{first}", f"i{end}", "catch", None) for first, end in (covered(n, pieces) for n in range(handlers))]
    code = f"{body}i{pieces}: return\ncatch: astore_0, return"
    return bytes(ClassFile("A").method("m", "()V", code, max_locals=1, handlers=table))


def narrow_handlers(instructions, handlers):
    """Each handler covers two instructions, and there are far more handlers than the method has instructions."""
    return _guarded_stores(instructions, handlers, lambda n, pieces: (n % pieces, n % pieces + 1))


def nested_handlers(instructions, handlers):
    """The handlers' ranges lie one inside the other, so that each instruction has thousands of them."""
    return _guarded_stores(instructions, handlers, lambda n, pieces: (n % (pieces // 2), pieces - n % (pieces // 2)))


def busy_subroutine(callers):
    """One subroutine that is called from many places in a row."""
    code = "jsr s, " * callers + "return\ns: astore_0, ret 0"
    return bytes(ClassFile("A").method("m", "()V", code, max_locals=1))


def tangle(rng, size):
    """Subroutines nested to a random depth, each called from a random number of places, inside a random number of
    handlers of random ranges and types: the shapes above, mixed."""
    depth = rng.randint(1, size)
    callers = rng.randint(1, size)
    code = [f"c{caller}: jsr s0" for caller in range(callers)] + ["return"]
    for level in range(depth):
        inner = f"jsr s{level + 1}, " if level + 1 < depth else ""
        store = rng.choice(["iconst_0, istore", "fconst_0, fstore", "aconst_null, astore"])
        code.append(f"s{level}: astore {level + 1}, {store} 0, {inner}ret {level + 1}")
    code.append("catch: astore 0, return")
    labels = [f"c{caller}" for caller in range(callers)] + [f"s{level}" for level in range(depth)] + ["catch"]
    types = [None, "java/lang/Throwable", "java/lang/Exception", "java/lang/Error"]
    table = []
    for _ in range(rng.randint(0, min(65535, 4 * size))):
        start, end = sorted(rng.sample(range(len(labels)), 2))
        table.append((labels[start], labels[end], "catch", rng.choice(types)))
    return bytes(ClassFile("A").method("m", "()V", "\n".join(code), max_locals=depth + 1, handlers=table))
