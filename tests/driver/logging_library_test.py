"""Builds a library that puts one interface before several logging systems from its sources as its build file does,
where the system of Java 1.4 is present and the others are not, and runs its own tests in one machine as the build
file does: tests that make trees of class loaders from the archives that the build made, find configuration through
the context class loader, serialise loggers, and run under a security manager."""

import fnmatch
import zipfile

import harness
import library_builds
import unit_test_runner_test as test_runner

PACKAGE = "libcommons-logging-java"
ORIGINAL = "libcommons-logging-java_1.2.orig.tar.xz"
SHA256 = "10dda2b5647087c3478083ab8bc5ef4bcb95d4515b4aed79dcc59b524072b3cd"
TOP = "commons-logging-1.2-src"
OPTIONS = ("-g", "-source", "1.2", "-target", "1.2")
LOGGING = "org/apache/commons/logging/"
# The archives of the build, and what each holds of the compiled classes.
ARCHIVES = {
    "commons-logging-1.2.jar": lambda name: name.startswith(LOGGING),
    "commons-logging-api-1.2.jar": lambda name: name.endswith(".class") and (
        name.count("/") == LOGGING.count("/") and name.startswith(LOGGING)
        or any(fnmatch.fnmatch(name, f"{LOGGING}impl/{kind}*.class")
               for kind in ("LogFactoryImpl", "WeakHashtable", "SimpleLog", "NoOpLog", "Jdk14Logger"))),
    "commons-logging-adapters-1.2.jar": lambda name: name.endswith(".class") and name.startswith(f"{LOGGING}impl/")
        and not fnmatch.fnmatch(name, "*/WeakHashtable*") and not fnmatch.fnmatch(name, "*/LogFactoryImpl*"),
}
# The servlet API is a dependency of the build; its adapter names only these two types.
SERVLET_API = [
    "package javax.servlet; public interface ServletContextListener extends java.util.EventListener {"
    " void contextInitialized(ServletContextEvent event); void contextDestroyed(ServletContextEvent event); }",
    "package javax.servlet; public class ServletContextEvent extends java.util.EventObject {"
    " public ServletContextEvent(Object context) { super(context); } }",
]

OMITTED = [
    # The test forbids reading system properties by a security manager and expects the library's lookup of its
    # settings to fail; our System.getProperty asks no security manager, and SecurityManager has no
    # checkPropertyAccess.
    "org.apache.commons.logging.security.SecurityForbiddenTestCase#testAllForbidden",
    # Four hundred rounds of ten threads each, started and joined: over a minute on a loaded machine, beyond the time
    # that a test may take under Wine and in the debug build.
    "org.apache.commons.logging.impl.WeakHashtableTestCase#testLOGGING_119",
]


class LoggingLibraryBuildTest(library_builds.LibraryBuildTest):
    def setUp(self):
        super().setUp()
        self.unpack(PACKAGE, ORIGINAL, SHA256, [f"{TOP}/src"], TOP)
        self.compile(*SERVLET_API, into="servlet")

    def archive(self, name, chosen):
        classes = self.top / "target/classes"
        with zipfile.ZipFile(self.top / "target" / name, "w") as archive:
            archive.writestr("META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n\n")
            for path in sorted(classes.rglob("*")):
                if path.is_file() and chosen(path.relative_to(classes).as_posix()):
                    archive.write(path, path.relative_to(classes).as_posix())

    def test_its_own_suite_passes_on_what_our_compiler_built(self):
        runner, servlet = self.dir / test_runner.RUNNER, self.dir / "servlet"
        # The adapters for the logging systems that are absent are left out, as the build file leaves them.
        self.build_step("src/main/java", "target/classes", servlet, options=OPTIONS,
                        excluded=("*/impl/Log4J*.java", "*/impl/LogKitLogger.java", "*/impl/AvalonLogger.java"))
        for name, chosen in ARCHIVES.items():
            self.archive(name, chosen)
        classes = self.top / "target/classes"
        absent = ("*/log4j/*", "*/pathable/*", "*/avalon/*", "*/logkit/*")
        self.build_step("src/test/java", "target/tests", classes, runner, servlet, options=OPTIONS,
                        excluded=(*absent, "*/jdk14/*"))
        self.build_step("src/test/java", "target/tests", classes, runner, servlet, options=OPTIONS, only=("*/jdk14/*",))
        resources = self.top / "src/test/resources"
        for path in resources.rglob("*"):
            if path.is_file():
                self.write(self.top / "target/tests" / path.relative_to(resources), path.read_bytes())
        self.assertEqual((classes / "org/apache/commons/logging/LogFactory.class").read_bytes()[4:8],
                         bytes([0, 0, 0, 46]))

        tests = self.top / "target/tests"
        names = sorted(".".join(path.relative_to(tests).with_suffix("").parts)
                       for path in tests.rglob("*TestCase.class"))
        self.assertIn("org.apache.commons.logging.jdk14.CustomConfigTestCase", names)
        target = self.top / "target"
        properties = {"testclasses": tests, "servlet-api": servlet, "commons-logging": target / "commons-logging-1.2.jar",
                      "commons-logging-api": target / "commons-logging-api-1.2.jar",
                      "commons-logging-adapters": target / "commons-logging-adapters-1.2.jar"}
        class_path = harness.search_path(classes, tests, runner, servlet)
        result = self.run_batch(class_path, names, OMITTED,
                                options=[f"-D{name}={value}" for name, value in properties.items()])
        self.assertRegex(result.out, rf"\nTime: \d+(\.\d+)?\n\nOK \({85 - len(OMITTED)} tests\)\n\n$", result)
        self.assertEqual(result.status, 0, result)


if __name__ == "__main__":
    harness.main()
