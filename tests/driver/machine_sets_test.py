"""A master machine and its workers, each in its own process, sharing one segment: what they share, what each keeps
to itself, what is refused, and that nothing of a set is left in the system once its processes have ended."""

import os
import re
import struct
import subprocess
import time
import unittest
from pathlib import Path

import harness

MEMBER = """
import java.io.BufferedReader;
import java.io.InputStreamReader;

// System is a shared class, whose statics, and so the properties, each machine has for itself. Member is loaded by
// each machine's own class path loader.
public class Member {
    static String role;
    // Array classes of a shared class that the master makes, and that a worker then uses and builds on.
    static Object arrays;

    public static void main(String[] arguments) throws Exception {
        String own = arguments[0];
        if (role != null || System.getProperty("member.role") != null) throw new Error("another machine's statics");
        role = own;
        System.setProperty("member.role", own);
        if (own.equals("master")) serve();
        else if (own.equals("spinner")) spin();
        else work(own);
    }

    // Interns on each line of its input until the input ends.
    static void serve() throws Exception {
        BufferedReader commands = new BufferedReader(new InputStreamReader(System.in));
        arrays = new java.util.Vector[1][1];
        System.out.println("ready");
        for (int round = 0; commands.readLine() != null; round++) {
            for (int i = 0; i < 1000; i++) ("master " + round + " " + i).intern();
            System.out.println("interned");
        }
    }

    static void spin() {
        System.out.println("spinning");
        for (int i = 0; ; i++) ("spinner " + i).intern();
    }

    static void work(String own) {
        int checks = 0;
        for (int i = 0; i < 1000; i++) {
            for (int j = 0; j < 10; j++) {
                String mine = own + " " + i + " " + j;
                String common = "common " + i + " " + j;
                check(new String(mine).intern() == mine.intern() && mine.intern().equals(mine));
                check(new String(common).intern() == common.intern());
                checks += 2;
            }
        }
        check(own.equals(role) && own.equals(System.getProperty("member.role")));
        arrays = new java.util.Vector[1][1];
        if (!arrays.getClass().getName().equals("[[Ljava.util.Vector;")
            || java.util.Vector[][][].class.getComponentType() != arrays.getClass()) {
            throw new Error("the master's array classes are not this machine's");
        }
        System.out.println(own + " made " + checks + " checks");
    }

    static void check(boolean holds) {
        if (!holds) throw new Error("an interned string is not unique");
    }
}"""

SEGMENTS = Path("/dev/shm")


def forged_token(serial, address=0x30000000):
    """A token of the address, by default one that no master here maps, with one of this run's own serials, so that
    runs of the tests at the same time never write each other's forgeries."""
    return f"{address | (os.getpid() % 0x332) * 5 + serial:08X}"
VERSION_OFFSET = 35782  # the copy of the creator's version that workers compare
HEADER_SIZE = 35840
STGLOBAL = 24  # storage's words in the segment


def write_sparsely(path, content):
    """Writes a segment as the system keeps one: only the pages that hold something take memory."""
    with open(path, "wb") as file:
        file.write(content.rstrip(b"\0"))
        file.truncate(len(content))


def names_of_set(token, master_pid):
    """The system's names of a set: its segment and the mutexes of its global locks."""
    prefix = f"KYX_JVM_GLOBAL_MONITOR_{master_pid:010d}_"
    return [path for path in SEGMENTS.iterdir()
            if path.name == f"kyx-jvm-segment-{token.lower()}" or path.name.startswith(prefix)]


class Master:
    """A master that serves until its input ends."""

    def __init__(self, test, *options):
        command = [harness.JAVA, "-Xjvmset", *options, "-cp", ".", "Member", "master"]
        self.process = subprocess.Popen(harness.windows_program(command),
                                        cwd=test.dir, env=harness.environment(), stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.ended = None
        test.addCleanup(self.end)
        announcement = self.process.stderr.readline()
        found = re.search(r"-Xjvmset:worker=([0-9A-F]{8})", announcement)
        test.assertTrue(found, f"no token in {announcement!r}")
        self.token = found[1]
        test.assertEqual(self.process.stdout.readline(), "ready\n")

    def intern(self):
        self.process.stdin.write("intern\n")
        self.process.stdin.flush()

    def next_line(self):
        return self.process.stdout.readline()

    def end(self, timeout=harness.TIME_LIMIT):
        """Ends the input and answers how the master ended, once and for all."""
        if self.ended is None:
            try:
                out, err = self.process.communicate(input="", timeout=timeout)
                status = self.process.returncode
            except subprocess.TimeoutExpired:
                self.process.kill()
                out, err = self.process.communicate()
                status = None
            self.ended = harness.Result("master", status, out, err)
        return self.ended


class MachineSetTest(harness.VmTest):
    def setUp(self):
        super().setUp()
        self.compile(MEMBER)

    def worker(self, token, *arguments, **settings):
        return self.java(f"-Xjvmset:worker={token}", *arguments, **settings)

    def start_worker(self, token, *arguments):
        command = [harness.JAVA, f"-Xjvmset:worker={token}", *arguments]
        return subprocess.Popen(harness.windows_program(command), cwd=self.dir,
                                env=harness.environment(), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def assert_vanishes(self, token, master_pid):
        if harness.WINDOWS:
            return  # Windows keeps a set's segment and mutexes among its named objects, which no file shows
        for _ in range(200):
            left = names_of_set(token, master_pid)
            if not left:
                return
            time.sleep(0.05)
        self.fail(f"left in the system: {left}")

    def test_workers_share_the_masters_classes_keep_their_own_statics_and_leave_nothing_behind(self):
        master = Master(self)
        workers = [self.start_worker(master.token, "-verbose:class", "-cp", ".", "Member", name)
                   for name in ("first", "second")]
        for name, worker in zip(("first", "second"), workers):
            out, err = worker.communicate(timeout=harness.TIME_LIMIT)
            self.assertEqual(worker.returncode, 0, err[-3000:])
            self.assertIn(f"{name} made 20000 checks\n", out)
            self.assertIn("[Reloading shared class java/lang/Object]\n", err)
        master.intern()
        self.assertEqual(master.next_line(), "interned\n")
        self.check(master.end(), out="")
        self.assert_vanishes(master.token, master.process.pid)

    def test_a_worker_killed_while_it_holds_a_global_lock_makes_the_others_fail_and_not_wait(self):
        master = Master(self)
        # The spinner aborts just after it has taken a global lock for the five thousandth time: the intern table's or
        # the system heap's, or one taken inside the system heap's. The master's interning needs both.
        spinner = self.start_worker(master.token, "-Dkyx.dg.trc.trigger=tpid(804f,abort,5000)", "-cp", ".",
                                    "Member", "spinner")
        self.assertEqual(spinner.stdout.readline(), "spinning\n")
        spinner.communicate(timeout=harness.TIME_LIMIT)
        self.assertEqual(spinner.returncode, harness.ABORTED)
        # The first to find the lock's holder dead is a worker: the master must not trust the lock after it either.
        late = self.worker(master.token, "-cp", ".", "Member", "late")
        self.assertIn("JVMLK025: Failed to obtain global monitor", late.err, str(late))
        master.intern()
        ended = master.end(timeout=30)
        self.assertIsNotNone(ended.status, "the master waits for the lock of a dead worker")
        self.assertIn("JVMLK025: Failed to obtain global monitor", ended.err, str(ended))
        self.assert_vanishes(master.token, master.process.pid)

    def test_bad_requests_are_refused_with_their_messages(self):
        master = Master(self)
        token = master.token
        for options, message in [
            (["-Xjvmset:worker=zz"], "JVMST048: Could not establish access to shared storage in openSharedMemory\n"),
            (["-Xjvmset:worker=7FFF0FFF"], "JVMST048"),
            (["-Xjvmset:bad"], "Unrecognized option: -Xjvmset:bad\n"),
            (["-Xjvmset", "-Xdebug"], "JVMCI037: Cannot use debugger (-Xdebug) with shared classes (-Xjvmset)\n"),
            ([f"-Xjvmset:worker={token}", "-Xdebug"], "JVMCI037"),
            ([f"-Xjvmset:worker={token}", "-Xbootclasspath/a:x"], "JVMCI035: Cannot override bootclasspath in Worker"),
            ([f"-Xjvmset:worker={token}", "-esa"], "JVMCI068: Cannot set system assertion status in Worker JVM\n"),
            ([f"-Xjvmset:worker={token}", "-Xresettable"], "JVMXM002: Cannot set resettable mode in a Worker JVM\n"),
            ([f"-Xjvmset:worker={token}", "-Xinitsh1m"], "Cannot specify ST JVM option -Xinitsh for a worker JVM\n"),
            ([f"-Xjvmset:worker={token}", "-Xgcpolicy:optavgpause"], "Cannot specify ST JVM option -Xgcpolicy"),
            (["-Xjvmset", "-Xinitsh131071"], "The specified initial System Heap size is too small. (131072 bytes"),
            (["-Xjvmset", "-Xinitsh8388609"], "The specified initial System Heap size is too large. It must not exceed"),
        ]:
            with self.subTest(options=options):
                self.check(self.java(*options, "-cp", ".", "Member", "refused"), status=1, err_has=message)
        # A library loaded first puts the machine's code elsewhere than in its master.
        if not harness.WINDOWS:
            moved = {"LD_PRELOAD": str(harness.HOME / "bin" / "libtrx.so")}
            self.check(self.worker(token, "-cp", ".", "Member", "refused", env=moved), status=1, err_has="JVMST048")
        result = self.java("-Xjvmset", "-Xinitsh8388608", "-Dkyx.dg.trc.print=lkGlobalLockObtain", "-cp", ".", "Member",
                           "master")
        self.check(result, out="ready\n", err_has="-Xjvmset:worker=")
        # A master takes its locks across the processes, and their trace names each one.
        self.assertRegex(result.err, r'> lkGlobalLockObtain 0x[0-9a-f]+ "[^"]+ lock"\n')
        self.check(master.end(), out="")

    @unittest.skipIf(harness.WINDOWS, "the fixtures are segments written where Linux keeps them")
    def test_a_worker_of_another_build_or_of_something_else_is_refused(self):
        shown = self.java("-version")
        version = shown.out + shown.err
        ours = re.search(r"Heirloom VM 1\.4\.2 \((Linux|Windows) x86, interpreted\) [0-9a-f]{8}", version)
        self.assertTrue(ours, version)
        other = ours[0][:-8] + "00000000"
        # Fixtures at an address where a worker has nothing of its own early in its start-up.
        cases = [
            (forged_token(1), self.segment_of(other), "JVMST049: Worker and Master JVM versions differ\n"
             f"JVMST049: Worker JVM version is {ours[0]} build type is INT\n"
             f"JVMST049: Master JVM version is {other} build type is INT\n"),
            (forged_token(2), b"not a segment".ljust(HEADER_SIZE, b"\0"), "JVMST048"),
        ]
        for token, content, message in cases:
            with self.subTest(token=token):
                path = SEGMENTS / f"kyx-jvm-segment-{token.lower()}"
                path.write_bytes(content)
                self.addCleanup(path.unlink, missing_ok=True)
                self.check(self.worker(token, "-cp", ".", "Member", "refused"), status=1, err_has=message)

    # A real master's segment, forged: a worker checks the segment's size and its layout words against where its token
    # mapped it before it reads anything else.
    @unittest.skipIf(harness.WINDOWS, "the forgeries are segments written where Linux keeps them")
    def test_a_forged_segment_is_refused_before_it_is_read(self):
        master = Master(self)
        real = (SEGMENTS / f"kyx-jvm-segment-{master.token.lower()}").read_bytes()
        address = int(master.token, 16) & ~0xFFF
        # Under tokens of the master's own address and of another.
        same = (token for token in (forged_token(serial, address) for serial in range(1, 5)) if token != master.token)
        other = forged_token(1)
        outside = bytearray(real)
        struct.pack_into("<I", outside, STGLOBAL + 4 * 27, 0x10000000)  # the default sub-pool's header
        for name, token, content in [
            ("cut to a page", next(same), real[:4096]),
            ("the header alone", next(same), real[:HEADER_SIZE]),
            ("a sub-pool outside it", next(same), bytes(outside)),
            ("under another address", other, real),
        ]:
            with self.subTest(name):
                path = SEGMENTS / f"kyx-jvm-segment-{token.lower()}"
                write_sparsely(path, content)
                self.addCleanup(path.unlink, missing_ok=True)
                self.check(self.worker(token, "-cp", ".", "Member", "refused"), status=1,
                           err_has="JVMST048: Could not establish access to shared storage in openSharedMemory\n")
        self.check(master.end(), out="")

    @staticmethod
    def segment_of(version):
        segment = bytearray(HEADER_SIZE + 4096)
        segment[0:8] = b"STSHRMEM"
        struct.pack_into("54s4s", segment, VERSION_OFFSET, version.encode(), b"INT")
        return bytes(segment)


if __name__ == "__main__":
    harness.main()
