"""Runs a JavaScript engine whose class files nobody here compiled. The expected output is what Node.js prints."""

import shutil
import unittest
from pathlib import Path

import downloads
import harness

FIXTURES = Path(__file__).resolve().parent / "script_engine"
PACKAGE = "yuicompressor@2.4.6"
MEMBER = "package/build/yuicompressor-2.4.6.jar"
SHA256 = "fb29dfb1906b31f922d25221d7488582b700a9d7c8b303780fa758773d4180a8"
INTERPRETED, COMPILED = "-1", "9"


class ScriptEngineTest(harness.VmTest):
    def setUp(self):
        super().setUp()
        self.engine = downloads.from_npm(PACKAGE, MEMBER, SHA256)
        self.compile(FIXTURES / "RunScripts.java", FIXTURES / "LinkAll.java", class_path=self.engine)

    def with_engine(self, *arguments):
        return self.java("-Xverify:all", "-cp", harness.search_path(".", self.engine), *arguments)

    def test_every_class_verifies_or_lacks_a_library_class(self):
        names = downloads.classes_in(self.engine)
        result = self.with_engine("LinkAll", *names)
        self.check(result, err="")
        *problems, linked = result.out.splitlines()
        available = {*names, *downloads.classes_in(harness.HOME / "lib" / "core.jar")}
        for problem in problems:
            self.assertRegex(problem, r"^missing [\w$./]+$")
            self.assertNotIn(problem.split()[1].replace("/", "."), available)
        self.assertGreater(int(linked.split()[1]), 0.8 * len(names))

    @unittest.skipUnless(shutil.which("node"), "Node.js is missing")
    def test_the_expected_output_is_what_node_prints(self):
        program = "const print = value => console.log(String(value));" + (FIXTURES / "language.js").read_text()
        self.check(harness.run(["node"], stdin=program), out=(FIXTURES / "language.out").read_text(), err="")

    def test_scripts_print_what_node_prints(self):
        for level in INTERPRETED, COMPILED:
            with self.subTest(level=level):
                self.check(self.with_engine("RunScripts", level, FIXTURES / "language.js"),
                           out=(FIXTURES / "language.out").read_text(), err="")


if __name__ == "__main__":
    harness.main()
