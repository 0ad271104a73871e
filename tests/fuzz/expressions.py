"""Random arithmetic, computed by the machine from variables, by the compiler from constants, and here by Python."""

import ctypes
import functools
import math
import operator
import random
import struct

import harness

EXPRESSIONS_PER_PROGRAM = 400
BITS = {"byte": 8, "short": 16, "int": 32, "long": 64}
REALS = ["float", "double"]
TYPES = ["int", "long", *REALS]
OPERATORS = {"+": operator.add, "-": operator.sub, "*": operator.mul, "&": operator.and_, "|": operator.or_,
             "^": operator.xor, "<": operator.lt, ">=": operator.ge, "==": operator.eq, ">": operator.gt}


def convert(value, to):
    """Java's cast."""
    if to == "double":
        return float(value)
    if to == "float":
        return ctypes.c_float(odd_rounded(value) if isinstance(value, int) else value).value
    if isinstance(value, float):
        limit = 1 << (63 if to == "long" else 31)
        value = 0 if math.isnan(value) else int(max(-limit, min(limit - 1, value)))
    if to == "char":
        return value & 0xFFFF
    half = 1 << BITS[to] - 1
    return (value + half) % (2 * half) - half


def odd_rounded(number):
    """The integer as a double that rounds to the same float as the integer itself."""
    excess = max(0, abs(number).bit_length() - 53)
    kept, lost = divmod(abs(number), 1 << excess)
    return math.copysign(float((kept | (lost != 0)) << excess), number)


def divide(a, b):
    if isinstance(a, int):
        return abs(a) // abs(b) * (1 if (a < 0) == (b < 0) else -1)
    if b != 0:
        return a / b
    return math.nan if a == 0 or math.isnan(a) else math.copysign(math.inf, a) * math.copysign(1, b)


def remainder(a, b):
    if isinstance(a, int):
        return a - divide(a, b) * b
    return math.nan if b == 0 or math.isinf(a) else math.fmod(a, b)


def random_value(kind):
    if kind in REALS:
        edges = [0.0, -0.0, math.inf, -math.inf, math.nan, 5e-324, 1e-45, 2.0 ** 31, -2.0 ** 63, 0.1]
        return convert(random.choice([*edges, *[random.uniform(-1, 1) * 10.0 ** random.randint(-3, 20)] * 20]), kind)
    edges = [0, 1, -1, 1 << BITS[kind] - 1, (1 << BITS[kind] - 1) - 1, 1 << 32]
    return convert(random.choice([*edges, *[random.getrandbits(random.randint(1, 64))] * 8]), kind)


def literal(value, kind):
    suffix = {"int": "", "long": "L", "float": "f", "double": "d"}[kind]
    if kind in REALS and not math.isfinite(value):
        return f"({0 if math.isnan(value) else int(math.copysign(1, value))}{suffix} / 0)"
    return f"({value!r}{suffix})"


class Expression:
    """`text` has a {} for each of the `leaves`, which are pairs of a value and its type."""

    def __init__(self):
        self.leaves = []
        self.kind = random.choice(TYPES)
        self.text, self.value = self._make(self.kind, random.randint(1, 4))

    def _make(self, kind, depth):
        if depth == 0:
            self.leaves.append((random_value(kind), kind))
            return "{}", self.leaves[-1][0]
        forms = [self._arithmetic] * 4 + [self._cast, self._negation, self._choice] + [self._shift] * (kind not in REALS)
        text, value = random.choice(forms)(kind, depth - 1)
        return f"({text})", convert(value, kind)

    def _arithmetic(self, kind, depth):
        (left, a), (right, b) = self._make(kind, depth), self._make(kind, depth)
        symbol = random.choice("+-*/%" + "&|^" * (kind not in REALS))
        if symbol in "/%" and kind not in REALS and b == 0:
            symbol = "+"
        return f"{left} {symbol} {right}", {**OPERATORS, "/": divide, "%": remainder}[symbol](a, b)

    def _shift(self, kind, depth):
        (left, a), (right, b) = self._make(kind, depth), self._make(random.choice(["int", "long"]), depth)
        by = b % BITS[kind]
        symbol, value = random.choice([("<<", a << by), (">>", a >> by), (">>>", a % (1 << BITS[kind]) >> by)])
        return f"{left} {symbol} {right}", value

    def _cast(self, kind, depth):
        text, value = self._make(random.choice(TYPES), depth)
        through = random.choice([kind, kind, kind, "byte", "short", "char"])
        return f"({kind}) ({through}) {text}", convert(value, through)

    def _negation(self, kind, depth):
        text, value = self._make(kind, depth)
        return f"- {text}", -value

    def _choice(self, kind, depth):
        compared, symbol = random.choice(TYPES), random.choice(["<", ">=", "==", ">"])
        (left, a), (right, b) = self._make(compared, depth), self._make(compared, depth)
        (first, x), (second, y) = self._make(kind, depth), self._make(kind, depth)
        return f"{left} {symbol} {right} ? {first} : {second}", x if OPERATORS[symbol](a, b) else y

    def method(self, name):
        """Prints the bits of the result twice: computed from variables, and folded."""
        literals = [literal(*leaf) for leaf in self.leaves]
        names = [f"v{number}" for number in range(len(literals))]
        declarations = "".join(f"{kind} {n} = {text}; " for (_, kind), n, text in zip(self.leaves, names, literals))
        return f"static void {name}() {{ {declarations}show({self.text.format(*names)}, {self.text.format(*literals)}); }}"

    def expected_line(self):
        value = self.value
        bits = value if self.kind not in REALS else "NaN" if math.isnan(value) else struct.unpack("q", struct.pack("d", value))[0]
        return f"{bits} {bits}"


def check_program(directory):
    expressions = [Expression() for _ in range(EXPRESSIONS_PER_PROGRAM)]
    methods = "\n".join(expression.method(f"e{number}") for number, expression in enumerate(expressions))
    calls = " ".join(f"e{number}();" for number in range(len(expressions)))
    directory.mkdir(parents=True, exist_ok=True)
    source = directory / "Arithmetic.java"
    source.write_text(f"""public class Arithmetic {{
static String bits(double d) {{ return d != d ? "NaN" : String.valueOf(Double.doubleToLongBits(d)); }}
static void show(long a, long b) {{ System.out.println(a + " " + b); }}
static void show(double a, double b) {{ System.out.println(bits(a) + " " + bits(b)); }}
public static void main(String[] args) {{ {calls} }}
{methods}
}}""")
    harness.compile_files([source], directory)
    result = harness.run([harness.JAVA, *random.choice([[], ["-Xdebug"]]), "-cp", directory, "Arithmetic"])
    lines = result.out.splitlines()
    if result.status != 0 or len(lines) != len(expressions):
        return str(result)
    for number, (expression, line) in enumerate(zip(expressions, lines)):
        if line != expression.expected_line():
            return f"e{number} of {source} printed {line}, not {expression.expected_line()}\n$ {result.command}"
    for made in directory.iterdir():
        made.unlink()
    return directory.rmdir()


def cases(fuzz):
    for count in fuzz.rounds():
        yield functools.partial(check_program, fuzz.dir / f"expressions{count}")
