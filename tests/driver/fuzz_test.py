"""A brief run of what scripts/fuzz does at length."""

import sys

import harness
import libfuzzer

sys.path.append(str(harness.ROOT / "tests" / "fuzz"))
import expressions
import mutants
import sources


class Fuzzing(harness.VmTest):
    def test_class_files(self):
        self.assertIsNone(libfuzzer.class_cases(self.dir, ["-runs=3000"], largest_seed=3000)[0]())

    def test_archives(self):
        self.assertIsNone(libfuzzer.archive_cases(self.dir, ["-runs=3000"])[0]())

    def test_mutants(self):
        self.compile(harness.ROOT / "tests" / "fuzz" / "Mutants.java")
        self.assertIsNone(mutants.run_mutants(self.dir, seed=1, count=200))

    def test_sources(self):
        self.assertIsNone(sources.compile_mutants(self.dir, sources.loader(self.dir), seed=1))

    def test_expressions(self):
        self.assertIsNone(expressions.check_program(self.dir / "program"))


if __name__ == "__main__":
    harness.main()
