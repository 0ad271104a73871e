"""Runs an XML catalogue resolver whose class files nobody here compiled, with its own command-line programs: alone on
a text catalogue, and on an XML catalogue that it parses through the class library's SAX factory, with the pull
parser's SAX driver beneath."""

import shutil
from pathlib import Path

import downloads
import harness
import xml_pull_parser_test as pull_parser

PACKAGE = "libxml-commons-resolver1.1-java"
ORIGINAL = "libxml-commons-resolver1.1-java_1.2.orig.tar.gz"
SHA256 = "55dbe7bd56452c175320ce9a97b752252c5537427221323c72e9b9c1ac221efe"
RESOLVER = "xml-commons-resolver-1.2/resolver.jar"
FIXTURES = Path(__file__).resolve().parent / "period_libraries"
DRIVER = "-Dorg.xml.sax.driver=org.xmlpull.v1.sax2.Driver"
# The resolver looks for its settings on the class path, and says so when they are not there.
NO_SETTINGS = "Cannot find CatalogManager.properties\n"


class XmlCatalogResolverTest(harness.VmTest):
    def setUp(self):
        super().setUp()
        downloads.unpack(downloads.from_debian_sources(PACKAGE, ORIGINAL, SHA256), [RESOLVER], self.dir)
        downloads.unpack(downloads.from_debian_sources(pull_parser.PACKAGE, pull_parser.ORIGINAL, pull_parser.SHA256),
                         [pull_parser.PARSER], self.dir)
        for name in "catalog.xml", "catalog.cat", "catalogue.xml":
            shutil.copy(FIXTURES / name, self.dir)

    def program(self, name, *arguments, options=(DRIVER,)):
        return self.java(*options, "-cp", harness.search_path(RESOLVER, pull_parser.PARSER), f"org.apache.xml.resolver.apps.{name}",
                         *arguments)

    def resolves(self, catalog, keyword, option, name, result, **settings):
        label = {"public": "PUBLIC (publicid, systemid)", "system": "SYSTEM (systemid)", "uri": "URI (uri)"}[keyword]
        shown = {"-p": "  public id", "-s": "  system id", "-u": "        uri"}[option]
        directory = harness.native_path(self.dir).replace("\\", "/")
        found = "null" if result is None else f"file:/{directory}/{result}"
        self.check(self.program("resolver", "-c", catalog, option, name, keyword, **settings), err=NO_SETTINGS,
                   out=f"Resolve {label}:\n{shown}: {name}\nResult: {found}\n")

    def test_every_class_links(self):
        self.assertEqual(downloads.unlinked(self, self.dir / RESOLVER), set())

    def test_a_text_catalogue_needs_no_parser(self):
        self.resolves("catalog.cat", "public", "-p", "-//Example//DTD Letter V1.0//EN", "dtds/letter.dtd", options=())
        self.resolves("catalog.cat", "system", "-s", "http://example.com/letter.dtd", "local/letter.dtd", options=())

    def test_an_xml_catalogue_is_read_through_the_sax_driver(self):
        self.resolves("catalog.xml", "public", "-p", "-//Example//DTD Book V1.0//EN", "dtds/book.dtd")
        self.resolves("catalog.xml", "system", "-s", "http://example.com/dtds/book.dtd", "local/book.dtd")
        self.resolves("catalog.xml", "system", "-s", "http://example.com/old/a/b.dtd", "mirror/a/b.dtd")
        self.resolves("catalog.xml", "uri", "-u", "http://example.com/style.xsl", "xsl/style.xsl")
        self.resolves("catalog.xml", "public", "-p", "-//Nobody//EN", None)
        # With no driver the catalogue cannot be read, and so it resolves nothing.
        self.resolves("catalog.xml", "public", "-p", "-//Example//DTD Book V1.0//EN", None, options=())

    def test_documents_are_parsed_through_the_first_version_of_the_sax_interface(self):
        self.check(self.program("xparse", "-w", "-c", "catalog.xml", "catalogue.xml"), err=NO_SETTINGS,
                   out_has="Attempting well-formed, namespace-aware parse\nParse succeeded (")
        self.write("broken.xml", "<a><b></a>")
        refused = self.program("xparse", "-w", "-c", "catalog.xml", "broken.xml")
        self.check(refused, status=1, err_has=[NO_SETTINGS, "\tat org.xmlpull.v1.sax2.Driver.parse("], out_has=[
            "Fatal error:broken.xml:1:10:parsing error: org.xmlpull.v1.XmlPullParserException: end tag name </a> must"
            " be the same as start tag <b> from line 1", "Parse failed with 1 error and no warnings.\n"])
        # A validating parse is refused by the driver, and so by the factory.
        self.check(self.program("xparse", "-c", "catalog.xml", "catalogue.xml"), status=1, err_has=[
            "javax.xml.parsers.ParserConfigurationException: problem with setting feature"
            " http://xml.org/sax/features/validation"])


if __name__ == "__main__":
    harness.main()
