"""Runs every opcode, quick forms included, with no, one and two operand words cached.

Each case of opcodes/cases.py becomes three methods, which differ only in the state that they put the interpreter in
just before the instruction. Their results must be those of the model, and the words beneath must come to no harm.
"""

import math
import struct
from pathlib import Path

import harness
import probe
from classfile import INTEGER, OPCODES, Assembler, ClassFile, parameter_types, u4
from opcodes import cases

RUNNER = Path(__file__).resolve().parent / "opcodes" / "Runner.java"

IDLE_LOCAL, RESULT_LOCAL = 20, 21

# From two cached words to each state, whatever the types on the stack.
STATES = [f"iinc {IDLE_LOCAL} 0", "iconst_0, pop", ""]

# From any state to two cached words, if the two top values have one word each.
CACHE_TWO = "swap, swap"


def prefix(kind):
    return cases.PREFIX.get(kind, "a")


def method_code(case, state, class_name):
    loads, local = [], 0
    for kind in parameter_types(case.descriptor)[:case.pushed]:
        loads.append(f"{prefix(kind)}load {local}")
        local += 2 if kind in "JD" else 1
    result = case.descriptor.partition(")")[2]
    keep, restore, leave = ("", "iconst_0", "return") if result == "V" else (
        f"{prefix(result)}store {RESULT_LOCAL}", f"{prefix(result)}load {RESULT_LOCAL}", f"{prefix(result)}return")
    lines = [f"iconst_0, istore {IDLE_LOCAL}, sipush 0x5A00, bipush 0x7B", *loads,
             f"{case.prepare}, {CACHE_TWO}" if case.prepare else "", state, case.code,
             keep, "ixor, putstatic Runner.beneath I, iconst_0", restore, state, leave]
    return "\n".join(lines).format(state=f"{CACHE_TWO}, {state}", self=class_name)


def as_text(value, kind):
    if not isinstance(value, float):
        return "null" if value is None else str(value)
    floating, integral = ("f", "i") if kind == "F" else ("d", "q")
    return str(struct.unpack(integral, struct.pack(floating, math.nan if math.isnan(value) else value))[0])


@probe.NEEDED
class Opcodes(harness.VmTest):
    def setUp(self):
        super().setUp()
        self.compile(RUNNER)
        self.launcher = probe.make_home(self.dir / "home")
        self.coverage = self.write("coverage", bytes(3 * len(OPCODES)))

    def build(self, table, pool_padding):
        """Saves the class; answers its calls, each as (description, input line, expected line)."""
        built = ClassFile("Cases", superclass="Base").constructor()
        for value in range(pool_padding):
            built.pool.add(INTEGER, u4(value))
        for case in table:
            Assembler(built.pool, method_code(case, "", built.name))  # its entries go before the names of methods
        calls = []
        for number, case in enumerate(table):
            kinds = [*parameter_types(case.descriptor), case.descriptor.partition(")")[2]]
            # A short list of rows is repeated until the instruction has been quickened, and once more after that.
            rows = case.rows * (1 if len(case.rows) > 12 else 1 + math.ceil(4 / len(case.rows)))
            for cached, state in enumerate(STATES):
                name = f"case{number}_{cached}"
                built.method(name, case.descriptor, method_code(case, state, built.name), max_locals=302)
                for row in rows:
                    *arguments, expected = map(as_text, row, kinds)
                    calls.append((f"{case.code[:70]} with {cached} cached, on {row[:-1]}",
                                  " ".join([name, *arguments]), expected))
        built.save(self.dir)
        return calls

    def run_cases(self, table, *options, pool_padding=0, counted=False, **env):
        """With `counted`, every handler is reached through its table, which notes the visit in the coverage file."""
        calls = self.build(table, pool_padding)
        if counted:
            env["PROBE_COVERAGE"] = str(self.coverage)
        result = harness.run([self.launcher, *options, "Runner", "Cases"], cwd=self.dir,
                             stdin="".join(line + "\n" for _, line, _ in calls),
                             env={"PROBE_CLASS": "Cases", **env})
        self.check(result, err="")
        wrong = {f"{description}: {actual}, not {expected}": None
                 for (description, _, expected), actual in zip(calls, result.out.splitlines(), strict=True)
                 if actual != expected}
        self.assertFalse(wrong, "\n" + "\n".join(list(wrong)[:20]))

    def test_every_handler_runs_and_is_right(self):
        self.run_cases(cases.verifiable())
        self.run_cases(cases.verifiable(), counted=True)
        self.run_cases(cases.constant_pool_users(), pool_padding=256, counted=True)
        self.run_cases(cases.unverifiable(), "-Xverify:none", counted=True)
        self.run_cases(list(cases.shuffles()), "-Xdebug", PROBE_PLANT="software", counted=True)
        visited = self.coverage.read_bytes()
        self.assertEqual([(name, cached) for name, opcode in OPCODES.items() for cached in range(3)
                          if not visited[cached * len(OPCODES) + opcode]], [])

    def test_every_fused_form_has_its_cases(self):
        """Row by row, in the order of the interpreter's table of fused forms."""
        self.assertEqual(list(cases.fused_forms()), cases.table_of_fused_forms())
        self.assertEqual([key for key, rows in cases.fused_forms().items() if not rows], [])

    def test_handlers_for_older_processors(self):
        self.run_cases(cases.verifiable(), PROBE_CPU_FAMILY="5")
        self.run_cases([*cases.constants(), *cases.objects(), *cases.fused_cases("NewObject")], pool_padding=0x8000,
                       PROBE_CPU_FAMILY="5")

    def test_under_debugging(self):
        self.run_cases(cases.verifiable(), "-Xdebug")

    def test_beneath_breakpoints(self):
        self.run_cases(cases.verifiable(), "-Xdebug", PROBE_PLANT="breakpoint")


if __name__ == "__main__":
    harness.main()
