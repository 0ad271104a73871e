"""Runs an XML pull parser whose class files nobody here compiled, through the sample programs that come with it."""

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


if __name__ == "__main__":
    harness.main()
