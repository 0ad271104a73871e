"""Compiles and runs Java programs with the home that was built, for the tests, the stress runs and the benchmarks."""

import os
import re
import resource
import shlex
import signal
import subprocess
import sys
import tempfile
import unittest
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("HEIRLOOM_BUILD", ROOT / "build"))
HOME = BUILD / "home"
# The Windows form's programs are run by Wine, which the build names as its emulator.
WINDOWS = (HOME / "bin" / "java.exe").exists()
PROGRAM_SUFFIX = ".exe" if WINDOWS else ""
JAVA = HOME / "bin" / f"java{PROGRAM_SUFFIX}"
JAVAC = HOME / "bin" / f"javac{PROGRAM_SUFFIX}"
# What separates the elements of a search path, as the machine's path.separator has it.
PATH_SEPARATOR = ";" if WINDOWS else ":"
FILE_SEPARATOR = "\\" if WINDOWS else "/"
# The machine writes text in the platform's encoding: UTF-8 on Linux, and on Windows the ANSI code page, which is
# windows-1252 in the English locale that Wine takes from an unset or English Unix locale. What that cannot hold is
# written as '?'.
ENCODING = "cp1252" if WINDOWS else "utf-8"
HOST_PROGRAMS = BUILD / "tests" / "bin"
NATIVE_LIBRARIES = BUILD / "tests" / "lib"
WINE_PREFIX = BUILD / "wine"

# The command prefix for a 32-bit program; empty where the kernel runs them itself. What the build made needs none,
# but for the Windows form's.
EMULATOR = (BUILD / "emulator").read_text().split()
EMULATOR_REMARK = re.compile(r"^qemu: uncaught target signal .*\n", re.MULTILINE)

# The debug presets build without optimisation, so their frames are larger and their stacks hold fewer of them.
OPTIMISED = "CMAKE_BUILD_TYPE:STRING=RelWithDebInfo" in (BUILD / "CMakeCache.txt").read_text()

TIME_LIMIT = 180 if EMULATOR or not OPTIMISED else 60  # unoptimised code runs several times slower
SKIPPED = 77  # the exit status that CTest reports as a skipped test
# How a process ends that called abort(), and one that a fault ended: on Linux by their signals, on Windows with the C
# runtime's status 3 and with the exception's code, of which Wine reports the low byte.
ABORTED = 3 if WINDOWS else -6
FAULTED = 0xC0000005 & 0xFF if WINDOWS else -11

# Many tests end the machine abnormally on purpose.
resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def fails_on_windows(fault):
    """Marks a test that shows a fault of the Windows form, named by `fault`, that is not mended yet. The README lists
    them. Should the test pass there, it fails, so that the mark goes with the fault."""
    return unittest.expectedFailure if WINDOWS else lambda test: test


@dataclass
class Result:
    """How a process ended. `status` is negative for a signal, and None when the time ran out."""

    command: str
    status: int | None
    out: str
    err: str

    def ended_cleanly(self):
        """With an exit status or with the machine's own panic, but by no fault and in time."""
        return self.status is not None and (self.status >= 0 or (self.status == ABORTED and "*** panic" in self.err))

    def __str__(self):
        ending = "ran out of time" if self.status is None else f"status {self.status}"
        return f"$ {self.command}\n{ending}\n--- output\n{self.out[-4000:]}--- errors\n{self.err[-4000:]}"


def search_path(*elements):
    """The elements joined as the platform joins those of a class path."""
    return PATH_SEPARATOR.join(str(element) for element in elements)


def library_file(name):
    """The file name of the library that the machine and System.loadLibrary know as `name`."""
    return f"{name}.dll" if WINDOWS else f"lib{name}.so"


def exported_names(library):
    """The names that a library exports. On Windows a stdcall function's _Name@N and Name@N both count as Name."""
    if not WINDOWS:
        listing = subprocess.run(["nm", "--dynamic", "--defined-only", library], capture_output=True, text=True,
                                 check=True).stdout
        return {line.split()[-1] for line in listing.splitlines()}
    table = windows_headers(library).partition("[Ordinal/Name Pointer] Table\n")[2].partition("\n\n")[0]
    return {re.sub(r"^_?(\w+)@\d+$", r"\1", line.split()[-1]) for line in table.splitlines()}


def windows_headers(library):
    """The headers of a Windows library, as the cross-compiler's objdump prints them."""
    return subprocess.run(["i686-w64-mingw32-objdump", "-h", "-p", library], capture_output=True, text=True,
                          check=True).stdout


def native_path(path):
    """A path as the machine names it: under Wine, the Unix root is drive Z:."""
    if not WINDOWS:
        return str(path)
    return ("Z:" if Path(path).is_absolute() else "") + str(path).replace("/", "\\")


def as_converted(text):
    """A text as Windows converts it to its ANSI code page, for a program's arguments or a console without a code page of
    its own: each UTF-16 unit that the code page lacks becomes '?'."""
    if not WINDOWS:
        return text
    return "".join("??" if ord(each) > 0xFFFF else as_written(each) for each in text)


def as_read(text):
    """A text written in UTF-8 as a reader reads it that takes the platform's encoding."""
    return text.encode().decode(ENCODING, errors="replace")


def as_written(text):
    """A text as it reads once the machine has written it in the platform's encoding."""
    return text.encode(ENCODING, "replace").decode(ENCODING) if WINDOWS else text


def environment(extra=None):
    """The caller's environment, without the settings that would change what the machine does."""
    inherited = {name: value for name, value in os.environ.items() if not name.startswith(("KYX_", "CLASSPATH"))}
    # A program that embeds the machine finds its DLL on the search path, where Linux's has its run path.
    search_path = f"{NATIVE_LIBRARIES};{HOME / 'bin' / 'heirloom'}"
    # Wine keeps its Windows system beside the build, made by scripts/test before the tests start.
    libraries = {"WINEPATH": search_path, "WINEDEBUG": "-all", "WINEPREFIX": str(WINE_PREFIX)} if WINDOWS else {}
    return {**inherited, "LD_LIBRARY_PATH": str(NATIVE_LIBRARIES), **libraries, **(extra or {})}


def windows_program(command):
    """A program of the Windows form, named by its whole path with or without its suffix, goes to Wine."""
    if not WINDOWS:
        return command
    for at, word in enumerate(command):
        path = Path(word)
        if path.is_absolute() and (path.suffix == ".exe" or path.with_suffix(".exe").is_file()):
            return [*command[:at], *EMULATOR, str(path.with_suffix(".exe")), *command[at + 1:]]
    return command


def run(command, cwd=None, env=None, stdin="", timeout=TIME_LIMIT):
    command = [str(word) for word in command]
    if WINDOWS:
        command = windows_program(command)
    shown = shlex.join([f"{name}={value}" for name, value in (env or {}).items()] + command)
    for attempt in range(2):
        try:
            ended = subprocess.run(command, cwd=cwd, env=environment(env), timeout=timeout, capture_output=True,
                                   input=stdin.encode(ENCODING) if isinstance(stdin, str) else stdin)
            status = ended.returncode
        except subprocess.TimeoutExpired as expired:
            ended, status = expired, None
        # No Windows program ends by a signal. Wine's server kills a process whose threads have not all ended a second
        # after the process ended itself, as on a loaded machine they may not: the program had done everything, but its
        # own status is lost. It runs once more, and the test's errors say so. Any other signal is the test's failure.
        if attempt or not (WINDOWS and status == -signal.SIGKILL):
            break
        print(f"Wine's server killed the process as it ended; running it again: {shown}", file=sys.stderr)
    out, err = ((stream or b"").decode(ENCODING, errors="replace") for stream in (ended.stdout, ended.stderr))
    if WINDOWS:
        out, err = out.replace("\r\n", "\n"), err.replace("\r\n", "\n")
    return Result(shown, status, out, EMULATOR_REMARK.sub("", err))


# Runs a command and writes the most memory that it held at once. The peak that a process reports counts the memory of
# whatever it was started from, so it is started from this small program rather than from a test.
_MEASURER = """import os, sys
pid = os.fork()
if pid == 0:
    os.execvp(sys.argv[2], sys.argv[2:])
_, status, usage = os.wait4(pid, 0)
open(sys.argv[1], "w").write(str(usage.ru_maxrss * 1024))
sys.exit(os.waitstatus_to_exitcode(status) % 256)
"""


def run_measuring_memory(command, cwd=None, timeout=TIME_LIMIT):
    """Runs as `run` does, and also answers the most memory in bytes that the process held at once."""
    with tempfile.NamedTemporaryFile("r") as peak:
        result = run([sys.executable, "-c", _MEASURER, peak.name, *command], cwd=cwd, timeout=timeout)
        return result, int(peak.read() or 0)


def compile_files(files, into, *options):
    Path(into).mkdir(parents=True, exist_ok=True)
    result = run([JAVAC, "-d", into, *options, *files])
    if result.status != 0:
        raise AssertionError(f"the compiler failed:\n{result}")


class VmTest(unittest.TestCase):
    """A test with a scratch directory of its own, which is also the current directory of what it runs."""

    def setUp(self):
        scratch = tempfile.TemporaryDirectory(prefix="heirloom-")
        self.addCleanup(scratch.cleanup)
        self.dir = Path(scratch.name).resolve()

    def write(self, name, content):
        path = self.dir / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(content if isinstance(content, bytes) else content.encode())
        return path

    def compile(self, *sources, into=".", class_path=None):
        """Compiles files (given as paths) and source texts together. By default they see the classes in `into`."""
        files = [source if isinstance(source, Path) else self._write_source(source) for source in sources]
        compile_files(files, self.dir / into, "-cp", self.dir / (class_path or into))

    def _write_source(self, text):
        package = re.search(r"^\s*package\s+([\w.]+)", text, re.MULTILINE)
        declaration = r"\b(?:class|interface)\s+([\w$]+)"
        name = re.search(r"\bpublic\s+(?:(?:final|abstract)\s+)*" + declaration, text) or re.search(declaration, text)
        return self.write(Path("sources", package[1] if package else "", name[1] + ".java"), text)

    def java(self, *arguments, **settings):
        return run([JAVA, *arguments], cwd=self.dir, **settings)

    def host(self, name, *arguments, **settings):
        """Runs the program built from tests/jni/NAME_host.cpp."""
        return run([HOST_PROGRAMS / f"{name}_host", *arguments], cwd=self.dir, **settings)

    def check(self, result, out=None, err=None, status=0, out_has=(), err_has=()):
        """`out` and `err` are whole texts; `out_has` and `err_has` are a text or several that must occur."""
        self.assertEqual(result.status, status, f"\n{result}")
        for actual, whole, pieces in (result.out, out, out_has), (result.err, err, err_has):
            if whole is not None:
                self.assertEqual(actual, as_written(whole), f"\n{result}")
            for piece in [pieces] if isinstance(pieces, str) else pieces:
                self.assertTrue(as_written(piece) in actual, f"missing {piece!r}\n{result}")


def main():
    """Ends every driver test. A file whose tests were all skipped is reported as skipped."""
    outcome = unittest.main(exit=False).result
    if not outcome.wasSuccessful():
        sys.exit(1)
    sys.exit(SKIPPED if len(outcome.skipped) >= outcome.testsRun else 0)
