"""A brief run of what scripts/fuzz does at length."""

import sys
import unittest

import harness
import libfuzzer

sys.path.append(str(harness.ROOT / "tests" / "fuzz"))
import continuations
import expressions
import mutants
import sources


# The fuzzers are built with clang's libFuzzer, for Linux alone.
LINUX_ONLY = unittest.skipIf(harness.WINDOWS, "the fuzzers are built for Linux alone")


class Fuzzing(harness.VmTest):
    @LINUX_ONLY
    def test_class_files(self):
        self.assertIsNone(libfuzzer.class_cases(self.dir, ["-runs=3000"], largest_seed=3000)[0]())

    @LINUX_ONLY
    def test_archives(self):
        self.assertIsNone(libfuzzer.archive_cases(self.dir, ["-runs=3000"])[0]())

    def test_mutants(self):
        self.compile(harness.ROOT / "tests" / "fuzz" / "Mutants.java")
        self.assertIsNone(mutants.run_mutants(self.dir, seed=1, count=200))

    def test_sources(self):
        self.assertIsNone(sources.compile_mutants(self.dir, sources.loader(self.dir), seed=1))

    def test_continuations(self):
        self.compile(harness.ROOT / "tests" / "fuzz" / "Continuations.java")
        self.assertIsNone(continuations.run_cases(self.dir, seed="1", count=8))

    def test_expressions(self):
        self.assertIsNone(expressions.check_program(self.dir / "program"))


if __name__ == "__main__":
    harness.main()
