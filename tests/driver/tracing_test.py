"""Trace options, and what the engine makes of them."""

import re

import harness
from java_program import JavaProgram

WORKER = """
public class Work extends Thread {
    static final int ROUNDS = Integer.getInteger("rounds", 3).intValue();
    static int total;

    public void run() {
        for (int i = 0; i < ROUNDS; i++) {
            synchronized (Work.class) { total += new byte[100].length; }
            System.gc();
        }
    }

    public static void main(String[] args) throws Exception {
        for (int calls = args.length; calls > 0; calls--) Runtime.getRuntime().freeMemory();
        Work[] workers = {new Work(), new Work(), new Work()};
        for (int i = 0; i < workers.length; i++) workers[i].start();
        for (int i = 0; i < workers.length; i++) workers[i].join();
        System.out.println(total);
    }
}"""

APPLICATION = """
import com.kyx.jvm.Trace;

public class Traced {
    public static void main(String[] args) {
        String[] templates = {"%d of %d", "name %s", "%5.1f%%", "%n%s", "wide %d", "plain"};
        int shop = Trace.registerApplication("shop", templates);
        Trace.trace(shop, 0, 3, 4);
        Trace.trace(shop, 0, 3);
        Trace.trace(shop, 1, "x");
        Trace.trace(shop, 1, (String) null);
        Trace.trace(shop, 1, new String(new char[2000]).replace('\0', 'y'));
        Trace.trace(shop, 2, 12.25);
        Trace.trace(shop, 3, 1, 2);
        Trace.trace(shop, 4, 1L << 40);
        Trace.trace(shop, 5, 1);
        Trace.trace(0, 0);
        try {
            Trace.trace(shop, 6);
        } catch (ArrayIndexOutOfBoundsException e) {
            System.out.println("refused");
        }
    }
}"""

# Concurrent marking meets classes, stacks, cards that the program dirties and reference objects.
CHURN = """
public class Churn {
    static Object[] kept = new Object[5000];

    public static void main(String[] args) {
        java.util.Vector grown = new java.util.Vector();
        for (int i = 0; i < Integer.parseInt(args[0]); i++) {
            kept[i % kept.length] = new Object[] {new StringBuffer("x" + i), new java.lang.ref.WeakReference(grown)};
            if (i % 1000 == 0) grown.add(new int[10]);
        }
        System.out.println(grown.size());
    }
}"""

POINT = re.compile(r"^\d\d:\d\d:\d\d\.\d{6} (\d+) (\w+) (0x[0-9a-f]+) +([<>-]) (\w+)(.*)$", re.MULTILINE)


def option(keyword, value=None):
    return f"-Dkyx.dg.trc.{keyword}" + ("" if value is None else f"={value}")


def components(text):
    return {point[2] for point in POINT.finditer(text)}


class Working(harness.VmTest):
    def work(self, *options, arguments=(), rounds=3, **settings):
        self.compile(WORKER)
        result = self.java(*options, f"-Drounds={rounds}", "Work", *arguments, **settings)
        self.check(result, out_has=f"{300 * rounds}\n")
        return result


class Tracing(Working):
    def test_every_point_on_changes_nothing(self):
        result = self.work(option("highuse", "all"), option("print", "all"), "-Xgcthreads3", rounds=12)
        self.assertGreaterEqual(len(set(re.findall(r"<GC\((\d+)\)", result.err))), 36)
        self.assertEqual(result.err.count("JVMDG200"), 2)
        self.assertLessEqual({"st", "lk", "xe", "xm", "ci", "cl", "dc", "dg"}, components(result.err))
        self.assertRegex(result.err, r"ci 0x1463b +[<>] \w*FindClass")

    def test_selection(self):
        self.assertEqual(components(self.work("-Dkyx.dg=PRI=dc;HIGH=dc").err), {"dc"})
        names = {point[5] for point in POINT.finditer(self.work(option("print", "0x101-0x102,!dgTraceUnlock")).err)}
        self.assertEqual(names, {"dgTraceLock"})

    def test_high_use_choices_add_up(self):
        self.write("trace.properties", "highuse=jni,lk\nhighuse=!lk\n")
        result = self.work(option("properties", "trace.properties"), option("highuse", "cl,cx"), option("count", "all"))
        self.assertIn("JVMDG070: Syntax error encountered at offset 3 in:\ncl,cx\n", result.err)
        self.assertRegex(result.err, r"> \w*FindClass\n")
        self.assertIn("> clAddUTF8String\n", result.err)
        self.assertNotIn("> lkMonitorEnter\n", result.err)

    def test_the_concurrent_tracers_pass_their_entry_and_exit_points(self):
        """The full forms run while an incremental compaction keeps FR bits, the fast ones otherwise."""
        self.compile(CHURN)
        shared = ["conSetMarkBits", "conScanClass", "conMarkClassRef", "conMarkClassMaybeRef", "conFinalMarkRef",
                  "conScanPrimitiveClasses"]
        for options, iterations, names in (
            ("-Xmx16m", 400000, ["conTraceFast", "conRescanCardFast", "conFinalRescanCardFast"]),
            ("-Xms130m -Xmx130m -Xpartialcompactgc", 4000000, ["conTrace", "conRescanCard", "conFinalRescanCard"]),
        ):
            with self.subTest(options):
                result = self.java(*options.split(), "-Xgcpolicy:optavgpause", option("count", ",".join(shared + names)),
                                   "Churn", str(iterations))
                self.check(result, out=f"{iterations // 1000}\n")
                counts = {(name, way): int(count)
                          for count, way, name in re.findall(r"^count (\d+) st \w+ ([<>]) (\w+)$", result.err, re.M)}
                # A background tracer may be inside a routine when the counts are written at the end.
                for name in shared + names:
                    entries, exits = counts.get((name, ">"), 0), counts.get((name, "<"), 0)
                    self.assertGreater(exits, 0, name)
                    self.assertIn(entries - exits, range(0, 4), name)

    def test_the_debugging_interface_traces_the_entry_and_the_exit_of_its_operations(self):
        self.compile(harness.ROOT / "tests" / "java" / "debugger" / "Debuggee.java")
        queries = ["jvmdiGetClassStatus", "jvmdiGetMethodName", "jvmdiGetBytecodes", "jvmdiGetMonitorInfo",
                   "jvmdiSetBreakpoint", "jvmdiGetOwnedMonitorInfo", "jvmdiPostBreakpoint", "jvmdiGetCallerFrame",
                   "jvmdiRawMonitorEnter", "jvmdiDeallocate"]
        # A catch before the machine is up finds no record of the main thread, and leaves by its own point.
        drops = ["jvmdiExceptionCatchUnrecorded"]
        result = self.java("-Xdebug", "-XrunJvmdiAgent", option("print", ",".join(queries + drops)), "Debuggee")
        self.check(result, out_has="total 3\n")
        traced = {(point[4], point[5]) for point in POINT.finditer(result.err)}
        self.assertEqual(traced, {(direction, name) for name in queries for direction in "><"}
                         | {("-", name) for name in drops})

    def test_the_profiling_interface_traces_the_entry_and_the_exit_of_its_posters_and_its_controls(self):
        monitors = ["jvmpiPostMonitorContendedEnter", "jvmpiPostMonitorContendedEntered", "jvmpiPostMonitorContendedExit",
                    "jvmpiPostMonitorWait", "jvmpiPostMonitorWaited", "jvmpiPostRawMonitorContendedEnter",
                    "jvmpiPostRawMonitorContendedEntered", "jvmpiPostRawMonitorContendedExit"]
        for program, agent, points in (
            ("Profiled", "-XrunJvmpiAgent", ["jvmpiPostThreadStart", "jvmpiPostClassLoad", "jvmpiLockEnter",
                                             "jvmpiLockExit", "jvmpiShutdownExitProc", "jvmpiDisableAllEvents"]),
            ("Monitored", "-XrunJvmpiAgent:monitors", monitors),
        ):
            with self.subTest(program):
                self.compile(harness.ROOT / "tests" / "java" / "profiler" / f"{program}.java")
                result = self.java(agent, option("print", ",".join(points)), program)
                traced = {(point[4], point[5]) for point in POINT.finditer(result.err)}
                self.assertEqual(traced, {(direction, name) for name in points for direction in "><"})

    def test_the_monitoring_interface_traces_the_entry_and_the_exit_of_its_operations(self):
        self.compile(harness.ROOT / "tests" / "java" / "profiler" / "Monitoring.java")
        # The table is made as the agent loads, before tracing starts.
        operations = ["jvmmiAddRegistration", "jvmmiRemoveRegistration", "jvmmiLock",
                      "jvmmiUnlock", "jvmmiThreadId", "jvmmiDumpCallbacks", "jvmmiPostThreadCreationRequested"]
        # A text dump lists the registrations.
        result = self.java("-XrunJvmmiAgent", option("print", ",".join(operations)),
                           option("trigger", "method(Monitoring.main,javadump)"), "Monitoring")
        traced = {(point[4], point[5]) for point in POINT.finditer(result.err)}
        self.assertEqual(traced, {(direction, name) for name in operations for direction in "><"})

    def test_counts_are_exact(self):
        result = self.work(option("count", "JVM_FreeMemory"), arguments=["x"] * 17)
        self.assertRegex(result.err, r"count 17 ci \w+ > JVM_FreeMemory\n")

    def test_allocations_are_counted_as_they_are_made(self):
        """The handlers carve objects themselves only while no point of the allocators' is on."""
        self.compile("""
            public class Make {
                public static void main(String[] args) {
                    Object[] kept = new Object[1];
                    for (int i = Integer.parseInt(args[0]); i > 0; i--) {
                        kept[0] = new Object();
                        kept[0] = new int[i % 7];
                    }
                }
            }""")
        counts = []
        for made in 0, 1000:
            result = self.java(option("count", "stAllocate,stArrayAllocated"), "Make", str(made))
            counts.append([int(count) for count in re.findall(r"^count (\d+) st \w+ - st\w+$", result.err, re.M)])
        self.assertEqual([after - before for before, after in zip(*counts, strict=True)], [2000, 1000])

    def test_buffers_reach_the_output_file(self):
        self.write("trace.properties", "// the collector\r\nkyx.dg.trc.maximal=st\nminimal=cl\nbuffers=4k\noutput=out.trc\nodd\n")
        result = self.work(option("properties", "trace.properties"), option("count", "dgTraceLock"))
        self.assertIn('JVMDG037: Unrecognized line in trace.properties: "odd"', result.err)
        text = (self.dir / "out.trc").read_text()
        points = POINT.findall(text)
        self.assertEqual(len(points), text.count("\n"))
        self.assertGreaterEqual(len({thread for thread, *_ in points}), 4)
        self.assertEqual({component for _, component, *_, values in points if values}, {"st"})
        self.assertIn("cl", components(text))

    def test_when_tracing_starts(self):
        loading_object = 'clParseClassFile "java/lang/Object"'
        self.assertNotIn(loading_object, self.work(option("print", "clParseClassFile")).err)
        self.assertIn(loading_object, self.work(option("print", "clParseClassFile"), option("initialization")).err)
        self.assertIn(loading_object, self.work(env={"KYX_EARLY_TRACE": "iprint=clParseClassFile"}).err)
        self.assertEqual(components(self.work(option("print", "all"), option("suspend")).err), {"dg"})

    def test_bad_options_fail_creation(self):
        self.write("no-methods.properties", "METHODS=\n")
        for arguments, variables, message in [
            (["-Dkyx.dg=DE=1"], {}, "JVMDG201: Keyword abbreviation too short\n"),
            (["-Dkyx.dg=XYZ=1"], {}, "JVMDG202: Invalid short form keyword\n"),
            ([option("print", "all,BackTrace")], {}, "JVMDG163"),
            ([option("print", "nothing")], {}, 'no trace point matches "nothing"'),
            ([option("print", "0x101-")], {}, 'no trace point matches "0x101-"'),
            ([option("output", "no/such/file")], {}, 'cannot open "no/such/file"'),
            ([option("properties", "absent")], {}, "JVMDG032: Unable to open properties file absent\n"),
            ([option("applids", "a,,b")], {}, "JVMDG140: Invalid applid specified\n"),
            ([option("resumecount", 1), option("suspendcount", 2)], {}, "JVMDG260"),
            ([option("methods", "a*b.c")], {}, "JVMDG130: Invalid wildcard in method trace\n"),
            ([option("methods", "a(.b")], {}, "JVMDG127: Misplaced parentheses in method trace specification\n"),
            ([option("methods", ",x")], {}, "JVMDG125: Null method trace specification\n"),
            ([option("properties", "no-methods.properties")], {}, "JVMDG129: At least one method is required\n"),
            ([option("trigger", "tpid(1F-10,snap)")], {}, "JVMDG231: Invalid tpid range - start value cannot be "),
            ([option("trigger", "tpid(123456789,snap)")], {}, 'JVMDG225: Hex number too long or too short "123456789"'),
            ([option("trigger", "tpid(10,dance)")], {}, 'JVMDG229: Invalid trigger action "dance" selected.'),
            ([option("trigger", "tpid(10)")], {}, "JVMDG230: Invalid tpid clause"),
            ([option("trigger", "tpid(10,snap,-1)")], {}, 'JVMDG226: Signed number not permitted in this context'),
            ([option("trigger", "group(nonesuch,snap)")], {}, 'JVMDG245: Undefined Group "nonesuch"'),
            ([option("trigger", "group(dg,snap,123456)")], {}, "JVMDG244: Delay counts must be integer values"),
            ([option("trigger", "tpid(10,snap")], {}, "JVMDG253: Missing closing bracket(s) in trigger property."),
            ([option("trigger", "tpid(10,snap),,tpid(11,snap)")], {}, "JVMDG256: Empty clauses not allowed"),
            ([option("trigger", "when(10)")], {}, "JVMDG257: Trigger clauses can be tpid, method, group or threshold"),
            ([option("trigger", "tpid()")], {}, 'JVMDG252: Empty trigger clause "tpid()" not permitted.'),
            ([option("trigger", "threshold(heapfree,10)")], {}, "JVMDG283: You must specify an entry action, an exit"),
            ([option("trigger", "threshold(heap!free,10,snap)")], {}, "JVMDG281: ThresholdType for trigger maynot"),
            ([option("trigger", "method(!Fib.fib,javadump)")], {}, "JVMDG240: Method spec for trigger may not include"),
            ([option("trigger", "method(Fib.fib)")], {}, "JVMDG241: You must specify an entry action, an exit"),
            ([option("trigger", "method(a*b.c,javadump)")], {}, "JVMDG130: Invalid wildcard in method trace"),
            ([], {"KYX_EARLY_TRACE": "print:all"}, "JVMDG291"),
        ]:
            with self.subTest(message):
                self.check(self.java(*arguments, "-version", env=variables), status=1, err_has=message)

    def test_application_trace(self):
        self.compile(APPLICATION)
        self.write("trace.properties", "applids=shop\n")
        result = self.java(option("properties", "trace.properties"), option("print", "shop"), "Traced")
        self.check(result, out="refused\n")
        complaint = " * * Too %s arguments for tracepoint template for application "
        points = list(POINT.finditer(result.err))
        long_name = points.pop(4)
        self.assertEqual([point[6] for point in points], [
            " 3 of 4", complaint % "few", " name x", " name [Null Pointer]", "  12.2%", " %n%s", " wide 1099511627776",
            complaint % "many"])
        # A text cut off at the end of the buffer is told with the number of the point that it belongs to.
        self.assertRegex(long_name[6], "^ name y+$")
        self.assertIn(f"JVMDG161: Tracepoint {int(long_name[3], 16):06X} truncated\n", result.err)

    def test_the_trace_clock_is_measured_at_a_millisecond_edge_and_then_counted_on(self):
        """Its first reading measures the counter against the millisecond clock, and gives the edge that it found."""
        self.compile("""
            import com.kyx.jvm.Trace;

            public class Clock {
                public static void main(String[] args) {
                    long first = Trace.getMicros();
                    long second = Trace.getMicros();
                    long now = System.currentTimeMillis() * 1000;
                    System.out.println(first % 1000);
                    System.out.println(second >= first && Math.abs(second - now) < 1000000);
                }
            }""")
        self.check(self.java("Clock"), out="0\ntrue\n")

    def test_the_trace_clock_counts_from_the_first_millisecond_edge_after_the_start(self):
        """Between measurements the clock goes by the counter's rate since the start, which is only right when the
        start's counter reading belongs to the millisecond that the start gave with it."""
        self.compile("""
            import com.kyx.jvm.Trace;

            public class Later {
                public static void main(String[] args) throws Exception {
                    Trace.getMicros();
                    Thread.sleep(300);
                    long before = System.currentTimeMillis() * 1000;
                    long micros = Trace.getMicros();
                    long after = System.currentTimeMillis() * 1000;
                    System.out.println(micros > before - 2000 && micros < after + 2000 ? "on time" : before + " " + micros);
                }
            }""")
        self.check(self.java("Later"), out="on time\n")


FILL = """
public class Fill {
    public static void main(String[] args) {
        java.util.Vector held = new java.util.Vector();
        for (int i = 0; i < 40; i++) {
            held.add(new byte[200 * 1024]);
            System.gc();
        }
        held = null;
        System.gc();
        System.gc();
    }
}"""

TRACED = """
public class Fib {
    static int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }
    static String echo(String s, long l, double d, char c, float f) { return s; }
    public static void main(String[] args) {
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < 100; i++) text.append((char) ('a' + i % 26));
        System.out.println(fib(3) + echo(text.toString(), 1L << 40, 1.0 / 3, 'q', 1.5f).length());
        try {
            Integer.parseInt("x");
        } catch (NumberFormatException e) {
        }
    }
}"""


class MethodTrace(harness.VmTest):
    def traced(self, methods):
        self.compile(TRACED)
        result = self.java(option("methods", methods), option("print", "mt"), "Fib")
        self.check(result, out="102\n")
        return [(point[4], point[5] + point[6]) for point in POINT.finditer(result.err)]

    def test_values_at_entry_and_exit(self):
        lines = self.traced("Fib.fib(),Fib.echo()")
        self.assertEqual(lines[0], ("-", 'mtStaticEntryValues "Fib" "fib" " Integer = 3"'))
        self.assertIn(("-", 'mtStaticReturnInt "Fib" "fib" 0x2'), lines)
        self.assertEqual(sum(name.startswith("mtStaticEntryValues \"Fib\" \"fib\"") for _, name in lines), 5)
        shown = "abcdefghijklmnopqrstuvwxyz" * 3 + "ab"
        echo = next(name for _, name in lines if '"echo"' in name and "Entry" in name)
        self.assertRegex(echo, r'Ljava/lang/String; = 0x[0-9A-F]{8} \(' + shown + r'\) \(20 bytes truncated\), '
                               r"Long = 0x0000010000000000, Double = 0.333333, Char = 0x0071 \('q'\), "
                               r'Float = 1.500000"')

    def test_an_empty_list_traces_every_method(self):
        names = [name for _, name in self.traced("")]
        self.assertIn('mtStaticEntry "Fib" "fib" "(I)I"', names)
        self.assertTrue(any(name.startswith('mtStaticEntry "java/lang/') for name in names))

    def test_signatures_exclusions_and_exceptions(self):
        lines = self.traced("Fib.*,!Fib.fib,java/lang/Integer.parse*")
        names = [name for _, name in lines]
        self.assertNotIn("fib", "".join(names))
        self.assertIn('mtStaticEntry "Fib" "echo" "(Ljava/lang/String;JDCF)Ljava/lang/String;"', names)
        self.assertIn('mtStaticExit "Fib" "main"', names)
        self.assertIn('mtStaticThrow "java/lang/Integer" "parseInt" "java.lang.NumberFormatException"', names)


CALLS = """
import java.lang.reflect.*;

public class Calls {
    static int depth(int n) { return n == 0 ? 0 : 1 + depth(n - 1); }
    static int overflow(int n) { return overflow(n + 1) + 1; }
    static void thrower() { throw new IllegalStateException("thrown"); }
    public static void fail() { thrower(); }
    static class Broken { static int value = 1 / depth(0); }

    static void marker() {}
    static void inner() { marker(); }
    static void outer() { inner(); }

    public static void main(String[] args) throws Exception {
        outer();
        System.out.println("depth " + depth(1000));
        try { overflow(0); } catch (StackOverflowError e) { System.out.println("overflow"); }
        try {
            Calls.class.getMethod("fail", new Class[0]).invoke(null, new Object[0]);
        } catch (InvocationTargetException e) {
            System.out.println("reflection " + e.getTargetException().getMessage());
        }
        try { System.out.println(Broken.value); } catch (ExceptionInInitializerError e) { System.out.println("initializer"); }
        try { System.arraycopy(new int[1], 0, new int[1], 5, 1); } catch (IndexOutOfBoundsException e) { System.out.println("native"); }
        Thread spinner = new Thread() { public void run() { while (true) { depth(50); Thread.yield(); } } };
        spinner.start();
        Thread.sleep(50);
        spinner.stop();
        spinner.join();
        Thread dying = new Thread() { public void run() { depth(10); thrower(); } };
        dying.start();
        dying.join();
        System.out.println("depth " + depth(300));
        marker();
        System.exit(depth(3));
    }
}"""


class CallStack(harness.VmTest):
    def test_frames_that_end_by_exceptions_stops_and_overflows_leave_the_stack_sound(self):
        self.compile(CALLS)
        plain = self.java("Calls")
        self.check(plain, out="depth 1000\noverflow\nreflection thrown\ninitializer\nnative\ndepth 300\n", status=3)
        self.write("callstack.properties", "CALLSTACK\n")
        for arguments in [[option("callstack")], [option("properties", "callstack.properties")]]:
            with self.subTest(arguments[0]):
                self.check(self.java(*arguments, "Calls"), out=plain.out, status=3)
        traced = self.java(option("callstack"), option("methods", "Calls.depth()"), option("print", "mt"), "Calls")
        self.check(traced, out=plain.out, status=3)
        self.assertEqual(traced.err.count('mtStaticEntryValues "Calls" "depth" " Integer = 1000"'), 1)
        self.assertEqual(traced.err.count('mtStaticReturnInt "Calls" "depth" 0x3e8'), 1)

    def test_stops_reach_threads_whose_calls_are_traced(self):
        spinners = JavaProgram(harness.ROOT / "tests" / "java" / "interpreter" / "StopRunningThread.java")
        self.compile(spinners.source)
        traced = self.java(option("callstack"), option("methods", "StopRunningThread.*"), "StopRunningThread")
        self.check(traced, out="".join(line + "\n" for line in spinners.comments["expect"]))

    def test_a_thread_dump_shows_the_kept_stack(self):
        # The entry of marker takes a dump before its own entry is kept: the first three calls deep, the second after
        # all that ends frames early.
        self.compile(CALLS)
        self.check(self.java(option("callstack"), option("trigger", "method(Calls.marker,javadump)"), "Calls"), status=3)
        dumps = sorted(self.dir.glob("javacore.*"))
        self.assertEqual(len(dumps), 2)
        main = "at Calls.main([Ljava/lang/String;)V"
        self.assertEqual(self.main_stack(dumps[0]), ["at Calls.inner()V", "at Calls.outer()V", main])
        self.assertEqual(self.main_stack(dumps[1]), [main])

    @staticmethod
    def main_stack(dump):
        thread = next(block for block in dump.read_text().split("3XMTHREADINFO") if block.lstrip().startswith('"main"'))
        return re.findall(r"^4XMTHREADMETH\s+(.*)$", thread, re.MULTILINE)


FREE_MEMORY = "143fb"  # the entry of JVM_FreeMemory, which Work calls once for each argument

RACE = """
public class Race extends Thread {
    static final int THREADS = 8, HITS = 20000;

    static void hit() { Runtime.getRuntime().freeMemory(); }

    public void run() {
        for (int i = 0; i < HITS; i++) hit();
    }

    public static void main(String[] args) throws Exception {
        Race[] racers = new Race[THREADS];
        for (int i = 0; i < THREADS; i++) racers[i] = new Race();
        for (int i = 0; i < THREADS; i++) racers[i].start();
        for (int i = 0; i < THREADS; i++) racers[i].join();
        System.out.println(THREADS * HITS);
    }
}"""
TRACE_LOCK = "101"  # dgTraceLock, which a text dump passes


class Triggers(Working):
    def files(self, prefix):
        return sorted(path.name for path in self.dir.glob(prefix + ".*"))

    def test_a_point_snaps_the_buffers_after_its_delay_as_often_as_its_match_count(self):
        result = self.work(option("maximal", "ci"), option("trigger", f"tpid({FREE_MEMORY},snap,2,1)"), arguments=["x"] * 6)
        self.assertEqual(result.err.count("JVMDG261: Trace Buffer snap requested by triggered trace action.\n"), 1)
        self.assertEqual(len(self.files("snap")), 1)

    def test_a_point_takes_a_text_dump_on_request(self):
        self.work(option("trigger", f"tpid({FREE_MEMORY}-{FREE_MEMORY},javadump,,1)"), arguments=["x"] * 3)
        dumps = self.files("javacore")
        self.assertEqual(len(dumps), 1)
        self.assertIn("signal 0 received", (self.dir / dumps[0]).read_text())

    def test_a_group_or_a_range_suspends_tracing(self):
        self.assertIn("ci", components(self.work(option("print", "ci")).err))
        self.assertNotIn("ci", components(self.work(option("print", "ci"), option("trigger", "group(ci,suspend)")).err))
        # The widest range is armed as quickly as one point.
        self.assertNotIn("ci", components(self.work(option("print", "ci"), option("trigger", "tpid(0-FFFFFFFF,suspend)")).err))
        self.assertIn("ci", components(self.work(option("print", "ci"), option("trigger", "group(ci,suspend,,0)")).err))

    def test_methods_take_dumps_at_entry_and_exit_as_often_as_their_match_count(self):
        self.compile(TRACED)
        result = self.java(option("trigger", "method(*.main,javadump)"), option("print", "dgDumpHandler"), "Fib")
        self.check(result, out="102\n", err_has="JVMDG304")
        self.assertEqual([point[4] for point in POINT.finditer(result.err) if point[5] == "dgDumpHandler"], [">", "<"])
        dumps = self.files("javacore")
        self.assertEqual(len(dumps), 1)
        self.assertIn("signal 0 received", (self.dir / dumps[0]).read_text())
        # An exit-only trigger spends its match count too: two dumps of fib's five returns.
        self.check(self.java(option("trigger", "method(Fib.fib,,javadump,,2)"), "Fib"), out="102\n")
        self.assertEqual(len(self.files("javacore")), 3)

    def test_an_action_that_passes_its_own_points_neither_repeats_nor_hangs(self):
        # A text dump passes dgTraceLock, whose hit started a second dump inside the first; the inner one then gave
        # back the locks that the outer one held, which kept them.
        self.compile(TRACED)
        result = self.java(option("trigger", f"method(Fib.main,javadump),tpid({TRACE_LOCK},javadump,,1)"), "Fib")
        self.check(result, out="102\n")
        self.assertEqual(result.err.count("JVMDG303"), 1)
        self.assertEqual(len(self.files("javacore")), 1)
        # Dumps that several threads take at once no longer lose the record of the locks they hold, so the run ends.
        for action in "javadump", "heapdump", "snap":
            with self.subTest(action):
                self.check(self.java(option("trigger", f"group(dg,{action},,3)"), "Fib"), out="102\n")

    def test_hits_on_several_threads_at_once_fire_exactly_as_often_as_the_counts_say(self):
        # Eight threads make 160000 hits between them. When two threads took a count down at once, one step was lost,
        # and a count of 300 gave up to 308 snaps.
        self.compile(RACE)
        for clause, snaps in ((f"tpid({FREE_MEMORY},snap,,300)", 300), ("method(Race.hit,snap,,,300)", 300),
                              (f"tpid({FREE_MEMORY},snap,159800)", 200), ("method(Race.hit,snap,,159800)", 201)):
            with self.subTest(clause):
                result = self.java(option("trigger", clause), "Race")
                self.check(result, out="160000\n")
                self.assertEqual(result.err.count("JVMDG261"), snaps)

    def test_the_end_of_the_machine_waits_for_the_dumps_under_way(self):
        # The collector's helpers pass points of dg on their way out as the machine ends, and then take dumps: the end
        # of the process cut such a dump off, or came before it was written at all.
        self.compile("public class Short { public static void main(String[] args) { System.out.println(3); } }")
        for run in range(8):
            with self.subTest(run=run):
                result = self.java(option("trigger", "group(dg,javadump,,3)"), "Short")
                self.check(result, out="3\n")
                dumps = []
                for name in self.files("javacore"):
                    dumps.append((self.dir / name).read_text())
                    (self.dir / name).unlink()
                self.assertEqual((result.err.count("JVMDG303"), result.err.count("JVMDG304")), (len(dumps), len(dumps)))
                self.assertTrue(all(dump.endswith("END OF DUMP -------------------------------------\n") for dump in dumps))

    def test_free_heap_takes_the_entry_action_when_it_falls_and_the_exit_action_at_every_other_collection(self):
        self.compile(FILL)
        clauses = "threshold(heapfree,50,javadump),threshold(heapfree,50,,snap,0,3)"
        result = self.java("-Xmx16m", "-Xms16m", option("trigger", clauses), "Fill")
        self.check(result, err_has="JVMDG304")
        self.assertEqual(len(self.files("javacore")), 1)
        # The exit action does not wait for the value to rise again: the first collections, long before the fall, spend
        # the match count.
        self.assertEqual(result.err.count("JVMDG261"), 3)


class EventLog(harness.VmTest):
    def run_plugin(self, *options):
        self.compile(harness.ROOT / "tests" / "java" / "ras" / "RasFunctions.java")
        return self.java("-XrunRasPlugin:events", *options, "RasFunctions")

    def test_events_of_several_threads_reach_standard_error_none_lost(self):
        result = self.run_plugin("-Dkyx.jvm.events.output=StdErr")
        self.check(result, out_has="main ends\n", err_has=(
            "[****************** EVENT LOG FILE HEADER *****************]\nSTART DATE: ",
            "[****************** END EVENT FILE HEADER *****************]\n"))
        events = re.findall(r"\[EVENT 0x(\w+)\]\nTIME=[\d/]+ at [\d:.]+\nTHREAD=(\S*) \(0:\w+\)\nCLASS=TestEvent\n"
                            r"DESCRIPTION=(.*)\n(STACK=\n(?:\s+at .*\n)+)?\[END EVENT\]\n", result.err)
        self.assertEqual(len(events), 101)
        by_thread = {}
        for number, thread, description, _ in events:
            by_thread.setdefault(thread, []).append((int(number, 16), description))
        self.assertEqual([number for number, _ in by_thread.pop("main")], [1])
        self.assertEqual(by_thread, {f"rasThread-{n}": [(n * 100 + i, f"thread {n} event {i}") for i in range(1, 26)]
                                     for n in range(1, 5)})
        _, _, description, stack = events[[e[0] for e in events].index("1")]
        self.assertIn("at RasFunctions.main(RasFunctions.java:", stack)
        long_text = "from the caller:"
        while len(long_text) + 10 < 1200:
            long_text += " %08d" % len(long_text)
        self.assertEqual(description, long_text)

    def test_an_unwritable_log_falls_back_to_a_numbered_name(self):
        (self.dir / "events.log").mkdir()
        (self.dir / "events.#1").mkdir()
        self.check(self.run_plugin("-Dkyx.jvm.events.output=events.log"), out_has="main ends\n")
        text = (self.dir / "events.#2").read_text()
        self.assertTrue(text.startswith("[****************** EVENT LOG FILE HEADER"))
        self.assertEqual(text.count("[END EVENT]"), 101)

    def test_without_an_output_posts_do_nothing(self):
        result = self.run_plugin()
        self.check(result, out_has="main ends\n")
        self.assertNotIn("EVENT", result.err)


class RasPlugin(harness.VmTest):
    def test_faults_that_a_plugin_injects_or_provokes(self):
        self.compile("public class Show { public static void main(String[] args) { System.out.println(1); } }")
        for plugin_option, status, message in [
            ("badsize", harness.ABORTED, "Invalid extension interface size.  Expected 100, found 96."),
            ("probe", harness.ABORTED, "Illegal probe of extension mechanism."),
            ("clock", harness.FAULTED, "Fatal signal 11"),
            ("nomemory", 1, "Could not create the Java virtual machine."),
        ]:
            with self.subTest(plugin_option):
                result = self.java(f"-XrunRasPlugin:{plugin_option}", "Show")
                self.check(result, status=status, err_has=message)
                self.assertNotIn("Kyx_GetInterface returned", result.out)


if __name__ == "__main__":
    harness.main()
