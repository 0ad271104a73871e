"""Garbled options, on the command line, in the environment and in options files. Creation may fail, but never panic."""

import functools
import random
import re

import harness

NUMBERS = ["", "0", "1", "-1", "3", "64", "1k", "9m", "200m", "1g", "4g", "0.5", "1.5", "4294967296", "99999999999999999999"]
FRAGMENTS = [":", "=", ",", ";", " ", '"', "'", "\\", "%s%n", "...", "/", "all", "none", "\t", "x" * 5000, "\u00e9", *NUMBERS]

# The one deliberate abort: a boot class path without the class library leaves nothing to report an error with.
NO_CLASS_LIBRARY = "JVMCL058"


def known_options():
    """The option names are taken from the parser's source, so that a new one is fuzzed too."""
    source = "".join(path.read_text() for path in (harness.ROOT / "vm" / "ci").glob("option*.cpp"))
    return sorted(set(re.findall(r'"(-[A-Za-z][\w:/.=]*)"', source)) | {"-Dkyx.dg=", "-Dkyx.dg.trc.buffers="})


def garbled(names):
    tail = random.choice([[], [random.choice(NUMBERS)], random.choices(FRAGMENTS, k=random.randint(1, 4))])
    return random.choice(names) + "".join(tail)


def start_with(directory, names, number):
    options, env = [garbled(names) for _ in range(random.randint(1, 3))], {}
    way = random.choice(["command line", "command line", "file", "environment", "service"])
    if way == "file":
        path = directory / f"options{number}"
        path.write_text("".join(option + random.choice(["\n", "\r\n", "\\\n", " ", "\n#", "\0"]) for option in options))
        options = [f"-Xoptionsfile={path}"]
    elif way == "environment":
        options, env = [], {"KYX_JAVA_OPTIONS": " ".join(options)}
    elif way == "service":
        options = ["-Xservice=" + " ".join(options)]
    result = harness.run([harness.JAVA, *options, "-version"], cwd=directory, env=env)
    exited = result.status is not None and result.status >= 0
    return None if exited or NO_CLASS_LIBRARY in result.err else str(result)


def cases(fuzz):
    names = known_options()
    for count in fuzz.rounds():
        yield functools.partial(start_with, fuzz.dir, names, count)
