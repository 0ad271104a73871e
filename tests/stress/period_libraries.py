"""The libraries of other people's that the driver tests fetch, doing their work under other settings each time."""

import functools
import random
import shutil
import sys
import unittest

import downloads
import harness
from long_run import TESTS
from matrix import random_settings

sys.path.append(str(TESTS / "driver"))
import parser_generator_test as generator
import unit_test_runner_test as test_runner
import xml_catalog_resolver_test as resolver
import xml_pull_parser_test as pull_parser


def outcome(command, cwd, stdin="", expected=()):
    """None if the command ends well and its output and errors hold every expected text."""
    result = harness.run(command, cwd=cwd, stdin=stdin, timeout=600)
    sound = result.status == 0 and all(text in result.out + result.err for text in expected)
    return None if sound else str(result)


def prepared(stress):
    """The generator, its interpreter example built once, the pull parser with its counting sample, the test runner,
    and the catalogue resolver."""
    top = stress.dir / "period_libraries"
    downloads.unpack(downloads.from_debian_sources(generator.PACKAGE, generator.ORIGINAL, generator.SHA256),
                     [generator.GENERATOR, generator.INTERPRETER, generator.SIMPLE], top)
    downloads.unpack(downloads.from_debian_sources(pull_parser.PACKAGE, pull_parser.ORIGINAL, pull_parser.SHA256),
                     [pull_parser.PARSER, pull_parser.SAMPLES], top)
    downloads.unpack(downloads.from_debian_sources(test_runner.PACKAGE, test_runner.ORIGINAL, test_runner.SHA256),
                     [test_runner.RUNNER, test_runner.SUITES], top)
    downloads.unpack(downloads.from_debian_sources(resolver.PACKAGE, resolver.ORIGINAL, resolver.SHA256),
                     [resolver.RESOLVER], top)
    shutil.copy(resolver.FIXTURES / "catalog.xml", top)
    interpreter = top / generator.INTERPRETER
    for tool, grammar in ("jjtree", "SPL.jjt"), ("javacc", "SPL.jj"):
        fault = outcome([harness.JAVA, "-cp", top / generator.GENERATOR, tool, grammar], interpreter)
        if fault:
            raise AssertionError(fault)
    harness.compile_files(sorted(interpreter.glob("*.java")), interpreter)
    harness.compile_files([top / pull_parser.SAMPLES / "XmlPullCount.java"], top / pull_parser.SAMPLES,
                          "-cp", top / pull_parser.PARSER)
    return top


def cases(stress):
    try:
        top = prepared(stress)
    except unittest.SkipTest as missing:
        print(f"Skipped: {missing}")
        return
    counted = pull_parser.counts(pull_parser.CATALOGUE)
    for turn in stress.rounds():
        machine = [*random.choice([[], [], stress.one_processor()]), harness.JAVA, *random_settings()]
        work = turn % 5
        if work == 0:
            grammar = stress.dir / f"grammar{turn}"
            shutil.copytree(top / generator.SIMPLE, grammar)
            yield functools.partial(outcome, [*machine, "-cp", top / generator.GENERATOR, "javacc", "Simple1.jj"],
                                    grammar, expected=["Parser generated successfully.\n"])
        elif work == 1:
            yield functools.partial(outcome, [*machine, "-cp", ".", "SPL", "fact.spl"], top / generator.INTERPRETER,
                                    stdin="6\n", expected=["Value of fact : 720"])
        elif work == 2:
            command = [*machine, "-cp", f"{top / pull_parser.PARSER}:.", "XmlPullCount", pull_parser.CATALOGUE]
            yield functools.partial(outcome, command, top / pull_parser.SAMPLES, expected=[counted, "finished"])
        elif work == 3:
            command = [*machine, "-cp", f"{test_runner.RUNNER}:{test_runner.TOP}", "junit.textui.TestRunner",
                       "junit.samples.AllTests"]
            yield functools.partial(outcome, command, top, expected=["\nOK (131 tests)\n"])
        else:
            command = [*machine, resolver.DRIVER, "-cp", f"{resolver.RESOLVER}:{pull_parser.PARSER}",
                       "org.apache.xml.resolver.apps.resolver", "-c", "catalog.xml", "-u",
                       "http://example.com/style.xsl", "uri"]
            yield functools.partial(outcome, command, top, expected=[f"Result: file:/{top}/xsl/style.xsl\n"])
