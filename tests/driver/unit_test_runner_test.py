"""Runs a unit-test runner whose class files nobody here compiled, on the suites that come compiled with it: its own
tests, which start further machines through Runtime.exec, and a sample that fails on purpose."""

import re

import downloads
import harness

PACKAGE = "junit"
ORIGINAL = "junit_3.8.2.orig.tar.gz"
SHA256 = "e6bf65daa21c1c5bae0be1b07b2a0a169c671a6919688b3f38062dfc249df99e"
TOP = "junit-3.8.2"
RUNNER = f"{TOP}/junit.jar"
SUITES = f"{TOP}/junit"

# The report of the sample: one dot per test, F for a failure and E for an error, then the time and the faults with
# the stack traces that the runner filters of its own frames.
SIMPLE_TEST_REPORT = re.compile(
    r"""\.F\.E\.F
Time: \d+(\.\d+)?
There was 1 error:
1\) testDivideByZero\(junit\.samples\.SimpleTest\)java\.lang\.ArithmeticException: / by zero
\tat junit\.samples\.SimpleTest\.testDivideByZero\(SimpleTest\.java:51\)
There were 2 failures:
1\) testAdd\(junit\.samples\.SimpleTest\)junit\.framework\.AssertionFailedError
\tat junit\.samples\.SimpleTest\.testAdd\(SimpleTest\.java:47\)
2\) testEquals\(junit\.samples\.SimpleTest\)junit\.framework\.AssertionFailedError: Size expected:<12> but was:<13>
\tat junit\.samples\.SimpleTest\.testEquals\(SimpleTest\.java:59\)

FAILURES!!!
Tests run: 3,  Failures: 2,  Errors: 1

$""")


class UnitTestRunnerTest(harness.VmTest):
    def setUp(self):
        super().setUp()
        downloads.unpack(downloads.from_debian_sources(PACKAGE, ORIGINAL, SHA256), [RUNNER, SUITES], self.dir)

    def run_suite(self, suite):
        return self.java("-cp", harness.search_path(RUNNER, TOP), "junit.textui.TestRunner", suite)

    def test_every_class_links_but_the_graphical_runners(self):
        missing = downloads.unlinked(self, self.dir / RUNNER)
        self.assertTrue(missing and all(name.startswith(("java/awt/", "javax/swing/")) for name in missing), missing)

    def test_its_own_suites_pass(self):
        # Under an emulator the machines that the runner's own tests start could not run, so those tests are left out.
        suite, count = ("junit.tests.framework.AllTests", 71) if harness.EMULATOR else ("junit.samples.AllTests", 131)
        result = self.run_suite(suite)
        self.check(result, err="")
        self.assertRegex(result.out, rf"^\.{{40}}(\.|\n)*\nTime: \d+(\.\d+)?\n\nOK \({count} tests\)\n\n$")

    def test_a_sample_that_fails_on_purpose_is_reported_in_full(self):
        result = self.run_suite("junit.samples.SimpleTest")
        self.check(result, status=1, err="")
        self.assertRegex(result.out, SIMPLE_TEST_REPORT)


if __name__ == "__main__":
    harness.main()
