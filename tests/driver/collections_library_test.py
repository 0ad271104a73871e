"""Builds a library of collections from its sources as its build file does, and runs its own test suite on what our
compiler made: some thirteen thousand tests of maps, bags, buffers, iterators and comparators, which also read back the
serialised forms that the library's earlier releases wrote, objects of our own class library among them."""

import harness
import library_builds
import unit_test_runner_test as test_runner

PACKAGE = "libcommons-collections3-java"
ORIGINAL = "libcommons-collections3-java_3.2.2.orig.tar.xz"
SHA256 = "04747f22038291c79ae0059dcec184ea2a40b7aaf5ed55e9c50fe2b646ebd771"
TOP = "libcommons-collections3-java-3.2.2"
# The suite finds the stored forms by their path from the top of the tree.
MEMBERS = [f"{TOP}/src/java", f"{TOP}/src/test", f"{TOP}/data/test"]


class CollectionsLibraryBuildTest(library_builds.LibraryBuildTest):
    def setUp(self):
        super().setUp()
        self.unpack(PACKAGE, ORIGINAL, SHA256, MEMBERS, TOP)

    def test_its_own_suite_passes_on_what_our_compiler_built(self):
        self.build_step("src/java", "build/classes", options=("-g", "-deprecation"))
        self.build_step("src/test", "build/tests", self.top / "build/classes", self.dir / test_runner.RUNNER,
                        options=("-g",))
        built = self.top / "build/classes/org/apache/commons/collections/map/HashedMap.class"
        self.assertEqual(built.read_bytes()[4:8], bytes([0, 0, 0, 48]))
        self.assertIn(b"LocalVariableTable", built.read_bytes())

        class_path = harness.search_path(self.top / "build/classes", self.top / "build/tests",
                                         self.dir / test_runner.RUNNER)
        result = harness.run([harness.JAVA, "-cp", class_path, "junit.textui.TestRunner",
                              "org.apache.commons.collections.TestAllPackages"], cwd=self.top,
                             timeout=3 * harness.TIME_LIMIT)
        self.check(result, err="")
        self.assertRegex(result.out, r"\nTime: \d+(\.\d+)?\n\nOK \(13037 tests\)\n\n$")


if __name__ == "__main__":
    harness.main()
