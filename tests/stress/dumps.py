"""Text dumps taken one after another from a busy program: each is whole, none hangs the program, and the program's
own output is as it would be without them.

HEIRLOOM_DUMP_ROUNDS changes the number of dumps.
"""

import os
import re
import signal
import subprocess
import threading
import time

import harness
from long_run import TESTS

ROUNDS = int(os.environ.get("HEIRLOOM_DUMP_ROUNDS", 200))


def complete_dumps(directory):
    return sum("END OF DUMP" in path.read_text(errors="replace") for path in directory.glob("javacore.*.txt"))


def problems_in(out, dumps):
    lines = out.splitlines()
    if lines[-1:] != ["done"] or dumps != ROUNDS:
        return f"{dumps} of {ROUNDS} dumps, and the last line {lines[-1:]}"
    seen = {}
    for line in lines[:-1]:
        match = re.fullmatch(r"t(\d) (\d+)", line)
        if not match or int(match[2]) != seen.get(match[1], -1) + 1:
            return f"the line {line!r} is broken or out of order"
        seen[match[1]] = int(match[2])
    return None


def dumped_while_busy(stress):
    directory = stress.dir / f"dumps{time.monotonic_ns()}"
    directory.mkdir()
    classes = stress.classes("stress/DumpedWhileBusy.java")

    def case():
        command = [harness.JAVA, "-cp", classes, "DumpedWhileBusy"]
        with subprocess.Popen(command, cwd=directory, env=harness.environment(), stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True) as process:
            output = []
            reader = threading.Thread(target=lambda: output.append(process.stdout.read()))
            reader.start()
            process.stderr.readline()
            for round in range(ROUNDS):
                process.send_signal(signal.SIGQUIT)
                deadline = time.monotonic() + 60
                while complete_dumps(directory) <= round and time.monotonic() < deadline:
                    time.sleep(0.05)
                if complete_dumps(directory) <= round:
                    process.kill()
                    return f"dump {round + 1} did not end within a minute in {directory}"
            process.stdin.close()
            status = process.wait(600)
            reader.join()
        problem = problems_in(output[0], complete_dumps(directory))
        return f"status {status} in {directory}" if status != 0 else problem

    return case


def cases(stress):
    yield dumped_while_busy(stress)
