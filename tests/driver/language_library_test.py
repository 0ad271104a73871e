"""Builds a library of helpers for the core classes (text, numbers, dates, builders of equality and hashing,
reflection, the enumerated types of the period) from its sources as its build file does, with a package named "enum"
as code for Java 1.3 may, and runs its own tests on what our compiler made."""

import harness
import library_builds
import unit_test_runner_test as test_runner

PACKAGE = "libcommons-lang-java"
ORIGINAL = "libcommons-lang-java_2.6.orig.tar.gz"
SHA256 = "05479771851be0af057032fa26ad90aa0c91c10e1fc4439558a1ffa6f053bcd7"
TOP = "commons-lang-2.6-src"
OPTIONS = ("-g", "-O", "-source", "1.3", "-target", "1.3")
# What the build file's batch of tests leaves out: the abstract cases, a timing and a statistical one.
NOT_IN_THE_BATCH = ("Abstract*Test.java", "EntitiesPerformanceTest.java", "RandomUtilsFreqTest.java")

# Tests that need what the class library does not have yet, each with the reason.
OMITTED = [
    # The library knows the text of English, and of English in the US, alone: no other locale is available.
    "org.apache.commons.lang.LocaleUtilsTest#testLanguagesByCountry",
    "org.apache.commons.lang.LocaleUtilsTest#testCountriesByLanguage",
    "org.apache.commons.lang.time.FastDateFormatTest#testShortDateStyleWithLocales",
    "org.apache.commons.lang.time.FastDateFormatTest#testLang645",
    # MessageFormat.toPattern gives a date's style by its name rather than as the pattern that it stands for, and
    # equals ignores the locale.
    "org.apache.commons.lang.text.ExtendedMessageFormatTest#testBuiltInDateTimeFormat",
    "org.apache.commons.lang.text.ExtendedMessageFormatTest#testOverriddenBuiltinFormat",
    "org.apache.commons.lang.text.ExtendedMessageFormatTest#testEqualsHashcode",
    # The zones "MET", "MST7MDT" and "America/New_York" are not known, and fall back to GMT.
    "org.apache.commons.lang.time.DateUtilsTest#testRound",
    "org.apache.commons.lang.time.DateUtilsTest#testCeil",
    "org.apache.commons.lang.time.DateUtilsTest#testTruncateLang59",
    "org.apache.commons.lang.time.FastDateFormatTest#testFormat",
]


# Chi-square tests of generators seeded from the clock, each of which fails about one run in a thousand by its own
# account: together they would fail about one run of the suite in sixty, whatever the machine did.
STATISTICAL = [
    *(f"org.apache.commons.lang.math.RandomUtilsTest#{name}" for name in (
        "testNextInt", "testNextInt2", "testJvmRandomNextInt", "testNextLong", "testNextLong2", "testNextBoolean",
        "testNextBoolean2", "testNextFloat", "testNextFloat2", "testNextDouble", "testNextDouble2")),
    "org.apache.commons.lang.RandomStringUtilsTest#testRandomStringUtilsHomog",
]


class LanguageLibraryBuildTest(library_builds.LibraryBuildTest):
    def setUp(self):
        super().setUp()
        self.unpack(PACKAGE, ORIGINAL, SHA256, [f"{TOP}/src"], TOP)

    def test_its_own_suite_passes_on_what_our_compiler_built(self):
        self.build_step("src/main/java", "target/classes", options=(*OPTIONS, "-deprecation"))
        self.build_step("src/test/java", "target/tests", self.top / "target/classes", self.dir / test_runner.RUNNER,
                        options=OPTIONS)
        built = (self.top / "target/classes/org/apache/commons/lang/enum/Enum.class").read_bytes()
        self.assertEqual(built[4:8], bytes([0, 0, 0, 47]))

        tests = self.top / "src/test/java"
        names = sorted(".".join(path.relative_to(tests).with_suffix("").parts) for path in tests.rglob("*Test.java")
                       if not any(path.match(pattern) for pattern in NOT_IN_THE_BATCH))
        self.assertEqual(len(names), 96)
        class_path = harness.search_path(self.top / "target/classes", self.top / "target/tests",
                                         self.dir / test_runner.RUNNER)
        result = self.run_batch(class_path, names, [*OMITTED, *STATISTICAL])
        self.check(result, err="")
        self.assertRegex(result.out,
                         rf"\nTime: \d+(\.\d+)?\n\nOK \({1973 - len(OMITTED) - len(STATISTICAL)} tests\)\n\n$")


if __name__ == "__main__":
    harness.main()
