"""Runs a parser generator whose class files nobody here compiled, as its own examples are run: it writes the parsers'
sources, this compiler compiles them, and the parsers read their inputs."""

import hashlib
import re

import downloads
import harness

PACKAGE = "javacc5"
ORIGINAL = "javacc5_5.0.orig.tar.gz"
SHA256 = "aab2c3e2f37648b9e708e6bad4c8b544cba63b66f1791907e6e3f89609b27150"
TOP = "javacc-5.0.orig"
# The generator that builds this release, and that is shipped with it.
GENERATOR = f"{TOP}/bootstrap/javacc.jar"
INTERPRETER = f"{TOP}/examples/Interpreter"
SIMPLE = f"{TOP}/examples/SimpleExamples"
GRAMMARS = f"{TOP}/examples/JavaGrammars"


def banner(tool, role, grammar):
    return (f"Java Compiler Compiler Version 4.1d1 ({role})\n"
            f'(type "{tool}" with no arguments for help)\n'
            f"Reading from file {grammar} . . .\n")


def created(*files):
    return "".join(f'File "{name}" does not exist.  Will create one.\n' for name in files)


PARSER_FILES = ("TokenMgrError.java", "ParseException.java", "Token.java", "SimpleCharStream.java")
CHECKSUM = re.compile(rb"/\* JavaCC - OriginalChecksum=([0-9a-f]{32}) \(do not edit this line\) \*/\s*$")


class ParserGeneratorTest(harness.VmTest):
    def setUp(self):
        super().setUp()
        archive = downloads.from_debian_sources(PACKAGE, ORIGINAL, SHA256)
        downloads.unpack(archive, [GENERATOR, INTERPRETER, SIMPLE, GRAMMARS], self.dir)

    def generate(self, tool, grammar, directory):
        return harness.run([harness.JAVA, "-cp", self.dir / GENERATOR, tool, grammar], cwd=self.dir / directory)

    def run_parser(self, directory, *arguments, stdin=""):
        return harness.run([harness.JAVA, "-cp", ".", *arguments], cwd=self.dir / directory, stdin=stdin)

    def test_every_class_links_but_a_test_of_its_own(self):
        self.assertEqual(downloads.unlinked(self, self.dir / GENERATOR), {"junit/framework/TestCase"})

    def test_the_interpreter_example_builds_its_trees_and_runs_its_programs(self):
        self.check(self.generate("jjtree", "SPL.jjt", INTERPRETER), err="",
                   out=banner("jjtree", "Tree Builder", "SPL.jjt")
                   + created("SimpleNode.java", "SPLParserTreeConstants.java", "JJTSPLParserState.java")
                   + f"Annotated grammar generated successfully in .{harness.FILE_SEPARATOR}SPL.jj\n")
        self.check(self.generate("javacc", "SPL.jj", INTERPRETER), err="",
                   out=banner("javacc", "Parser Generator", "SPL.jj") + created(*PARSER_FILES)
                   + "Parser generated successfully.\n")
        harness.compile_files(sorted((self.dir / INTERPRETER).glob("*.java")), self.dir / INTERPRETER)
        for program, given, answer in ("fact", 6, "720"), ("sqrt", 30, "5"), ("odd", 7, "true"):
            with self.subTest(program=program):
                result = self.run_parser(INTERPRETER, "SPL", f"{program}.spl", stdin=f"{given}\n")
                self.check(result, err="", out_has=f"Executing: write {program}\nValue of {program} : {answer}")

    def test_a_generated_parser_accepts_and_refuses_its_language(self):
        self.check(self.generate("javacc", "Simple1.jj", SIMPLE), err="",
                   out=banner("javacc", "Parser Generator", "Simple1.jj") + created(*PARSER_FILES)
                   + "Parser generated successfully.\n")
        # Each file that the generator writes ends with the MD5 digest of what it wrote before.
        for name in PARSER_FILES:
            text = (self.dir / SIMPLE / name).read_bytes()
            digest = CHECKSUM.search(text)
            self.assertEqual(digest[1].decode(), hashlib.md5(text[:digest.start()]).hexdigest(), name)
        harness.compile_files(sorted((self.dir / SIMPLE).glob("*.java")), self.dir / SIMPLE)
        self.check(self.run_parser(SIMPLE, "Simple1", stdin="{{{}}}\n"), out="", err="")
        refused = self.run_parser(SIMPLE, "Simple1", stdin="{{}\n")
        self.check(refused, status=1, out="", err_has=['Exception in thread "main" ParseException: Encountered',
                                                      "at line 1, column 4.", 'Was expecting:\n    "}" ...'])

    def test_the_parser_of_the_java_grammar_reads_its_own_source(self):
        self.check(self.generate("javacc", "Java1.1.jj", GRAMMARS), err="",
                   out=banner("javacc", "Parser Generator", "Java1.1.jj")
                   + created("TokenMgrError.java", "ParseException.java", "Token.java", "JavaCharStream.java")
                   + "Parser generated successfully.\n")
        parser = [self.dir / GRAMMARS / f"{name}.java" for name in (
            "JavaParser", "JavaParserConstants", "JavaParserTokenManager", "JavaCharStream", "Token", "TokenMgrError",
            "ParseException")]
        harness.compile_files(parser, self.dir / GRAMMARS)
        for source in "JavaParser.java", "Test.java":
            with self.subTest(source=source):
                self.check(self.run_parser(GRAMMARS, "JavaParser", source), err="", out=(
                    f"Java Parser Version 1.1:  Reading from file {source} . . .\n"
                    "Java Parser Version 1.1:  Java program parsed successfully.\n"))
        self.write(f"{GRAMMARS}/Broken.java", "class Broken { void f() { int x = ; } }\n")
        self.check(self.run_parser(GRAMMARS, "JavaParser", "Broken.java"), err="", out_has=[
            'Encountered " ";" "; "" at line 1, column 35.\nWas expecting one of:\n    "boolean" ...',
            "Java Parser Version 1.1:  Encountered errors during parse.\n"])


if __name__ == "__main__":
    harness.main()
