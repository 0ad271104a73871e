"""The table of instructions for opcodes_test.py, with a model of each written in Python."""

import itertools
import math
import operator
import re
import struct
from dataclasses import dataclass
from fractions import Fraction
from pathlib import Path

OBJECT = "Ljava/lang/Object;"
NULL_POINTER = "java.lang.NullPointerException"
ZERO_DIVISOR = "java.lang.ArithmeticException: / by zero"
OUT_OF_BOUNDS = "java.lang.ArrayIndexOutOfBoundsException: "


@dataclass
class Case:
    """`code` runs with the parameters of `descriptor` on the operand stack, and leaves the result in their place.

    A parameter is also in its local, counted from 0. `rows` are the arguments and, last, the result or the exception.
    Only the first `pushed` parameters are pushed if that is given, and `prepare` may rearrange them. In the code,
    {state} stands for what sets the cache state once more, and {self} for the class's name.
    """

    code: str
    descriptor: str
    rows: list
    prepare: str = ""
    pushed: int = None


def signed(value, bits):
    return (value + (1 << bits - 1)) % (1 << bits) - (1 << bits - 1)


def to_float(value):
    """Rounds a double, or an exact number, once."""
    if isinstance(value, int):
        unit = 1 << max(abs(value).bit_length() - 24, 0)
        return float(round(Fraction(value, unit)) * unit)
    try:
        return struct.unpack("f", struct.pack("f", value))[0]
    except OverflowError:
        return math.copysign(math.inf, value)


def truncate(value, bits):
    limit = 1 << bits - 1
    return 0 if math.isnan(value) else int(max(-limit, min(limit - 1, value)))


def quotient(left, right):
    return int(Fraction(left, right))


def floating_quotient(left, right):
    return left / right if right else left * math.copysign(math.inf, right)


def floating_remainder(left, right):
    return math.nan if math.isinf(left) or right == 0 else math.fmod(left, right)


def compare(left, right, unordered=None):
    return (left > right) - (left < right) if left == left and right == right else unordered


EDGES = {
    "I": [0, -1, 7, 0x18180, -(1 << 31), (1 << 31) - 1],
    "J": [0, -1, 7, 0xFFFFFFFF, 1 << 32, (1 << 62) + (1 << 38) + 1, -(1 << 63)],
    "F": [0.0, -0.0, -5.5, to_float(3e9), 2.0 ** -140, -math.inf, math.nan],
    # The product of the two small ones is subnormal.
    "D": [-0.0, -5.5, -2147483648.5, 1e19, (1 + 2.0 ** -52) * 2.0 ** -512, (1 + 2.0 ** -51) * 2.0 ** -512 * 1.5,
          math.inf, math.nan],
}
SHIFT_COUNTS = [0, 1, 31, 32, 40, 65, -1]
BITS = {"I": 32, "J": 64}
NARROW = {"I": lambda value: signed(value, 32), "J": lambda value: signed(value, 64), "F": to_float, "D": float}
PREFIX = {"I": "i", "J": "l", "F": "f", "D": "d"}
SAMPLE = {"I": -70000, "J": 0x100000002, "F": -2.5, "D": 0.1, OBJECT: "text"}


def modelled(code, parameters, result, model, domains=None):
    def outcome(arguments):
        try:
            return NARROW[result](model(*arguments))
        except ZeroDivisionError:
            return ZERO_DIVISOR

    rows = [(*arguments, outcome(arguments)) for arguments in itertools.product(*domains or map(EDGES.get, parameters))]
    return Case(code, f"({parameters}){result}", rows)


DIVISIONS = {"div": quotient, "rem": lambda left, right: left - quotient(left, right) * right}


def arithmetic():
    for kind, prefix in PREFIX.items():
        operations = {"add": operator.add, "sub": operator.sub, "mul": operator.mul}
        if kind in BITS:
            operations |= DIVISIONS | {"and": operator.and_, "or": operator.or_, "xor": operator.xor}
        else:
            operations |= {"div": floating_quotient, "rem": floating_remainder}
        for name, model in operations.items():
            yield modelled(prefix + name, kind * 2, kind, model)
        yield modelled(prefix + "neg", kind, kind, operator.neg)
    for kind, bits in BITS.items():
        shifts = {"shl": operator.lshift, "shr": operator.rshift, "ushr": lambda v, count: v % 2 ** bits >> count}
        for name, model in shifts.items():
            yield modelled(PREFIX[kind] + name, kind + "I", kind, lambda value, count: model(value, count % bits),
                           [EDGES[kind][1:], SHIFT_COUNTS])
    yield modelled("lcmp", "JJ", "I", compare)
    for kind, (suffix, unordered) in itertools.product("FD", (("l", -1), ("g", 1))):
        yield modelled(f"{PREFIX[kind]}cmp{suffix}", kind * 2, "I", lambda left, right: compare(left, right, unordered))


LONG_CONSTANT = 0x100000007  # whose comparison with a long borrows from the high word or not


SIGN_TESTS = {"eq": operator.eq, "ne": operator.ne, "lt": operator.lt, "ge": operator.ge, "gt": operator.gt,
              "le": operator.le}
BRANCH_ON_RESULT = "if{} yes, iconst_0, goto end, yes: iconst_1, end: nop"


def floating_branches(name):
    """A quick branch on the order of two floating values, whichever way NaN goes. The double's operand may be read by
    the comparison, and the comparison with a constant may be made by the operation before it."""
    holds = SIGN_TESTS[name]
    for suffix, unordered in ("l", -1), ("g", 1):
        forms = [(f"fcmp{suffix}", "FF", compare, None), (f"dcmp{suffix}", "DD", compare, None),
                 (f"dload_2, dcmp{suffix}", "DD", compare, 1),
                 (f"ldc2_w -2.5, dcmp{suffix}", "D", lambda left: compare(left, -2.5, unordered), None),
                 (f"dsub, ldc2_w -2.5, dcmp{suffix}", "DD", lambda left, right: compare(left - right, -2.5, unordered),
                  None),
                 (f"dload_0, dload_2, dadd, ldc2_w -2.5, dcmp{suffix}", "DD",
                  lambda left, right: compare(left + right, -2.5, unordered), 0)]
        for comparison, parameters, order, pushed in forms:
            if order is compare:
                order = lambda left, right: compare(left, right, unordered)
            case = modelled(f"{comparison}, {BRANCH_ON_RESULT.format(name)}", parameters, "I",
                            lambda *values: holds(order(*values), 0))
            yield Case(case.code, case.descriptor, case.rows * 2, pushed=pushed)


def comparison_branches():
    """An equality test on the order of two floating values is not fused, but must still run as written."""
    for name in "eq", "ne":
        yield from floating_branches(name)
    # A loop closed by a branch on a comparison, long enough to use up the countdowns.
    yield Case("iconst_0, istore_2, loop: lload_0, lconst_1, lsub, lstore_0, iinc 2 1, lload_0, lconst_0, lcmp, "
               "ifgt loop, iload_2", "(J)I", [(2500, 2500), (3, 3)], pushed=0)


def conversions():
    for source, target in itertools.permutations(PREFIX, 2):
        truncates = source in "FD" and target in BITS
        yield modelled(f"{PREFIX[source]}2{PREFIX[target]}", source, target,
                       lambda value: truncate(value, BITS[target]) if truncates else value)
    yield modelled("i2b", "I", "I", lambda value: signed(value, 8))
    yield modelled("i2s", "I", "I", lambda value: signed(value, 16))
    yield modelled("i2c", "I", "I", lambda value: value % 65536)


def constants():
    pushes = {"aconst_null": None, "iconst_m1": -1, "bipush -128": -128, "sipush -32768": -32768, "sipush 128": 128,
              "ldc 70000": 70000, "ldc_w -70000": -70000, 'ldc "new"': "new", 'ldc_w "wide"': "wide"}
    pushes |= {f"iconst_{value}": value for value in range(6)}
    for code, value in pushes.items():
        yield Case(code, "()I" if isinstance(value, int) else "()" + OBJECT, [(value,)])
    for kind, count in ("J", 2), ("F", 3), ("D", 2):
        for value in range(count):
            yield Case(f"{PREFIX[kind]}const_{value}", "()" + kind, [(NARROW[kind](value),)])
    yield Case("nop", "()V", [(None,)])
    yield Case("ldc2_w 0x100000002", "()J", [(0x100000002,)])


def local_variables():
    for kind, value in SAMPLE.items():
        prefix = PREFIX.get(kind, "a")
        for index in "_0", "_1", "_2", "_3", " 255", " 300":
            load, store = f"{prefix}load{index}", f"{prefix}store{index}"
            yield Case(load, f"({kind}){kind}", [(value, value)], prepare=store)
            yield Case(f"{store}, {load}", f"({kind}){kind}", [(value, value)])
    for index, step in (255, -128), (255, 127), (300, -32768):
        yield Case(f"iinc {index} {step}, iload {index}", "(I)I", [((1 << 31) - 1, signed((1 << 31) - 1 + step, 32))],
                   prepare=f"istore {index}")


def shuffles():
    """The words that are left become the digits of the result, the top one first."""
    for code, taken, left in [("nop", 1, "1"), ("pop", 2, "1"), ("pop2", 3, "1"), ("dup", 1, "11"), ("swap", 2, "21"),
                              ("dup_x1", 2, "212"), ("dup_x2", 3, "3123"), ("dup2", 2, "1212"),
                              ("dup2_x1", 3, "23123"), ("dup2_x2", 4, "341234")]:
        fold = ", bipush 10, imul, iadd" * (len(left) - 1)
        yield Case(code + fold, f"({'I' * taken})I", [(*range(1, taken + 1), int(left[::-1]))])


def branches():
    forward = "{} yes, iconst_0, goto end, yes: iconst_1, end: nop"
    for name in "eq", "ne", "lt", "ge", "gt", "le":
        holds, values = getattr(operator, name), [-(1 << 31), 0, 1]
        yield modelled(forward.format("if" + name), "I", "I", lambda value: holds(value, 0), [values])
        yield modelled(forward.format("if_icmp" + name), "II", "I", holds, [values, values])
    for code, null_is_taken in ("ifnull", 1), ("ifnonnull", 0):
        yield Case(forward.format(code), f"({OBJECT})I", [("null", null_is_taken), ("text", 1 - null_is_taken)])
    for code, same_is_taken in ("if_acmpeq", 1), ("if_acmpne", 0):
        yield Case(forward.format(code), f"({OBJECT * 2})I",
                   [("text", "text", same_is_taken), ("Base", "Base", 1 - same_is_taken)])
    for jump in "goto", "goto_w":
        yield Case(f"{jump} over, back: ineg, goto end, over: {jump} back, end: nop", "(I)I", [(5, -5)])
    for call, index in ("jsr", 5), ("jsr_w", 300):
        yield Case(f"{call} sub, iload_0, goto end, sub: astore {index}, iinc 0 1, {{state}}, ret {index}, end: isub",
                   "(I)I", [(5, -1)])

    # Long enough to use up the countdowns, with a word cached across the back edge or without.
    for edge in "ifgt loop", "ifle end, goto loop", "iconst_0, if_icmpgt loop":
        yield Case(f"loop: iload_0, iadd, iinc 0 -1, iload_0, {{state}}, {edge}, end: nop", "(I)I",
                   [(2500, 2500 + 2500 * 2501 // 2), (3, 9)])

    # The close of a counted loop becomes one instruction once its branch is quick, with the bound loaded either way.
    # The loop is entered at the load of its variable, which stays as it was. The last two closes stay as they are:
    # one steps another variable than it compares, the other loads its variable by the short form.
    for step, variable, bound in [("iinc 1 3", "iload 1", "iload 0"), ("iinc 1 1", "iload 1", "iload_0"),
                                  ("iinc 1 1, iinc 2 1", "iload 1", "iload 0"), ("iinc 1 1", "iload_1", "iload 0")]:
        size = int(step.split(",")[0].split()[2])
        yield Case(f"iconst_0, istore 2, iconst_0, istore 3, goto cond, loop: iinc 3 1, {{state}}, {step}, "
                   f"cond: {variable}, {bound}, if_icmplt loop, iload 3", "(II)I",
                   [(n, start, max(0, -((start - n) // size))) for n, start in ((2500, 0), (3, 0), (5, 7), (7, 6))],
                   pushed=0)

    arms = ", a: iconst_1, goto end, b: iconst_2, goto end, c: iconst_3, goto end, other: iconst_0, end: nop"
    for switch, keys in ("tableswitch -1 other a b c", [-1, 0, 1]), ("lookupswitch other -9=a 0=b 256=c", [-9, 0, 256]):
        rows = [(key, keys.index(key) + 1 if key in keys else 0) for key in (*keys, -2, 2, -(1 << 31), (1 << 31) - 1)]
        yield Case(switch + arms, "(I)I", rows + rows[:1] * 16 + rows)
    yield Case("lookupswitch end, end: iconst_4", "(I)I", [(0, 4)] * 17)


def arrays():
    def out_of_bounds(index):
        return f"java.lang.ArrayIndexOutOfBoundsException: {index}"

    for prefix, array, fixture, kind, second, stored, kept in [
            ("b", "[B", "bytes", "I", -128, 0x1FF, -1), ("b", "[Z", "booleans", "I", 1, 0, 0),
            ("c", "[C", "chars", "I", 65535, -2, 65534), ("s", "[S", "shorts", "I", -32768, 0x18001, -32767),
            ("i", "[I", "ints", "I", -70000, 9, 9), ("l", "[J", "longs", "J", 0x100000002, -1 << 40, -1 << 40),
            ("f", "[F", "floats", "F", -2.5, 0.5, 0.5), ("d", "[D", "doubles", "D", 0.1, 0.3, 0.3),
            ("a", "[" + OBJECT, "strings", OBJECT, "b", "text", "text")]:
        failures = [(fixture, 2, out_of_bounds(2)), (fixture, -1, out_of_bounds(-1)), ("null", 5, NULL_POINTER)]
        yield Case(prefix + "aload", f"({array}I){kind}", [(fixture, 1, second), *failures])
        yield Case(f"{prefix}astore, aload_0, iload_1, {prefix}aload", f"({array}I{kind}){kind}",
                   [(fixture, 1, stored, kept), *((holder, index, stored, fault) for holder, index, fault in failures)])
    # In a loop whose branch is quick, the load of the index and the element load become one instruction, and so does
    # an indexed load of a double array with them; their failures are the element load's.
    loop = ("{start}, iconst_0, istore 2, goto cond, loop: {array}, iload 2, {load}, {add}, iinc 2 1, "
            "cond: iload 2, iload_1, if_icmplt loop, {result}")
    ints = ("[I", "ints", "iaload", "iconst_0, istore 3", "iload 3, iadd, istore 3", "iload 3", [1, -70000])
    doubles = ("[D", "doubles", "daload", "dconst_0, dstore 3", "dload 3, dadd, dstore 3", "dload 3", [1, 0.1])
    strings = ("[" + OBJECT, "strings", "aaload", "aconst_null, astore 3", "astore 3", "aload 3", ["a", "b"])
    for local, (array, fixture, load, start, add, result, values) in [
            ("aload_0", ints), ("aload_0", doubles), ("aload 0", doubles), ("aload_0", strings)]:
        total = (lambda count: values[count - 1] if count else None) if load == "aaload" else (
            lambda count: sum(values[:count], 0 if load == "iaload" else 0.0))
        loaded = f"{local}, {{state}}" if local == "aload_0" else f"{{state}}, {local}"
        yield Case(loop.format(start=start, array=loaded, load=load, add=add, result=result), f"({array}I){array[1:]}",
                   [(fixture, 2, total(2)), (fixture, 1, total(1)), (fixture, 0, total(0)),
                    (fixture, 3, out_of_bounds(2)), ("null", 1, NULL_POINTER)], pushed=0)
    refused = "java.lang.ArrayStoreException"
    yield Case("aastore, aload_0", f"([{OBJECT}I{OBJECT}){OBJECT}",
               [("strings", 0, "null", "[Ljava.lang.String;{null b}"), ("strings", 0, "Base", refused),
                ("strings", 0, "ints", refused), ("objects", 1, "bytes", "[Ljava.lang.Object;{null [B{1 -128}}")])
    yield Case("arraylength", "([I)I", [("ints", 2), ("null", NULL_POINTER)])

    negative = "java.lang.NegativeArraySizeException"
    yield Case("newarray long", "(I)" + OBJECT, [(2, "[J{0 0}"), (0, "[J{}"), (-1, negative + ": ")])
    yield Case("anewarray Base", "(I)" + OBJECT, [(1, "[LBase;{null}"), (-1, negative + ": ")])
    yield Case("multianewarray [[[S 2", "(II)" + OBJECT, [(1, 2, "[[[S{[[S{null null}}"), (0, -1, negative)])


def initializer(allocation, store, pushes):
    def index_push(index):
        return f"iconst_{index}" if index <= 5 else f"{'bipush' if index < 128 else 'sipush'} {index}"

    return ", ".join([allocation, *(f"dup, {index_push(index)}, {push}, {store}" for index, push in enumerate(pushes))])


def array_initializers():
    def case(code, *rows):
        return Case(code, "(I)" + OBJECT, list(rows))

    def listed(array, values):
        return f"{array}{{{' '.join(map(str, values))}}}"

    counting = range(-65, 65)
    yield case(initializer("newarray byte", "bastore", [f"bipush {value}" for value in counting]),
               (130, listed("[B", counting)), (129, "java.lang.ArrayIndexOutOfBoundsException: 129"))
    yield case(initializer("newarray char", "castore", ["iconst_m1", "bipush 97", "sipush 233", "iconst_5"]),
               (5, "[C{65535 97 233 5 0}"))
    mixed = ["sipush -300", "ldc 80000", "ldc_w 90000", "iload_0", "iconst_2"]
    yield case(initializer("newarray int", "iastore", mixed),
               (5, "[I{-300 80000 90000 5 2}"), (0, "java.lang.ArrayIndexOutOfBoundsException: 0"))
    yield case("newarray int, dup, iconst_1, iconst_4, iastore, dup, iconst_0, iconst_3, iastore", (2, "[I{3 4}"))
    yield case(initializer("anewarray java/lang/String", "aastore", [f'ldc "s{value % 3}"' for value in counting]),
               (130, listed("[Ljava.lang.String;", (f"s{value % 3}" for value in counting))))
    yield case(initializer("anewarray Base", "aastore", ['ldc "misfit"']), (1, "java.lang.ArrayStoreException"))


def fields():
    for kind, name, initial in ("I", "anInt", 3), ("J", "aLong", 0x400000005), ("D", "aDouble", -2.5), \
            (OBJECT, "anObject", "field"):
        get, put, value = f"getfield Base.{name} {kind}", f"putfield Base.{name} {kind}", SAMPLE[kind]
        rows = [("Derived", initial), ("null", NULL_POINTER)]
        yield Case(get, f"(LBase;){kind}", rows)
        if kind in "JD":  # aload_0 fuses with a getfield of one word alone
            yield Case(f"aload_0, {get}", f"(LBase;){kind}", rows, pushed=0)
        yield Case(f"{put}, aload_0, {get}", f"(LBase;{kind}){kind}",
                   [("Base", value, value), ("null", value, NULL_POINTER)])
    # A long field is not fused with the operation that takes it, as a double field is.
    yield Case("getfield Base.aLong J, lsub", "(JLBase;)J", [(-1, "Base", -1 - 0x400000005), (7, "null", NULL_POINTER)])
    for kind, name, other in ("I", "staticInt", 1), ("J", "staticLong", -1 << 33), (OBJECT, "staticObject", "Base"):
        get, put = f"getstatic Base.{name} {kind}", f"putstatic Base.{name} {kind}"
        rows = [(SAMPLE[kind], SAMPLE[kind]), (other, other)]
        yield Case(get, f"({kind}){kind}", rows, prepare=put)
        yield Case(f"{put}, {get}", f"({kind}){kind}", rows)


def objects():
    yield Case("new Base, astore_0, aload_0, invokespecial Base.<init> ()V, aload_0", "()" + OBJECT, [("Base",)])
    yield Case("new java/lang/Number, pop, iconst_0", "()I", [("java.lang.InstantiationError: java/lang/Number",)])
    yield Case("checkcast Base", f"({OBJECT}){OBJECT}",
               [("null", None), ("Base", "Base"), ("Derived", "Derived"),
                ("text", "java.lang.ClassCastException: java.lang.String")])
    yield Case("instanceof Base", f"({OBJECT})I", [("null", 0), ("Base", 1), ("Derived", 1), ("text", 0), ("ints", 0)])
    yield Case("instanceof [Ljava/lang/Object;", f"({OBJECT})I", [("strings", 1), ("ints", 0)])
    yield Case("instanceof Missing", f"({OBJECT})I", [("null", "java.lang.NoClassDefFoundError: Missing")])
    holds_lock = f"aload_0, invokestatic java/lang/Thread.holdsLock ({OBJECT})Z"
    yield Case(f"monitorenter, {holds_lock}, aload_0, {{state}}, monitorexit, {holds_lock}, isub", f"({OBJECT})I",
               [("Base", 1), ("null", NULL_POINTER)])
    yield Case("monitorexit, iconst_0", f"({OBJECT})I",
               [("Base", "java.lang.IllegalMonitorStateException: JVMLK002: current thread not owner")])
    yield Case("athrow", "(Ljava/lang/Error;)I", [("Error", "java.lang.Error: thrown"), ("null", NULL_POINTER)])


def calls():
    for kind in PREFIX:
        yield Case(f"invokevirtual Base.pass{kind} ({kind}){kind}", f"(LBase;{kind}){kind}",
                   [("null", SAMPLE[kind], NULL_POINTER), ("Derived", SAMPLE[kind], SAMPLE[kind])])
    yield Case("invokevirtual Base.passV (I)V, aload_0, getfield Base.anInt I", "(LBase;I)I", [("Base", 8, 8)])
    yield Case("invokestatic Base.difference (JI)J", "(JI)J", [(1 << 32, 1, 0xFFFFFFFF)])
    sizes = [("Base", 2, 20), ("Derived", 2, 40), ("null", 2, NULL_POINTER)]
    yield Case("invokevirtual Base.size (I)I", "(LBase;I)I", sizes)
    lacking = "java.lang.IncompatibleClassChangeError: class {} does not implement interface Sized"
    yield Case("invokeinterface Sized.size (I)I", f"({OBJECT}I)I",
               [*sizes, ("text", 2, lacking.format("java.lang.String")),
                ("ints", 2, lacking.format("java.lang.Object"))])
    yield Case(f"invokevirtual java/lang/Object.equals ({OBJECT})Z", f"({OBJECT * 2})I",
               [("text", "text", 1), ("ints", "ints", 0), ("null", "text", NULL_POINTER)])
    yield Case("invokevirtual java/lang/Object.hashCode ()I", f"({OBJECT})I", [("Derived", 77)])
    # Methods that no class overrides: final ones, and those of a final class.
    yield Case("invokevirtual Base.finalSize (I)I", "(LBase;I)I", [("Derived", 2, 60), ("null", 2, NULL_POINTER)])
    yield Case("invokevirtual java/lang/Object.getClass ()Ljava/lang/Class;, "
               "invokevirtual java/lang/Class.getName ()Ljava/lang/String;", f"({OBJECT}){OBJECT}",
               [("ints", "[I"), ("Derived", "Derived"), ("null", NULL_POINTER)])
    yield Case("invokevirtual java/lang/String.length ()I", "(Ljava/lang/String;)I",
               [("text", 4), ("null", NULL_POINTER)])

    # The class under test extends Base, which overrides the method that is named.
    for owner in "Top", "Base":
        call, make = f"invokespecial {owner}.inherited (I)I", "new {self}, dup, invokespecial {self}.<init> ()V"
        yield Case(call, "(I)I", [(4, 5)], prepare=f"pop, iload_0, ifeq none, {make}, goto made, "
                                                   "none: aconst_null, made: iload_0")
        yield Case(call, "(I)I", [(0, NULL_POINTER)], prepare="aconst_null, swap")


# The accessors of Base: a fresh one's value, a value to store and another, and what Later's overrides answer for a
# fresh one and after the store, where it has them.
ACCESSED = {"Z": (1, 0, 1, None), "B": (-5, -100, 7, None), "C": (0xFFFE, 0xFFFF, 1, None),
            "S": (-300, -30000, 2, None), "I": (3, -70000, 9, (-3, 69999)), "F": (1.5, -2.5, 0.1, (-1.5, 2.5)),
            "J": (0x400000005, 0x100000002, -1, (0x400000006, 0x100000004)), "D": (-2.5, 0.1, -0.0, (2.5, -0.1)),
            "L": ("field", "text", "Base", ("later", "later"))}
# Its constants: the method, its class-file type, the value, and Later's when it overrides it.
CONSTANTS = [("none", OBJECT, None, None), ("yes", "Z", 1, None), ("five", "I", 5, 6), ("byteConstant", "B", -100, None),
             ("shortConstant", "S", 30000, None), ("charConstant", "C", 0xFFFF, None),
             ("pooled", "I", 0x12345678, None), ("one", "F", 1.0, None), ("tenth", "F", 0.1, None),
             ("unit", "J", 1, None), ("minusFive", "J", -5, None), ("wide", "J", 0x123456789, None),
             ("whole", "D", 1.0, None), ("half", "D", -0.5, 0.25), ("fraction", "D", 0.1, None),
             ("text", "Ljava/lang/String;", "text", "later")]
STATIC_CONSTANTS = [("staticPooled", "I", -0x12345678), ("staticTenth", "F", 0.1), ("staticWide", "J", -0x123456789),
                    ("staticHalf", "D", 0.5), ("staticText", "Ljava/lang/String;", "static")]


def on_stack(kind):
    """The type that a value of the kind has on the operand stack, as a case's descriptor gives it."""
    return kind if kind in "IJFD" else "I" if kind in "ZBCS" else OBJECT


def accessors():
    """Calls that the call site may run in place of the method: it must answer as the method would, for the class that
    overrides it too, and fail at the call for a null receiver."""
    for kind, (fresh, stored, other, later) in ACCESSED.items():
        field = OBJECT if kind == "L" else kind
        stack = on_stack(kind)
        answered, kept = later or (fresh, stored)
        get, put = f"invokevirtual Base.get{kind} (){field}", f"invokevirtual Base.set{kind} ({field})V"
        yield Case(get, f"(LBase;){stack}", [("Base", fresh), ("Later", answered), ("null", NULL_POINTER)])
        yield Case(f"{put}, aload_0, {get}", f"(LBase;{stack}){stack}",
                   [("Base", stored, stored), ("Later", stored, kept), ("null", stored, NULL_POINTER)])
        get, put = f"invokestatic Base.getStatic{kind} (){field}", f"invokestatic Base.setStatic{kind} ({field})V"
        yield Case(f"{put}, {get}", f"({stack}){stack}", [(stored, stored), (other, other)])
    for name, kind, value, later in CONSTANTS:
        yield Case(f"invokevirtual Base.{name} (){kind}", f"(LBase;){on_stack(kind)}",
                   [("Base", value), ("Later", value if later is None else later), ("null", NULL_POINTER)])
    for name, kind, value in STATIC_CONSTANTS:
        yield Case(f"invokestatic Base.{name} (){kind}", f"(){on_stack(kind)}", [(value,)])
    yield Case(f"invokestatic Base.idle (J{OBJECT})V, iconst_1", f"(J{OBJECT})I", [(-1, "text", 1)])
    yield Case("invokestatic Base.middle (IJI)J", "(IJI)J", [(1, 0x100000002, 3, 0x100000002)])


# The interpreter's table of fused forms, whose every row, a producer and the first of the opcodes that it absorbs, has
# its cases below, in the same order.
FUSIONS = Path(__file__).resolve().parents[3] / "vm" / "engine" / "interpreter" / "fusions.h"


def table_of_fused_forms():
    """Each row of the table as (producer, first opcode); a row written in any other shape is refused, so that none is
    passed over."""
    block = FUSIONS.read_text().split("kFusedForms[] = {", 1)[1].split("\n};", 1)[0]
    rows = re.findall(r"\{[^{}]*\}", re.sub(r"//.*", "", block))
    read = [re.fullmatch(r"\{Producer::(\w+),\s*Opcode::(\w+),\s*\d+,\s*Landing::\w+\}", row) for row in rows]
    unread = [row for row, match in zip(rows, read) if not match]
    if unread or not rows:
        raise ValueError(f"rows of the table of fused forms that cannot be read: {unread}")
    return [match.groups() for match in read]

DOUBLE_OPERATIONS = {"add": (operator.add, "D"), "sub": (operator.sub, "D"), "mul": (operator.mul, "D"),
                     "div": (floating_quotient, "D"), "cmpl": (lambda left, right: compare(left, right, -1), "I"),
                     "cmpg": (lambda left, right: compare(left, right, 1), "I")}
DOUBLE_ARITHMETIC = {name: model for name, (model, result) in DOUBLE_OPERATIONS.items() if result == "D"}
LONG_OPERATIONS = {"add": (operator.add, "J"), "sub": (operator.sub, "J"), "mul": (operator.mul, "J"),
                   "and": (operator.and_, "J"), "cmp": (compare, "I")}


def pushing(code, parameters, result, model, pushed):
    case = modelled(code, parameters, result, model)
    return Case(case.code, case.descriptor, case.rows, pushed=pushed)


def local_operand(name):
    """A double local that is the right operand of the next operation is read by the operation itself."""
    model, result = DOUBLE_OPERATIONS[name]
    return [pushing(f"{load}, d{name}", "DD", result, model, 1) for load in ("dload_2", "dload 2")]


def unfused_pairs(second):
    """Two loads that no operation takes must still run as written."""
    return [pushing(f"dload_0, {second}, dcmpg", "DD", "I", lambda left, right: compare(left, right, 1), 0),
            pushing(f"dload_0, {second}, pop2", "DD", "D", lambda left, right: left, 0)]


def pair_operation(name):
    """Two doubles loaded one after the other for an operation."""
    return [pushing(f"{first}, {second}, d{name}", "DD", "D", DOUBLE_ARITHMETIC[name], 0)
            for first, second in itertools.product(("dload_0", "dload 0"), ("dload_2", "dload 2"))]


def constant_operand(name):
    model, result = DOUBLE_OPERATIONS[name]
    return [modelled(f"ldc2_w {constant!r}, d{name}", "D", result, lambda left: model(left, constant))
            for constant in (-2.5, 1e300, math.nan)]


def long_constant_operand(name):
    if name in DIVISIONS:
        # A divisor, by which most dividends are divided at once: those around its multiples beyond one word too.
        dividends = EDGES["J"] + [6, (7 << 32) + 5, (6 << 32) + 0xFFFFFFFF, -(1 << 47) - 1]
        return [modelled(f"ldc2_w {constant}, l{name}", "J", "J", lambda left: DIVISIONS[name](left, constant),
                         [dividends]) for constant in (7, 0xFFFFFFFF, -1, 0, -3, 1 << 32, -(1 << 32))]
    model, result = LONG_OPERATIONS[name]
    return [modelled(f"ldc2_w {constant}, l{name}", "J", result, lambda left: model(left, constant))
            for constant in (-3, LONG_CONSTANT, -(1 << 63))]


def constant_then_load(load, after):
    """A constant that is the left operand of a double loaded next."""
    return [pushing(f"ldc2_w -2.5, {load}, d{name}{after}", "D", "D", lambda value: model(-2.5, value), 0)
            for name, model in DOUBLE_ARITHMETIC.items()]


def field_operand(name):
    """A double field that is the right operand of the next operation goes straight into it."""
    model = DOUBLE_ARITHMETIC[name]
    rows = [(left, "Base", model(left, -2.5)) for left in EDGES["D"]] + [(0.5, "null", NULL_POINTER)]
    return [Case(f"getfield Base.aDouble D, d{name}{after}", "(DLBase;)D", rows) for after in ("", ", dstore_0, dload_0")]


def element_operand(name):
    """A double element that is the right operand of the next operation goes straight into it; the array's faults are
    the daload's."""
    model = DOUBLE_ARITHMETIC[name]
    rows = [(left, "doubles", 1, model(left, 0.1)) for left in EDGES["D"]]
    return [Case(f"daload, d{name}", "(D[DI)D", [*rows, *element_faults(0.5)])]


def element_faults(*before):
    return [(*before, "doubles", 2, "java.lang.ArrayIndexOutOfBoundsException: 2"),
            (*before, "doubles", -1, "java.lang.ArrayIndexOutOfBoundsException: -1"), (*before, "null", 0, NULL_POINTER)]


def element_into_local(store, load):
    return [Case(f"daload, {store}, {load}", "([DI)D", [("doubles", 1, 0.1), ("doubles", 0, 1.0), *element_faults()])]


def result_into_element():
    """A double result that a dastore stores next goes straight into the element, with its array and index cached or
    not; the array's faults are the dastore's."""
    rows = [("doubles", 1, left, right, left - right) for left, right in itertools.product(EDGES["D"][:4], repeat=2)]
    # Where the store fails, what is read back is another element, which the store must not have reached.
    faults = [row[:-1] + (1.0, 2.0, row[-1]) for row in element_faults()] + [("doubles", 1, 3.0, 2.0, 1.0)]
    for code, pushed in ("dsub", None), ("dload_2, dload 4, dsub", 2), ("aload_0, iload_1, dload_2, dload 4, dsub", 0):
        yield Case(f"{code}, dastore, aload_0, iload_1, daload", "([DIDD)D", rows, pushed=pushed)
        yield Case(f"{code}, dastore, aload_0, iconst_0, daload", "([DIDD)D", faults, pushed=pushed)
    # The product is summed first, and the result stored.
    yield Case("aload_0, iload_1, dload_2, aload_0, iload_1, daload, dload 4, dmul, dadd, dastore, aload_0, iload_1, "
               "daload", "([DIDD)D", [("doubles", 1, value, -2.5, value + 0.1 * -2.5) for value in EDGES["D"]],
               pushed=0)


def byte_branches(test):
    """A comparison with a byte constant decides its branch, forward or, closing a loop long enough to use up the
    countdowns, backward; every pair is there twice, so that it also meets the quick form of the branch."""
    holds = SIGN_TESTS[test]
    values = [-(1 << 31), -1, 64, 65, 66, (1 << 31) - 1]
    case = modelled(f"bipush 65, if_icmp{test} yes, iconst_0, goto end, yes: iconst_1, end: nop", "I", "I",
                    lambda value: holds(value, 65), [values])
    yield Case(case.code, case.descriptor, case.rows * 2)
    if test in ("lt", "ne"):
        yield Case(f"loop: iinc 0 1, iload_0, {{state}}, bipush 100, if_icmp{test} loop, iload_0", "(I)I",
                   [(-2400, 100), (99, 100)], pushed=0)


def result_into_field():
    """A double result that a putfield stores next goes straight into the field, with its object cached or not."""
    rows = [("Base", left, right, left - right) for left, right in itertools.product(EDGES["D"][:4], repeat=2)]
    for code, pushed in ("dsub", None), ("dload_1, dload_3, dsub", 1), ("aload_0, dload_1, dload_3, dsub", 0):
        yield Case(f"{code}, putfield Base.aDouble D, aload_0, getfield Base.aDouble D", f"(LBase;DD)D",
                   [*rows, ("null", 1.0, 2.0, NULL_POINTER)], pushed=pushed)
    yield Case("aload_0, dload_1, aload_0, getfield Base.aDouble D, dmul, putfield Base.aDouble D, aload_0, "
               "getfield Base.aDouble D", "(LBase;D)D", [("Base", value, value * -2.5) for value in EDGES["D"]],
               pushed=0)


def summed(*codes):
    """A product or quotient that is added to or subtracted from the value beneath it is so by its handler; other
    results are not, and a NaN still comes out as written."""
    models = {"dmul, dadd": lambda a, b, c: a + b * c, "dmul, dsub": lambda a, b, c: a - b * c,
              "ddiv, dsub": lambda a, b, c: a - floating_quotient(b, c), "dsub, dadd": lambda a, b, c: a + (b - c)}
    return [pushing(loads + code, "DDD", "D", models[code], pushed) for code in codes
            for loads, pushed in (("", None), ("dload 4, ", 2), ("dload_2, dload 4, ", 1))]


def result_then_constant(name):
    """A result that is compared with a constant next is compared by the operation's handler."""
    unordered = -1 if name == "cmpl" else 1
    return [pushing(code, "DD", "I", lambda left, right: compare(left - right, -2.5, unordered), pushed)
            for code, pushed in ((f"dsub, ldc2_w -2.5, d{name}", None),
                                 (f"dload_0, dload_2, dsub, ldc2_w -2.5, d{name}", 0))]


def long_branches(name):
    """A quick branch on the result of lcmp is decided by the comparison itself, also where a constant is fused in.
    Each pair is there twice, so that it also meets the quick form of the branch."""
    holds, code = SIGN_TESTS[name], f"lcmp, {BRANCH_ON_RESULT.format(name)}"
    case = modelled(code, "JJ", "I", lambda left, right: holds(compare(left, right), 0))
    constant = modelled(f"ldc2_w {LONG_CONSTANT}, {code}", "J", "I", lambda left: holds(compare(left, LONG_CONSTANT), 0),
                        [EDGES["J"] + [LONG_CONSTANT + step for step in (-8, 0, 1)]])
    return [Case(each.code, each.descriptor, each.rows * 2) for each in (case, constant)]


def field_of_copy(kind):
    """A reference duplicated for a field to be read from it goes straight into the read, which may fail."""
    name, initial, keep = {"I": ("anInt", 3, "swap, pop"), "D": ("aDouble", -2.5, "dstore_1, pop, dload_1")}[kind]
    yield Case(f"dup, getfield Base.{name} {kind}, {keep}", f"(LBase;){kind}", [("Derived", initial), ("null", NULL_POINTER)])
    if kind == "D":
        yield Case("aload_0, dup, getfield Base.aDouble D, dload_1, dadd, putfield Base.aDouble D, aload_0, "
                   "getfield Base.aDouble D", "(LBase;D)D", [("Base", value, -2.5 + value) for value in EDGES["D"]],
                   pushed=0)


def field_of_local0():
    """aload_0 and a getfield of one word become one instruction."""
    for kind, name, initial in ("I", "anInt", 3), (OBJECT, "anObject", "field"):
        yield Case(f"aload_0, getfield Base.{name} {kind}", f"(LBase;){kind}", [("Derived", initial), ("null", NULL_POINTER)],
                   pushed=0)


def fused_forms():
    """The cases of each row of the table of fused forms, by (producer, opcode)."""
    return {
        ("DoubleLocal", "dload"): unfused_pairs("dload 2"),
        ("DoubleLocal", "dload_0"): unfused_pairs("dload_2"),
        **{("DoubleLocal", f"d{name}"): local_operand(name) for name in ("mul", "add", "sub", "div", "cmpg", "cmpl")},
        # A double loaded only to be stored is copied.
        ("DoubleLocal", "dstore"): [pushing("dload 2, dstore 0, dload 0", "DD", "D", lambda left, right: right, 0)],
        ("DoubleLocal", "dstore_0"): [pushing("dload_2, dstore_0, dload_0", "DD", "D", lambda left, right: right, 0)],

        **{("DoublePair", f"d{name}"): pair_operation(name) for name in ("mul", "add", "sub", "div")},

        **{("DoubleConstant", f"d{name}"): constant_operand(name)
           for name in ("mul", "add", "sub", "div", "cmpg", "cmpl")},
        **{("DoubleConstant", f"l{name}"): long_constant_operand(name)
           for name in ("mul", "add", "sub", "and", "cmp", "div", "rem")},
        ("DoubleConstant", "dstore_0"): [Case("ldc2_w -2.5, dstore_2, dload_2", "(D)D", [(0.5, -2.5)], pushed=0)],
        ("DoubleConstant", "dstore"): [Case("ldc2_w -2.5, dstore 2, dload 2", "(D)D", [(0.5, -2.5)], pushed=0)],
        ("DoubleConstant", "dload_0"): constant_then_load("dload_0", ", dstore_0, dload_0"),
        ("DoubleConstant", "dload"): constant_then_load("dload 0", ""),

        **{("DoubleField", f"d{name}"): field_operand(name) for name in ("mul", "sub", "add", "div")},

        **{("DoubleElement", f"d{name}"): element_operand(name) for name in ("add", "mul", "sub", "div")},
        ("DoubleElement", "dstore_0"): element_into_local("dstore_0", "dload_0"),
        ("DoubleElement", "dstore"): element_into_local("dstore 4", "dload 4"),

        ("DoubleResult", "dstore"): [pushing(code, "DD", "D", operator.sub, pushed) for code, pushed in (
            ("dload_0, dload_2, dsub, dstore 2, dload 2", 0), ("dsub, dstore 3, dload 3", None))],
        ("DoubleResult", "dstore_0"): [pushing(code, "DD", "D", operator.sub, pushed) for code, pushed in (
            ("dload_0, dload_2, dsub, dstore_2, dload_2", 0), ("dload_2, dsub, dstore_0, dload_0", 1),
            ("dsub, dstore_3, dload_3", None))],
        ("DoubleResult", "dastore"): list(result_into_element()),
        ("DoubleResult", "putfield2_quick"): list(result_into_field()),
        # A constant that is not compared after all.
        ("DoubleResult", "ldc2_w_quick"): [
            modelled("dsub, ldc2_w -2.5, dmul", "DD", "D", lambda left, right: (left - right) * -2.5)],

        ("DoubleProduct", "dadd"): summed("dmul, dadd", "dsub, dadd"),
        ("DoubleProduct", "dsub"): [
            *summed("dmul, dsub", "ddiv, dsub"),
            modelled("ldc2_w -2.5, dmul, dsub, dstore_0, dload_0", "DD", "D", lambda left, right: left - right * -2.5),
            # field -= local * field, its left operand spilled from the cache.
            Case("aload_0, dup, getfield Base.aDouble D, dload_1, aload_0, getfield Base.aDouble D, dmul, dsub, "
                 "putfield Base.aDouble D, aload_0, getfield Base.aDouble D", "(LBase;D)D",
                 [("Base", value, -2.5 - value * -2.5) for value in EDGES["D"]] + [("null", 1.0, NULL_POINTER)],
                 pushed=0)],

        **{("ResultThenConstant", f"d{name}"): result_then_constant(name) for name in ("cmpl", "cmpg")},

        **{("LongComparison", f"if{name}_quick"): long_branches(name) for name in ("le", "gt", "ge", "lt", "ne", "eq")},

        **{("FloatingComparison", f"if{name}_quick"): list(floating_branches(name)) for name in ("le", "gt", "ge", "lt")},

        **{("ByteConstant", f"if_icmp{test}_quick"): list(byte_branches(test))
           for test in ("eq", "ne", "lt", "ge", "gt", "le")},

        ("Duplicate", "getfield_quick"): list(field_of_copy("I")),
        ("Duplicate", "getfield2_quick"): list(field_of_copy("D")),

        ("Local0", "getfield_quick"): list(field_of_local0()),

        ("NewObject", "dup"): [Case("new Base, dup, invokespecial Base.<init> ()V", "()" + OBJECT, [("Base",)])],

        ("NewArray", "dup"): list(array_initializers()),

        # a[i] *= -2.5, failing at the element's load.
        ("DuplicatePair", "daload"): [
            Case("aload_0, iload_1, {state}, dup2, daload, ldc2_w -2.5, dmul, dastore, aload_0, iload_1, daload",
                 "([DI)D", [("doubles", 1, 0.1 * -2.5), ("doubles", 0, -2.5), ("doubles", 2, OUT_OF_BOUNDS + "2"),
                            ("doubles", -1, OUT_OF_BOUNDS + "-1"), ("null", 0, NULL_POINTER)], pushed=0)],

        **{("One", f"i{name}"): [Case(f"iconst_1, i{name}", "(I)I",
                                      [(value, signed(step(value, 1), 32)) for value in EDGES["I"]])]
           for name, step in (("add", operator.add), ("sub", operator.sub))},
    }


def fused_cases(*producers):
    return [case for (producer, _), cases in fused_forms().items() if producer in producers or not producers
            for case in cases]


def verifiable():
    groups = (arithmetic, comparison_branches, conversions, constants, local_variables, shuffles, branches, arrays, fields,
              objects, calls, fused_cases, accessors)
    return [case for group in groups for case in group()]


def constant_pool_users():
    """What is quickened differently when its constant-pool index needs both bytes."""
    return [*fields(), *calls(), *(case for case in fused_cases() if "field " in case.code)]


def unverifiable():
    """The forms that only the inliner writes, and the opcodes that mean nothing."""
    undefined = "java.lang.InternalError: undefined opcode"
    return [
        Case("nonnull_quick, iconst_1", f"({OBJECT})I", [("text", 1), ("null", NULL_POINTER)]),
        Case("invokeignored_quick 3 1, iconst_1", f"({OBJECT}J)I", [("text", 0, 1), ("null", 5, NULL_POINTER)]),
        Case("invokeignored_quick 1 0, invokeignored_quick 0 0", f"(I{OBJECT})I", [(5, "null", 5)]),
        Case("breakpoint", "(I)I", [(0, "java.lang.InternalError: Phantom breakpoint")]),
        Case("wide bipush 0", "(I)I", [(0, undefined)]),
        *(Case(f".bytes {opcode}", "(I)I", [(0, undefined)]) for opcode in (186,)),
    ]
