"""Text dumps and heap dumps: on a signal, at an out-of-memory and at a crash, and what their files hold."""

import re
import signal
import subprocess
import time
import unittest
from concurrent.futures import ThreadPoolExecutor

import harness
import heap_dump

WAITER = """
public class Waiter {
    public static void main(String[] args) throws Exception {
        Thread helper = new Thread("Helper") {
            public void run() { synchronized (this) { try { wait(); } catch (InterruptedException e) {} } }
        };
        helper.setDaemon(true);
        helper.start();
        System.out.println("ready");
        System.in.read();
        System.out.println("went on");
    }
}
"""

DEADLOCK = """
public class Deadlock extends Thread {
    static final Object first = new Object(), second = new Object();
    final Object mine, theirs;

    Deadlock(String name, Object mine, Object theirs) {
        super(name);
        this.mine = mine;
        this.theirs = theirs;
        setDaemon(true);
    }

    public void run() {
        synchronized (mine) {
            try { Thread.sleep(200); } catch (InterruptedException e) {}
            synchronized (theirs) { System.out.println("never"); }
        }
    }

    public static void main(String[] args) throws Exception {
        new Deadlock("Left", first, second).start();
        new Deadlock("Right", second, first).start();
        Thread.sleep(100);
        new Deadlock("Bystander", first, first).start();
        Thread.sleep(600);
        System.out.println("ready");
        System.in.read();
        System.out.println("went on");
    }
}
"""

EXHAUST = """
public class Exhaust {
    Exhaust next;
    int[] payload = new int[64];

    public static void main(String[] args) {
        Exhaust head = null;
        try {
            for (;;) {
                Exhaust link = new Exhaust();
                link.next = head;
                head = link;
            }
        } catch (OutOfMemoryError e) {
            head = null;
            System.out.println("caught");
        }
    }
}
"""

# Threads that each fill the heap until it fails them, and then let go of what they kept.
STORM = """
import java.util.Vector;

public class Storm extends Thread {
    static int failed;

    public void run() {
        Vector kept = new Vector();
        try {
            for (;;) kept.addElement(new byte[16 * 1024]);
        } catch (OutOfMemoryError e) {
            kept = null;
            synchronized (Storm.class) { failed++; }
        }
    }

    public static void main(String[] args) throws Exception {
        Thread[] threads = new Thread[Integer.parseInt(args[0])];
        for (int i = 0; i < threads.length; i++) (threads[i] = new Storm()).start();
        for (int i = 0; i < threads.length; i++) threads[i].join();
        System.out.println(failed + " threads failed");
    }
}
"""

# With a second argument "unstoppable", a thread that cannot be stopped runs while the main thread crashes; with
# "probe", the program only probes memory where a fault is caught by the code that faults.
CRASH = """
public class Crash {
    static native void writeThroughNull();
    static native void abort();
    static native void runUnstoppably();
    static native boolean probeUnreadable();
    static native void quitAfterTheEnd(String errorFile);
    static native void holdTheHeapLock();

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        if (args.length > 2 && args[1].equals("quit")) {
            quitAfterTheEnd(args[2]);
            System.out.println("ending");
            return;
        }
        if (args.length > 1 && args[1].equals("probe")) {
            System.out.println("unreadable " + probeUnreadable());
            return;
        }
        if (args.length > 1 && args[1].equals("collecting")) {
            for (int i = 0; i < 4; i++) {
                Thread collector = new Thread() {
                    public void run() { for (;;) System.gc(); }
                };
                collector.setDaemon(true);
                collector.start();
            }
            Thread.sleep(100);
        } else if (args.length > 1 && args[1].equals("heap-locked")) {
            holdTheHeapLock();
        } else if (args.length > 1) {
            Thread unstoppable = new Thread("Unstoppable") {
                public void run() { runUnstoppably(); }
            };
            unstoppable.setDaemon(true);
            unstoppable.start();
            Thread.sleep(200);
        }
        System.out.println("crashing");
        if (args.length > 2 && args[2].equals("abort")) abort();
        writeThroughNull();
    }
}
"""

SECTIONS = ["TITLE", "VHAL", "CI", "DC", "DG", "ST", "XE", "LK", "XM", "CL"]
TAGGED_LINE = re.compile(r"^(NULL|[0-9][0-9A-Z]*) *(.*)$")


class DumpTest(harness.VmTest):
    def dumps(self, pattern):
        return sorted(self.dir.glob(pattern))

    def signalled(self, program, *options, env=None, cwd=None):
        """Sends SIGQUIT to a program once it is ready, lets it go on once the dump is written, and answers its
        result."""
        if harness.WINDOWS:
            self.skipTest("Windows asks for a dump by Ctrl+Break, which Wine sends no program without a console")
        with subprocess.Popen([harness.JAVA, *options, program], cwd=cwd or self.dir, env=harness.environment(env),
                              text=True, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE) as process:
            self.addCleanup(process.kill)
            self.assertEqual(process.stdout.readline(), "ready\n")
            process.send_signal(signal.SIGQUIT)
            deadline = time.monotonic() + harness.TIME_LIMIT / 2
            while not self.finished_dump() and time.monotonic() < deadline:
                time.sleep(0.1)
            time.sleep(0.5)
            out, err = process.communicate("\n", timeout=harness.TIME_LIMIT)
            return harness.Result(program, process.returncode, "ready\n" + out, err)

    def finished_dump(self):
        return any("END OF DUMP" in path.read_text(errors="replace") for path in self.dumps("javacore.*.txt"))

    def sections(self, text):
        """The file's lines as (tag, text), checked for the tag column, and its sections by name."""
        lines = text.split("\n")
        self.assertEqual(lines[-1], "", "the file ends with a line feed")
        parsed, sections, current = [], {}, None
        for line in lines[:-1]:
            self.assertTrue(line.strip(), "no empty lines")
            self.assertTrue(len(line) >= 15 and (line[14] == " " or len(line[:15].rstrip()) == 15), line)
            tag, rest = line[:15].rstrip(), line[15:]
            self.assertRegex(tag, r"^(NULL|[0-9][0-9A-Z]*)$")
            parsed.append((tag, rest))
            if tag == "0SECTION":
                current = rest.removesuffix(" subcomponent dump routine")
                sections[current] = []
            elif current:
                sections[current].append((tag, rest))
        return parsed, sections


class TextDumps(DumpTest):
    def test_sigquit_writes_every_section_and_the_program_goes_on(self):
        self.compile(WAITER)
        writers = ["ciDumpRoutine", "xmDumpThreadDetails", "xmDumpThreads", "xmDumpGuardedThread", "xmDumpThread",
                   "xmDumpThreadLine"]
        result = self.signalled("Waiter", "-Dkyx.dg.trc.print=" + ",".join(writers))
        [path] = self.dumps("javacore.*.txt")
        # The section writers and the thread section's own routines trace their entries and exits.
        for writer in writers:
            points = re.findall(rf"^\S+ \d+ \w+ 0x\w+ +([<>]) {writer}\b", result.err, re.MULTILINE)
            self.assertTrue(points and points.count(">") == points.count("<"), (writer, points))
        self.check(result, out="ready\nwent on\n", err_has=[
            "JVMDG303: JVM Requesting Java core file\n", f"JVMDG304: Java core file written to {path.name}\n",
            "JVMDG215: Dump Handler has Processed Dump Signal 21.\n"])
        lines, sections = self.sections(path.read_text())
        self.assertEqual(list(sections), SECTIONS + ["Javadump End section"])
        headings = [index for index, (tag, _) in enumerate(lines) if tag == "0SECTION"]
        for index in headings:
            self.assertEqual(lines[index - 1], ("NULL", "-" * 72))
            if lines[index][1] != "Javadump End section":
                self.assertEqual(lines[index + 1], ("NULL", "=" * len(lines[index][1])))
        self.assertEqual(lines[-1], ("NULL", "---------------------- END OF DUMP -------------------------------------"))

        title = dict(sections["TITLE"])
        self.assertEqual(title["1TISIGINFO"], "signal 21 received ")
        self.assertEqual(title["1TIFILENAME"], f"Javacore filename:    {path.name}")
        self.assertRegex(title["1TIDATETIME"], r"^Date: +\d{4}/\d\d/\d\d at \d\d:\d\d:\d\d$")
        classpath = dict(sections["CL"])["1CLCLASSPATH"]
        self.assertIn(f"Z({harness.HOME / 'lib' / 'core.jar'})", classpath)
        self.assertRegex(classpath, r"^\tClasspath [DZ]\([^()]+\)(,[DZ]\([^()]+\))*$")
        threads = [text for tag, text in sections["XM"] if tag == "3XMTHREADINFO"]
        for name in "main", "Helper", "Signal dispatcher", "Finalizer", "Reference Handler":
            self.assertTrue(any(f'"{name}" (TID:0x' in text for text in threads), name)
        java_stacks = [text for tag, text in sections["XM"] if tag == "4XESTACKTRACE"]
        # The signal follows "ready" at once, so main may still be leaving its println for the read.
        self.assertRegex("\n".join(java_stacks), r"at Waiter\.main\(Waiter\.java:(9|10)\)")
        self.assertIn(("1CIRUNNINGAS", "Running as a standalone JVM"), sections["CI"])
        self.assertTrue(any(tag == "2LKFLATMON" for tag, _ in sections["LK"]))
        self.assertNotIn("2LKGLBLLOCKTBL", dict(sections["LK"]))

    def test_a_master_lists_the_classes_of_each_loader_also_when_shared_and_its_global_locks(self):
        # A master shares its boot classes, and has a mirror of each that it uses; Waiter is its own.
        self.compile(WAITER)
        self.check(self.signalled("Waiter", "-Xjvmset"), out="ready\nwent on\n", err_has="JVMDG304")
        [path] = self.dumps("javacore.*.txt")
        sections = self.sections(path.read_text())[1]
        locks = [text for tag, text in sections["LK"] if tag == "3LKGLBLLOCK"]
        self.assertEqual([int(re.search(r"entry (\d\d) semid: [1-9]", text)[1]) for text in locks], list(range(27)))
        self.assertIn("2LKSHOBJPROXYL", dict(sections["LK"]))
        self.assertRegex(dict(sections["LK"])["3LKNUMPROXIES"], r"^    Current number of proxies: \d+$")
        loaders = {}
        for tag, text in sections["CL"]:
            name = text.strip().split("(")[0]
            if tag == "2CLTEXTCLLOAD":
                classes = loaders.setdefault(name, [])
            elif tag == "3CLTEXTCLASS":
                classes.append(name)
        self.assertIn("java/lang/Object", loaders.pop("Loader *System*"))
        self.assertTrue(any("Waiter" in classes for classes in loaders.values()), loaders.keys())

    def test_two_deadlocked_threads_are_reported_once_also_when_a_third_waits_for_them(self):
        self.compile(DEADLOCK)
        result = self.signalled("Deadlock")
        self.check(result, out="ready\nwent on\n")
        [path] = self.dumps("javacore.*.txt")
        _, sections = self.sections(path.read_text())
        locks = sections["LK"]
        self.assertEqual([text for tag, text in locks if tag == "1LKDEADLOCK"], ["Deadlock detected !!!"])
        cycle = [re.search(r'"(\w+)"', text)[1] for tag, text in locks if tag == "2LKDEADLOCKTHR" and '"' in text]
        self.assertIn(cycle, [["Left", "Right", "Left"], ["Right", "Left", "Right"]])
        self.assertEqual(len([text for tag, text in locks if tag == "3LKDEADLOCKOWN"]), 2)
        listed = [text for tag, text in sections["XM"] if tag == "3XMTHREADINFO"]
        for name in "Left", "Right":
            self.assertTrue(any(f'"{name}"' in text and "state:" in text for text in listed), name)

    def test_bad_settings_are_named_and_the_dump_is_still_written(self):
        self.compile(WAITER)
        for name, value, message in [
            ("_JVM_THREAD_DUMP_BUFFER_SIZE", "50", "JVMDG309: _JVM_THREAD_DUMP_BUFFER_SIZE=50 is not a size"),
            ("_JVM_THREAD_DUMP_BUFFER_SIZE", "abc", "JVMDG309: _JVM_THREAD_DUMP_BUFFER_SIZE=abc is not a size"),
            ("_JVM_THREAD_DUMP_BUFFER_SIZE", "4000000000", "JVMDG309"),
            ("JAVA_DUMP_OPTS", "ONDUMP(JAVADUMP)," + "X" * 5000, "JVMDG296: JAVA_DUMP_OPTS is longer than 255"),
            ("JAVA_DUMP_TOOL", "t" * 5000, "JVMDG296: JAVA_DUMP_TOOL is longer than 255"),
        ]:
            with self.subTest(name=name, value=value[:20]):
                for path in self.dumps("javacore.*.txt"):
                    path.unlink()
                result = self.signalled("Waiter", env={name: value})
                self.check(result, out="ready\nwent on\n", err_has=[message, "JVMDG304"])
                self.assertTrue(self.finished_dump())

    def test_a_small_buffer_keeps_what_fits(self):
        self.compile(WAITER)
        result = self.signalled("Waiter", env={"_JVM_THREAD_DUMP_BUFFER_SIZE": "2000"})
        self.check(result, out="ready\nwent on\n", err_has="JVMDG304")
        [path] = self.dumps("javacore.*.txt")
        self.assertLess(path.stat().st_size, 2000)
        self.assertTrue(path.read_text().startswith("NULL           ---"))

    def test_a_sigquit_after_the_end_says_that_no_dump_was_taken(self):
        if harness.WINDOWS:
            self.skipTest("Windows asks for a dump by Ctrl+Break, which Wine sends no program without a console")
        self.compile(CRASH)
        errors = self.dir / "errors.txt"
        with errors.open("w") as stream:
            ended = subprocess.run([harness.JAVA, "Crash", CRASHING, "quit", str(errors)], cwd=self.dir,
                                   env=harness.environment(), stdout=subprocess.PIPE, stderr=stream, text=True,
                                   timeout=harness.TIME_LIMIT)
        result = harness.Result("Crash quit", ended.returncode, ended.stdout, errors.read_text())
        self.check(result, out="ending\n", err_has=[
            "JVMDG217: Dump Handler is Processing Signal 21 - Please Wait.\n",
            "JVMDG297: Dump Handler did not take the JAVADUMP for Signal 21.\n"])
        self.assertNotIn("JVMDG215", result.err)
        self.assertEqual(self.dumps("javacore.*.txt"), [])

    def test_an_unwritable_directory_sends_the_dump_to_standard_error(self):
        self.compile(WAITER)
        result = self.signalled("Waiter", "-cp", str(self.dir), cwd="/proc")
        self.check(result, out="ready\nwent on\n", err_has=[
            "JVMDG308: Error writing Java core buffer to file: ", "0SECTION       TITLE subcomponent dump routine",
            "END OF DUMP"])
        self.assertNotIn("JVMDG304", result.err)


CRASHING = harness.native_path(harness.NATIVE_LIBRARIES / harness.library_file("crashing"))


class FatalSignals(DumpTest):
    # A second fatal signal that comes while the dump of the first is written waits for it, or is dropped on the thread
    # that writes it, which ends the process in any case: one whole dump is left.
    @unittest.skipIf(harness.WINDOWS, "only on Linux does another process send a fatal signal")
    def test_a_second_fatal_signal_lets_the_dump_of_the_first_finish(self):
        self.compile(WAITER)
        pairs = [(signal.SIGSEGV, signal.SIGSEGV, 0.2), (signal.SIGSEGV, signal.SIGILL, 0.0),
                 (signal.SIGFPE, signal.SIGBUS, 0.4), (signal.SIGILL, signal.SIGFPE, 0.1),
                 (signal.SIGBUS, signal.SIGSEGV, 0.6)]
        for first, second, gap in pairs:
            with self.subTest(first=first.name, second=second.name, gap=gap):
                directory = self.dir / f"{first.name}-{second.name}"
                directory.mkdir()
                command = [harness.JAVA, "-cp", self.dir, "Waiter"]
                with subprocess.Popen(command, cwd=directory, env=harness.environment(), text=True,
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE) as process:
                    self.addCleanup(process.kill)
                    self.assertEqual(process.stdout.readline(), "ready\n")
                    process.send_signal(first)
                    time.sleep(gap)
                    process.send_signal(second)
                    # Standard input stays open: were it closed, the program could end by itself, with status 0,
                    # while the first handler is still on its way to ending the process by the signal.
                    process.wait(timeout=harness.TIME_LIMIT)
                    err = process.stderr.read()
                self.assertLess(process.returncode, 0, err)
                [path] = directory.glob("javacore.*.txt")
                self.assertIn(f"JVMDG304: Java core file written to {path.name}\n", err)
                self.assertEqual(self.sections(path.read_text())[0][-1][1].strip("- "), "END OF DUMP")

    @unittest.skipUnless(harness.WINDOWS, "the frame handlers of Windows code")
    def test_a_fault_that_the_faulting_code_catches_is_left_to_it(self):
        self.compile(CRASH)
        library = harness.native_path(harness.NATIVE_LIBRARIES / harness.library_file("crashing"))
        self.check(self.java("Crash", library, "probe"), out="unreadable true\n", err="")
        self.assertEqual(self.dumps("javacore.*.txt"), [])

    # The first dump of the run, which begins while another thread holds the lock of the C library's heap. A single
    # heap for every thread makes it the lock that any allocation of the crashing thread would wait for.
    @unittest.skipIf(harness.WINDOWS, "the C library's heap of Linux")
    def test_a_crash_while_another_thread_holds_the_heap_lock_leaves_its_dump(self):
        self.compile(CRASH)
        result = self.java("Crash", CRASHING, "heap-locked", env={"MALLOC_ARENA_MAX": "1"})
        self.check(result, status=harness.FAULTED, out="crashing\n", err_has=["JVMDG304", "JVMDG215"])
        self.assertEqual(len(self.dumps("javacore.*.txt")), 1)

    def test_a_native_that_writes_through_null_leaves_a_text_dump_and_dies_of_the_signal(self):
        self.compile(CRASH)
        result = self.java("Crash", CRASHING)
        self.check(result, status=harness.FAULTED, out="crashing\n", err_has=[
            "JVMDG217: Dump Handler is Processing Signal 11 - Please Wait.", "JVMDG304",
            "JVMDG215: Dump Handler has Processed Exception Signal 11."])
        [path] = self.dumps("javacore.*.txt")
        _, sections = self.sections(path.read_text())
        self.assertIn(("1TISIGINFO", "signal 11 received "), sections["TITLE"])
        self.assertIn("at Crash.writeThroughNull(Native Method)",
                      "\n".join(text for tag, text in sections["XM"] if tag == "4XESTACKTRACE"))

    def test_a_crash_while_other_threads_collect_ends_the_process(self):
        # Each collection stops the dying thread too, up to the moment it ends the process, so it takes a few runs.
        self.compile(CRASH)
        no_dumps = {"JAVA_DUMP_OPTS": "ONANYSIGNAL(NONE)"}
        ends = [("fault", harness.FAULTED), ("abort", harness.ABORTED)] * 16
        with ThreadPoolExecutor(4) as pool:
            results = pool.map(lambda end: self.java("Crash", CRASHING, "collecting", end[0], env=no_dumps), ends)
            for (end, status), result in zip(ends, results):
                with self.subTest(end):
                    self.check(result, status=status, out="crashing\n", err_has="Fatal signal ")

    def test_threads_that_collect_without_end_wait_for_the_dump_of_a_crash(self):
        # Four threads that take the heap's lock back to back would keep it for hundreds of collections from a dump
        # that only tries it now and then. Those that come to it while the dump tries wait, and each was waiting for
        # at most one more collection: so the dump's counter is only a few past the last one begun before the dump.
        self.compile(CRASH)
        with ThreadPoolExecutor(4) as pool:
            results = list(pool.map(lambda _: self.java("-verbose:gc", "Crash", CRASHING, "collecting"), range(8)))
        for result in results:
            self.check(result, status=harness.FAULTED, out="crashing\n", err_has="JVMDG304")
            begun = re.findall(r"<GC\((\d+)\)", result.err[:result.err.index("JVMDG303")])
            name = re.search(r"JVMDG304: Java core file written to (\S+)", result.err)[1]
            _, sections = self.sections((self.dir / name).read_text())
            [counter] = [int(text.split()[-1]) for tag, text in sections["ST"] if tag == "1STGCCTR"]
            self.assertLessEqual(counter - int(begun[-1]), 8, "collections after the dump began")

    @unittest.skipIf(harness.WINDOWS, "Windows stops any thread: only Linux's can block the signal that stops it")
    def test_a_thread_that_cannot_be_stopped_delays_the_dump_of_a_crash_only_a_while(self):
        self.compile(CRASH)
        result = self.java("Crash", CRASHING, "unstoppable")
        self.check(result, status=harness.FAULTED, out="crashing\n", err_has="JVMDG304")
        [path] = self.dumps("javacore.*.txt")
        _, sections = self.sections(path.read_text())
        self.assertTrue(any('"Unstoppable"' in text for tag, text in sections["XM"] if tag == "3XMTHREADINFO"))
        self.assertIn(("1LKNOTPOSS", "    Not possible (the heap is locked by another thread, or the threads could not "
                                     "be stopped)"), sections["LK"])


class HeapDumps(DumpTest):
    def test_an_out_of_memory_writes_a_heap_dump_then_a_text_dump(self):
        self.compile(EXHAUST)
        result = self.java("-Xmx16m", "-Dkyx.dg.trc.print=dgGenerateHeapdump,dgHeapdumpOpen", "Exhaust",
                           env={"KYX_JAVA_HEAPDUMP_TEST": "1"})
        self.check(result, out_has="caught\n")
        # One request, whose driver opens a file for each form.
        self.assertEqual(re.findall(r" ([<>-]) (?:dgGenerateHeapdump|dgHeapdumpOpen)\b", result.err), [">", "-", "-", "<"])
        codes = re.findall(r"^(JVMDG(?!200)\d+)", result.err, re.MULTILINE)
        self.assertEqual(codes, ["JVMDG217", "JVMDG315", "JVMDG318", "JVMDG315", "JVMDG318", "JVMDG303", "JVMDG304",
                                 "JVMDG274"])
        [portable] = self.dumps("heapdump.*.phd")
        [text] = self.dumps("heapdump.*.txt")
        self.assertIn(f"JVMDG318: Heap dump file written to {portable.name}\n", result.err)

        header, records = heap_dump.parse(portable.read_bytes())
        self.assertEqual((header["version"], header["flags"]), (5, 2))
        addresses = {record.address for record in records}
        dangling = [hex(target) for record in records for target in record.references if target not in addresses]
        self.assertEqual(dangling, [])
        lines = text.read_text().splitlines()
        self.assertTrue(lines[0].startswith("// Version: Heirloom VM"))
        total = re.match(r"// EOF:  Total 'Objects',Refs\(null\) : (\d+),(\d+)\((\d+)\)$", lines[-1])
        self.assertTrue(total, lines[-1])
        self.assertEqual(len(records), int(total[1]))
        self.assertGreater(sum(record.kind == "object" for record in records), 10000)

    # Every failure of a storm takes the dumps that the counts still allow, and only those; each thread gets its error.
    def test_the_counts_bound_the_dumps_of_an_out_of_memory_storm(self):
        self.compile(STORM)
        result = self.java("-Xmx16m", "Storm", "12", env={"JAVA_DUMP_OPTS": "ONOUTOFMEMORY(HEAPDUMP[2],JAVADUMP[1])"})
        self.check(result, out="12 threads failed\n")
        self.assertEqual((len(self.dumps("heapdump.*.phd")), len(self.dumps("javacore.*.txt"))), (2, 1))

    def test_the_messages_come_in_order_and_none_with_the_dumps_off(self):
        self.compile(EXHAUST)
        result = self.java("-Xmx16m", "Exhaust")
        self.check(result, out="caught\n")
        codes = re.findall(r"^(JVMDG\d+)", result.err, re.MULTILINE)
        self.assertEqual(codes, ["JVMDG217", "JVMDG315", "JVMDG318", "JVMDG303", "JVMDG304", "JVMDG274"])
        [portable] = self.dumps("heapdump.*.phd")
        self.assertTrue(portable.read_bytes()[2:20] == b"portable heap dump")
        header, _ = heap_dump.parse(portable.read_bytes())
        self.assertIn("seeds", header)
        [javacore] = self.dumps("javacore.*.txt")
        self.assertIn("1TISIGINFO     OUTOFMEMORY received \n", javacore.read_text())

        for path in self.dir.glob("*dump*"):
            path.unlink()
        for path in self.dir.glob("javacore*"):
            path.unlink()
        result = self.java("-Xmx16m", "Exhaust", env={"JAVA_DUMP_OPTS": "ONOUTOFMEMORY(NONE)"})
        self.check(result, out="caught\n")
        self.assertNotIn("JVMDG", result.err)
        self.assertEqual(self.dumps("*dump*") + self.dumps("javacore*"), [])

    def test_without_hashes_the_header_says_so(self):
        self.compile(EXHAUST)
        result = self.java("-Xmx16m", "Exhaust", env={"KYX_JAVA_HEAPDUMP_NOHASH": "", "JAVA_DUMP_OPTS": "ONOUTOFMEMORY(HEAPDUMP)"})
        self.check(result, out_has="caught\n")
        [portable] = self.dumps("heapdump.*.phd")
        header, records = heap_dump.parse(portable.read_bytes())
        self.assertEqual(header["flags"], 0)
        self.assertNotIn("seeds", header)
        self.assertTrue(records)

    def test_the_text_form_ends_with_its_totals(self):
        self.compile(EXHAUST)
        result = self.java("-Xmx16m", "Exhaust", env={"KYX_JAVA_HEAPDUMP_TEXT": "", "JAVA_DUMP_OPTS": "ONOUTOFMEMORY(HEAPDUMP)"})
        self.check(result, out_has="caught\n", err_has="JVMDG320: Requested old-style text heapdump\n")
        [text] = self.dumps("heapdump.*.txt")
        lines = text.read_text().splitlines()
        self.assertTrue(lines[-1].startswith("// EOF:"), lines[-1])
        self.assertTrue(lines[-2].startswith("// Breakdown - Classes: "), lines[-2])
        self.assertRegex(lines[1], r"^0x[0-9A-F]{8} \[\d+\] ")


class GcQueries(harness.VmTest):
    def test_an_embedding_program_asks_the_collector(self):
        self.check(self.host("gc_queries", "-Xcompactgc", "-Xmx16m"), out="", err="")

    @unittest.skipIf(harness.WINDOWS, "a 32-bit Windows process holds no 2300 MB in one piece beside the system's "
                                      "libraries, so the machine reserves a smaller heap, as it does where memory is short")
    def test_sizes_beyond_two_gigabytes_read_as_positive(self):
        self.check(self.host("gc_queries", "large", "-Xmx2300m"), out="", err="")


harness.main()
