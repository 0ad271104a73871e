"""From the command to the end of Hello, against Python doing nothing, and against the length of the class path."""

import re
import subprocess
from pathlib import Path

import harness
import peers

MAPPING = re.compile(r"^([0-9a-f]+)-.*?^Rss: +(\d+) kB", re.MULTILINE | re.DOTALL)


def resident_megabytes(command):
    """Counts the 32-bit address space only, which leaves out an emulator's own memory."""
    with subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=harness.environment()) as child:
        child.stdout.readline()
        mappings = MAPPING.findall(Path(f"/proc/{child.pid}/smaps").read_text())
    return sum(int(kilobytes) for start, kilobytes in mappings if int(start, 16) < 1 << 32) / 1024


def with_class_path(length):
    """Hello behind `length` elements that do not exist; short names keep the option within one argument's limit."""
    return [harness.JAVA, "-cp", ":".join([f"m{n}" for n in range(length)] + ["."]), "Hello"]


def measure(bench):
    bench.compile(harness.ROOT / "examples" / "Hello.java", "startup/HelloAndWait.java")
    ours, python = bench.times(bench.java("Hello"), [*peers.command("python3"), "-c", "pass"], rounds=30)
    bench.report("Hello: time over that of python3 -c pass", ours / python, at_most=2)
    bench.report("Hello: resident megabytes", resident_megabytes(bench.java("HelloAndWait")), at_most=20)
    bare, short, long = bench.times(with_class_path(0), with_class_path(1000), with_class_path(16000), rounds=10,
                                     cpu=True)
    per_element = ((long - bare) / 16000) / ((short - bare) / 1000)
    bench.report("Class path: start-up per element at 16,000 elements over that at 1,000", per_element, at_most=1.2)
