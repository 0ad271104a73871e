"""Workers given forged segments of a real master: cut short, moved to another token's address, or with storage's
words of the header changed, which lay the segment out. A worker must refuse each with its message, and never fault."""

import functools
import random
import re
import struct
import subprocess
import threading
from pathlib import Path

import harness

SEGMENTS = Path("/dev/shm")
HEADER_SIZE = 35840
STORAGE_WORDS = range(24, 24 + 40 * 4, 4)  # in the header: storage's words, the segment's layout and the sub-pools
SERVE = """
public class Serve {
    public static void main(String[] arguments) throws Exception {
        System.out.println("ready");
        while (System.in.read() >= 0) {}
    }
}"""
WORKER = "public class Worker { public static void main(String[] arguments) { System.out.println(\"joined\"); } }"


def start_master(directory):
    """A master that serves until its input ends, and its token."""
    command = [harness.JAVA, "-Xjvmset", "-cp", directory, "Serve"]
    master = subprocess.Popen(command, env=harness.environment(), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True)
    found = re.search(r"-Xjvmset:worker=([0-9A-F]{8})", master.stderr.readline())
    if not found or master.stdout.readline() != "ready\n":
        master.kill()
        raise RuntimeError("the master did not start")
    return master, found[1]


def forged(real, address):
    """A forgery, and the address of the token that it goes under."""
    content = bytearray(real)
    way = random.choice(["cut", "word", "words", "moved"])
    if way == "cut":
        content = content[:random.choice([random.randrange(8, len(real)), random.randrange(8, HEADER_SIZE + 8192)])]
    elif way in ("word", "words"):
        for _ in range(1 if way == "word" else random.randint(2, 8)):
            value = random.choice([0, 1, 0xFFFFFFFF, address, address + len(real), random.randrange(1 << 32)])
            struct.pack_into("<I", content, random.choice(STORAGE_WORDS), value)
    elif way == "moved":
        address = random.choice([0x30000000, 0x40000000, address + 0x1000000])
    return bytes(content), address


def join_forgery(directory, real, address, serials, lock):
    content, at = forged(real, address)
    with lock:
        serial = next(serials)
    token = f"{at | serial:08X}"
    path = SEGMENTS / f"kyx-jvm-segment-{token.lower()}"
    try:
        with open(path, "wb") as file:
            file.write(content.rstrip(b"\0"))
            file.truncate(len(content))
        result = harness.run([harness.JAVA, f"-Xjvmset:worker={token}", "-cp", directory, "Worker"], cwd=directory)
    finally:
        path.unlink(missing_ok=True)
    # A forgery that leaves the segment as good as the master's may be joined; any other must be refused.
    refused = result.status == 1 and ("JVMST048" in result.err or "JVMST049" in result.err)
    return None if refused or (result.status == 0 and result.out == "joined\n") else str(result)


def cases(fuzz):
    if harness.WINDOWS:
        return
    directory = fuzz.dir / "forged_segments"
    directory.mkdir(exist_ok=True)
    for name, source in ("Serve", SERVE), ("Worker", WORKER):
        (directory / f"{name}.java").write_text(source)
    harness.compile_files([directory / "Serve.java", directory / "Worker.java"], directory)
    master, token = start_master(directory)
    try:
        real = (SEGMENTS / f"kyx-jvm-segment-{token.lower()}").read_bytes()
        address = int(token, 16) & ~0xFFF
        serials, lock = iter(range(0xFFF, 0, -1)), threading.Lock()
        for _ in zip(fuzz.rounds(), range(0xFF0)):
            yield functools.partial(join_forgery, directory, real, address, serials, lock)
    finally:
        master.communicate(input="", timeout=harness.TIME_LIMIT)
