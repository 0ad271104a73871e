"""Builds a library of the period from its sources with our compiler as a build tool of the period drives it, for
the tests that then run the library's own suite."""

import fnmatch

import downloads
import harness

BATCH_TEST = harness.ROOT / "tests" / "driver" / "period_libraries" / "BatchTest.java"


class LibraryBuildTest(harness.VmTest):
    """Each step passes the compiler what a build tool makes of a step of the library's build file: the destination,
    which is also on the class path, the step's source directory as the source path, its release, debugging and
    deprecation settings, and the list of files in an argument file. `self.top` is the top of the unpacked tree."""

    def unpack(self, package, original, sha256, members, top):
        """Unpacks the library's sources and the unit-test runner of its time, from the Debian archives."""
        # The runner's own test names its archive; it stands beside the tests that import this.
        import unit_test_runner_test as test_runner
        downloads.unpack(downloads.from_debian_sources(package, original, sha256), members, self.dir)
        runner = downloads.from_debian_sources(test_runner.PACKAGE, test_runner.ORIGINAL, test_runner.SHA256)
        downloads.unpack(runner, [test_runner.RUNNER], self.dir)
        self.top = self.dir / top

    def build_step(self, source, into, *class_path, options, only=("*",), excluded=()):
        """Compiles the sources that match a pattern of `only` and none of `excluded`, where "*" spans directories."""
        files = sorted(str(path) for path in (self.top / source).rglob("*.java")
                       if any(fnmatch.fnmatch(path.as_posix(), pattern) for pattern in only)
                       and not any(fnmatch.fnmatch(path.as_posix(), pattern) for pattern in excluded))
        steps = sorted(self.dir.glob("step-*.files"))
        listing = self.write(f"step-{len(steps)}.files", "".join(f'"{name}"\n' for name in files))
        (self.top / into).mkdir(parents=True, exist_ok=True)
        result = harness.run([harness.JAVAC, "-d", self.top / into, "-classpath",
                              harness.search_path(self.top / into, *class_path), "-sourcepath", self.top / source,
                              *options, f"@{listing}"], cwd=self.top)
        # Where the tests use what the library deprecates, the compiler notes it.
        self.check(result, out="")
        self.assertEqual([line for line in result.err.splitlines() if not line.startswith("Note: ")], [], result)

    def run_batch(self, class_path, names, omitted=(), options=(), timeout=3 * harness.TIME_LIMIT):
        """Runs test classes in one machine, leaving out the tests named "Class#test"."""
        harness.compile_files([BATCH_TEST], self.dir / "batch", "-cp", class_path)
        return harness.run([harness.JAVA, *options, "-cp", harness.search_path(class_path, self.dir / "batch"), "BatchTest",
                            *names, *omitted], cwd=self.top, timeout=timeout)
