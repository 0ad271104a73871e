"""Runs an XML pull parser whose class files nobody here compiled, through the sample programs that come with it; then
builds it from its sources as its build file does, and runs its own test suite on what our compiler made."""

import shutil
import xml.parsers.expat
from pathlib import Path

import downloads
import harness

PACKAGE = "libxpp3-java"
ORIGINAL = "libxpp3-java_1.1.4c.orig.tar.gz"
SHA256 = "6ee05bec097e70ecf0e9833a1e955ffca0793ac61fde1ef78402087f52835251"
TOP = "xpp3-1.1.4c"
PARSER = f"{TOP}/xpp3-1.1.4c.jar"
SAMPLES = f"{TOP}/src/java/samples"
# Namespaces, character and entity references, CDATA, a comment, an instruction and text beyond ASCII.
CATALOGUE = Path(__file__).resolve().parent / "period_libraries" / "catalogue.xml"
TITLE = harness.as_read("\u00c6r\u00f8 \u2014 na\u00efve")
SOURCES = f"{TOP}/src"
# Its own suite is written for the unit-test runner of its time.
RUNNER_PACKAGE, RUNNER_ORIGINAL = "junit", "junit_3.8.2.orig.tar.gz"
RUNNER_SHA256 = "e6bf65daa21c1c5bae0be1b07b2a0a169c671a6919688b3f38062dfc249df99e"
RUNNER = "junit-3.8.2/junit.jar"


def counts(document):
    """What the counting sample reports of a document, as Python's own parser sees it."""
    seen = {"characters": 0, "elements": 0, "attributes": 0}

    def start(name, attributes):
        seen["elements"] += 1
        seen["attributes"] += len(attributes)

    def text(data):
        seen["characters"] += len(data)

    parser = xml.parsers.expat.ParserCreate()
    parser.StartElementHandler, parser.CharacterDataHandler = start, text
    parser.Parse(Path(document).read_bytes(), True)
    return " ".join(f"{name}={count}" for name, count in seen.items())


class XmlPullParserTest(harness.VmTest):
    def setUp(self):
        super().setUp()
        archive = downloads.from_debian_sources(PACKAGE, ORIGINAL, SHA256)
        downloads.unpack(archive, [PARSER, SAMPLES], self.dir)
        samples = self.dir / SAMPLES
        harness.compile_files([samples / "XmlPullCount.java", samples / "MyXmlPullApp.java"], samples,
                              "-cp", self.dir / PARSER)

    def sample(self, *arguments):
        return harness.run([harness.JAVA, "-cp", harness.search_path(self.dir / PARSER, "."), *arguments], cwd=self.dir / SAMPLES)

    def test_every_class_links(self):
        self.assertEqual(downloads.unlinked(self, self.dir / PARSER), set())

    def test_the_counting_sample_counts_what_python_counts(self):
        for document in self.dir / SAMPLES / "rss.xml", self.dir / SAMPLES / "pricelist.xml", CATALOGUE:
            with self.subTest(document=document.name):
                result = self.sample("XmlPullCount", document)
                report = [line for line in result.err.splitlines() if line.startswith("characters=")]
                self.check(result, out="", err_has="finished\n")
                self.assertEqual(report, [counts(document)] * 2)

    def test_the_event_sample_reports_names_in_their_namespaces_and_the_text_between(self):
        self.check(self.sample("MyXmlPullApp", CATALOGUE), err="", out=(
            "parser implementation class is class org.xmlpull.mxp1.MXParserCachingStrings\n"
            f"Parsing file: {CATALOGUE}\n"
            "Start document\n"
            "Start element: {urn:x}catalogue\n"
            'Characters:    "\\n  "\n'
            "Start element: {urn:p}book\n"
            'Characters:    "Caf\u00e9 & cr\u00e8me <raw> "\n'
            "End element:   {urn:p}book\n"
            'Characters:    "\\n  "\n'
            "Start element: {urn:x}book\n"
            "End element:   {urn:x}book\n"
            'Characters:    "\\n  \\n  "\n'
            "Start element: {urn:x}title\n"
            # The sample reads the file, which is UTF-8, in the platform's encoding.
            f'Characters:    "{TITLE}"\n'
            "End element:   {urn:x}title\n"
            'Characters:    "\\n"\n'
            "End element:   {urn:x}catalogue\n"))


class XmlPullParserBuildTest(harness.VmTest):
    """Each step passes the compiler what a build tool of the period makes of a step of the parser's build file: the
    destination, which is also on the class path, the step's source directory as the source path, its release and
    debugging settings, and the list of files in an argument file."""

    def setUp(self):
        super().setUp()
        downloads.unpack(downloads.from_debian_sources(PACKAGE, ORIGINAL, SHA256), [SOURCES], self.dir)
        runner = downloads.from_debian_sources(RUNNER_PACKAGE, RUNNER_ORIGINAL, RUNNER_SHA256)
        downloads.unpack(runner, [RUNNER], self.dir)

    def build_step(self, source, into, *class_path, options=("-g",)):
        files = sorted(str(path) for path in (self.dir / SOURCES / "java" / source).rglob("*.java"))
        listing = self.write(f"{source}.files", "".join(f'"{name}"\n' for name in files))
        result = harness.run([harness.JAVAC, "-d", self.dir / into, "-classpath",
                              harness.search_path(self.dir / into, *(self.dir / path for path in class_path)),
                              "-sourcepath", self.dir / SOURCES / "java" / source, *options,
                              "-source", "1.2", "-target", "1.1", f"@{listing}"], cwd=self.dir)
        self.check(result, err="")

    def test_its_own_suite_passes_on_what_our_compiler_built(self):
        for directory in "api", "classes", "tests":
            (self.dir / "build" / directory).mkdir(parents=True)
        self.build_step("api", "build/api", options=("-g:none", "-O", "-nowarn", "-encoding", "ISO-8859-1"))
        for implementation in "serializer_impl", "mxp1_min", "mxp1_standard":
            self.build_step(implementation, "build/classes", "build/api", options=("-g", "-deprecation"))
        self.build_step("tests", "build/tests", "build/api", RUNNER)
        shutil.copytree(self.dir / SOURCES / "java/mxp1_standard/META-INF", self.dir / "build/classes/META-INF")
        shutil.copytree(self.dir / SOURCES / "xml/tests", self.dir / "build/tests/org/xmlpull/v1/tests/xml")

        built = self.dir / "build/classes/org/xmlpull/mxp1/MXParser.class"
        self.assertEqual(built.read_bytes()[4:8], bytes([0, 3, 0, 45]))
        self.assertIn(b"LineNumberTable", built.read_bytes())
        self.assertNotIn(b"LineNumberTable", (self.dir / "build/api/org/xmlpull/v1/XmlPullParser.class").read_bytes())

        class_path = harness.search_path(*(self.dir / "build" / part for part in ("api", "classes", "tests")), RUNNER)
        result = self.java("-cp", class_path, "org.xmlpull.v1.tests.PackageTests")
        # The suite reports on the error stream.
        self.check(result, out_has="factory=org.xmlpull.mxp1.MXParserFactory", err_has="\nOK (70 tests)\n")


if __name__ == "__main__":
    harness.main()
