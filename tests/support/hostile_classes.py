"""Small class files whose one method is costly to verify, for the tests, the benchmarks and the fuzzers.

Each answers the bytes of a class "A" whose static method "m" verifies.
"""

from classfile import ClassFile


def nested_subroutines(levels):
    """Each subroutine keeps its return address in a local of its own and calls the next one."""
    body = "".join(f"s{level}: astore {level}, jsr s{level + 1}, ret {level}\n" for level in range(levels - 1))
    code = f"jsr s0, return\n{body}s{levels - 1}: astore {levels - 1}, ret {levels - 1}"
    return bytes(ClassFile("A").method("m", "()V", code, max_locals=levels))


def many_handlers(instructions, handlers):
    """Every handler covers the whole method, which stores an int and an object in turn."""
    body = ", ".join(["iconst_0, istore_0, aconst_null, astore_0"] * (instructions // 4))
    table = [("start", "end", "catch", None)] * handlers
    code = f"start: {body}\nend: return\ncatch: astore_0, return"
    return bytes(ClassFile("A").method("m", "()V", code, max_locals=1, handlers=table))


def narrow_handlers(instructions, handlers):
    """Each handler covers two instructions, and there are far more handlers than the method has instructions."""
    pieces = instructions // 2
    body = "".join(f"i{piece}: iconst_0, istore_0\n" for piece in range(pieces))
    table = [(f"i{index % pieces}", f"i{index % pieces + 1}", "catch", None) for index in range(handlers)]
    code = f"{body}i{pieces}: return\ncatch: astore_0, return"
    return bytes(ClassFile("A").method("m", "()V", code, max_locals=1, handlers=table))


def busy_subroutine(callers):
    """One subroutine that is called from many places in a row."""
    code = "jsr s, " * callers + "return\ns: astore_0, ret 0"
    return bytes(ClassFile("A").method("m", "()V", code, max_locals=1))
