"""Runs a Java program that carries its own expectations, as comments:

    // options: -Xmx8m        the machine's options; the program runs once for each such line
    // args: one two          the program's arguments
    // env: NAME=value        an environment variable
    // expect: text           the next line of standard output, which holds nothing else
    // expect-error: text     a text on standard error, after the previous one; with none, it must stay empty
    // expect-status: 3       the exit status, 0 by default
    // stress: no             the outcome depends on the options, so scripts/stress must not vary them
    // stress: without -Xfoo  scripts/stress may vary the options, but must not add these
    // linux-only: text       the program needs what only Linux has, named by the text: on Windows it is skipped,
                              and scripts/stress leaves it out there
    // windows-fault: text    the program shows a fault of the Windows form, not mended yet, which the README lists:
                              there a failure counts as a skip, and a pass as a failure, so that the mark goes with
                              the fault
"""

import difflib
import re
import shlex
import sys
import tempfile
from collections import defaultdict
from pathlib import Path

import harness

COMMENT = re.compile(r"// (options|args|env|expect|expect-error|expect-status|stress|linux-only|windows-fault): ?(.*)")


class JavaProgram:
    def __init__(self, source):
        self.source = Path(source).resolve()
        self.comments = defaultdict(list)
        for keyword, text in COMMENT.findall(self.source.read_text(encoding="utf-8")):
            self.comments[keyword].append(text)

    @property
    def option_sets(self):
        return [shlex.split(line) for line in self.comments["options"]] or [[]]

    @property
    def runs_here(self):
        return not (harness.WINDOWS and self.comments["linux-only"])

    @property
    def suits_stress(self):
        return "no" not in self.comments["stress"] and self.runs_here

    @property
    def options_unsuited(self):
        """The options that scripts/stress must not add, because they change the expected outcome."""
        lines = [line.removeprefix("without") for line in self.comments["stress"] if line.startswith("without ")]
        return {option for line in lines for option in shlex.split(line)}

    def compile(self, classes):
        harness.compile_files([self.source], classes)

    def run(self, classes, options, prefix=(), timeout=harness.TIME_LIMIT):
        """Answers a description of what went wrong, or None."""
        return self.fault(self.execute(classes, options, prefix, timeout))

    def execute(self, classes, options, prefix=(), timeout=harness.TIME_LIMIT):
        """Answers how the program ended, without judging it."""
        arguments = [word for line in self.comments["args"] for word in shlex.split(line)]
        variables = dict(line.split("=", 1) for line in self.comments["env"])
        with tempfile.TemporaryDirectory(prefix="heirloom-") as scratch:
            command = [*prefix, harness.JAVA, *options, "-cp", classes, self.source.stem, *arguments]
            return harness.run(command, cwd=scratch, env=variables, timeout=timeout)

    def fault(self, result):
        """What is wrong with how the program ended, with the command that repeats it, or None."""
        fault = self._output_fault(result.out) or self._error_fault(result.err) or self._status_fault(result.status)
        return fault and f"{fault}\n{result}"

    def _output_fault(self, out):
        expected = [harness.as_written(line) for line in self.comments["expect"]]
        actual = out.removesuffix("\n").split("\n") if out else []
        return "\n".join(difflib.unified_diff(expected, actual, "expected", "actual", lineterm="", n=1))

    def _error_fault(self, err):
        if not self.comments["expect-error"]:
            return err and "standard error should be empty"
        for text in self.comments["expect-error"]:
            _, found, err = err.partition(harness.as_written(text))
            if not found:
                return f"standard error lacks {text!r}"
        return None

    def _status_fault(self, status):
        expected = int(next(iter(self.comments["expect-status"]), 0))
        return status != expected and f"the status should be {expected}"


def main(source):
    program = JavaProgram(source)
    if not program.runs_here:
        print(f"only Linux has {program.comments['linux-only'][0]}")
        sys.exit(harness.SKIPPED)
    known = harness.WINDOWS and program.comments["windows-fault"]
    with tempfile.TemporaryDirectory(prefix="heirloom-") as classes:
        program.compile(classes)
        faults = [fault for options in program.option_sets if (fault := program.run(classes, options))]
    if known and faults:
        print(f"a fault of the Windows form: {known[0]}\n{faults[0]}")
        sys.exit(harness.SKIPPED)
    if known:
        sys.exit(f"the program passes on Windows, so its mark of a fault there should go: {known[0]}")
    if faults:
        sys.exit(faults[0])


if __name__ == "__main__":
    main(sys.argv[1])
