"""The interpreter's dealings with native callers, with tools, and with code that no compiler would write."""

import re

import harness
import probe
from classfile import SYNCHRONIZED, ClassFile

PRINT = "getstatic java/lang/System.out Ljava/io/PrintStream;, swap, invokevirtual java/io/PrintStream.println "
PRINT_OBJECT = PRINT + "(Ljava/lang/Object;)V"


class Interpreter(harness.VmTest):
    def test_call_in_returns_every_kind_and_keeps_the_rounding_mode(self):
        self.compile("""
            public class Callee {
                static int kept;
                static void remember(int value) { kept = value; }
                static int next() { return kept + 1; }
                static long shift(long value, int count) { return value << count; }
                static float narrow(long value) { return value; }
                static double third(double value) { return value / 3; }
                static double fail() { throw new Error(); }
            }""")
        self.check(self.host("call_in"), out="int 42\nlong 1800000010\nfloat 0x1p+24\ndouble 0x1.5555555555555p-2\n"
                                             "upward\nthrew 1, result 0, upward\narray 1\n")

    def test_loop_gives_the_same_sum_whatever_the_countdown(self):
        self.compile("""
            public class Sum {
                public static void main(String[] args) {
                    long sum = 0;
                    for (int i = 0; i < 1000000; i++) sum += i;
                    System.out.println(sum);
                }
            }""")
        for env in {}, {"KYX_MIXED_MODE_THRESHOLD": "0"}, {"KYX_MIXED_MODE_THRESHOLD": "40000"}, {
                "KYX_MIXED_MODE_HISTORY_LENGTH": "1"}, {"KYX_MIXED_MODE_HISTORY_LENGTH": "8"}:
            with self.subTest(env):
                self.check(self.java("Sum", env=env), out="499999500000\n")

    def test_handler_that_discards_the_exception_needs_no_object(self):
        """So many objects do not fit in the heap without a collection. A debugger wants to see each of them."""
        ClassFile("Lazy").main("""
                   ldc 30000, istore_1
            again: aconst_null, athrow
            catch: pop, iinc 1 -1, iload_1, ifgt again, return""",
                               handlers=[("again", "catch", "catch", "java/lang/NullPointerException")]).save(self.dir)
        for options, makes_objects in ([], False), (["-Xdebug"], True):
            result = self.java(*options, "-Xmx2m", "-verbose:gc", "Lazy")
            self.check(result)
            self.assertEqual("<GC" in result.err, makes_objects)

    def test_catch_type_that_fails_to_resolve_replaces_the_exception(self):
        built = ClassFile("Replaced")
        built.method("inner", "()V", "start: aconst_null, athrow, catch: pop, return",
                     handlers=[("start", "catch", "catch", "Missing")])
        built.main(f"""
            start: invokestatic Replaced.inner ()V, return
            wrong: pop, ldc "caught as the first exception"
            right: {PRINT_OBJECT}, return""",
                   handlers=[("start", "wrong", "wrong", "java/lang/NullPointerException"),
                             ("start", "wrong", "right", "java/lang/LinkageError")]).save(self.dir)
        self.check(self.java("-Xverify:none", "Replaced"), out="java.lang.NoClassDefFoundError: Missing\n")

    def test_monitor_that_cannot_be_released_replaces_the_exception(self):
        self.compile("""
            public class Unbalanced {
                public static void main(String[] args) {
                    try {
                        new Releasing().run();
                    } catch (NullPointerException first) {
                        System.out.println("caught as the first exception");
                    } catch (IllegalMonitorStateException second) {
                        System.out.println(second.getClass().getName());
                    }
                }
            }""", "class Releasing { void run() {} }")
        ClassFile("Releasing").constructor().method("run", "()V", "aload_0, monitorexit, aconst_null, athrow",
                                                    SYNCHRONIZED).save(self.dir)
        self.check(self.java("Unbalanced"), out="java.lang.IllegalMonitorStateException\n")

    def test_frame_larger_than_the_stack_overflows_at_the_call(self):
        built = ClassFile("Huge")
        built.method("recurse", "()V", "invokestatic Huge.recurse ()V, return", max_locals=16000, max_stack=65535)
        built.main(f"start: invokestatic Huge.recurse ()V, return, catch: {PRINT_OBJECT}, return",
                   handlers=[("start", "catch", "catch", None)]).save(self.dir)
        for options in [], ["-Xss200k"]:
            self.check(self.java(*options, "Huge"), out="java.lang.StackOverflowError\n")

    def test_fault_near_address_zero_is_a_null_pointer_exception(self):
        ClassFile("Forged").main(f"start: bipush 8, arraylength, return, catch: {PRINT_OBJECT}, return",
                                 handlers=[("start", "catch", "catch", None)]).save(self.dir)
        self.check(self.java("-Xverify:none", "Forged"), out="java.lang.NullPointerException\n")

    def test_field_load_fused_with_its_aload_0_fails_at_the_getfield(self):
        """The handler covers the getfield alone, so it must see a null as the getfield's own failure."""
        built = ClassFile("Fused").constructor()
        built.field("value", "I")
        built.method("read", "(LFused;)I", "aload_0, start: getfield Fused.value I, ireturn, catch: pop, iconst_m1, "
                                           "ireturn", handlers=[("start", "catch", "catch", None)])
        read, print_int = "invokestatic Fused.read (LFused;)I", PRINT + "(I)V"
        # The first read quickens the getfield, a read after it fuses the pair, and the reads after that run it fused.
        built.main(f"""new Fused, dup, invokespecial Fused.<init> ()V, astore_1, aload_1, {read}, pop
                       aconst_null, {read}, {print_int}, aload_1, {read}, pop, aconst_null, {read}, {print_int}, return"""
                   ).save(self.dir)
        for options in [], ["-Xdebug"]:
            self.check(self.java(*options, "Fused"), out="-1\n-1\n")

    def test_trivial_methods_answer_as_their_code_says_and_fail_in_their_own_frame(self):
        """The invoker runs these without a frame; a null, a tool or another shape must still take the long way."""
        self.compile("""
            public class Trivial {
                int count;
                float ratio;
                long wide;
                Trivial next;

                int count() { return count; }
                final int fixed() { return count; }
                private Trivial hidden() { return next; }
                synchronized final int locked() { return count; }
                Trivial next() { return next; }
                float ratio() { return ratio; }
                long wide() { return wide; }
                int plusOne() { return count + 1; }
                void count(int value) { count = value; }
                void ratio(float value) { ratio = value; }
                void wide(long value) { wide = value; }
                void next(Trivial value) { next = value; }
                static int countOf(Trivial holder) { return holder.count; }
                static void countOf(Trivial holder, int value) { holder.count = value; }
                boolean ready() { return true; }
                static int minusOne() { return -1; }
                Object nothing() { return null; }
                Trivial self() { return this; }
                int echo(int value) { return value; }
                static int last(long high, int middle, int low) { return low; }
                static Object first(Object value, int ignored) { return value; }
                int low(long high, int middle, int low) { return low; }
                Object value(Object value, int ignored) { return value; }
                private void idle() {}
                final void rest(long ignored) {}
                static int countThrough(Trivial holder) { return holder.count(); }

                public static void main(String[] args) throws Exception {
                    Trivial a = new Trivial(), b = new Trivial();
                    a.next(b);
                    long sum = 0;
                    for (int i = 0; i < 1000; i++) {
                        a.count(i);
                        b.ratio(i / 4f);
                        b.wide(i * 0x100000000L);
                        countOf(b, countOf(a) + 1);
                        sum += a.count() + b.count() + (long) (b.ratio() * 4) + a.next().count() + b.wide();
                        sum += a.plusOne() + b.fixed() + a.hidden().count() + a.locked();
                        a.idle();
                        b.rest(sum);
                        sum -= countThrough(a);
                    }
                    for (int i = 0; i < 3; i++) {
                        System.out.print((a.ready() ? 5 : 0) + minusOne() + a.echo(i) + last(1L << 40, 7, i)
                                         + a.low(1L << 40, 7, i) + " ");
                        System.out.print((a.nothing() == null) + " " + (a.self() == a) + " ");
                        System.out.print(first(b, i).equals(b) + " " + (a.value(b, i) == b) + " ");
                    }
                    Object viaReflection = Trivial.class.getDeclaredMethod("count", new Class[0]).invoke(b, null);
                    System.out.println(sum + " " + viaReflection + " " + b.ratio);
                    for (int i = 0; i < 3; i++) {
                        try {
                            countOf(null);
                        } catch (NullPointerException e) {
                            System.out.print(e.getStackTrace()[0].getMethodName() + " ");
                        }
                        try {
                            countOf(null, i);
                        } catch (NullPointerException e) {
                            System.out.println(e.getStackTrace()[0].getMethodName());
                        }
                    }
                    try {
                        ((Trivial) null).idle();
                    } catch (NullPointerException e) {
                        System.out.println("idle: " + e.getStackTrace()[0].getMethodName());
                    }
                    int line = new Throwable().getStackTrace()[0].getLineNumber(); try { countThrough(null); }
                    catch (NullPointerException e) {
                        StackTraceElement[] trace = e.getStackTrace();
                        System.out.println("count: " + trace[0].getMethodName() + " " + trace[1].getMethodName() + " "
                                           + (trace[1].getLineNumber() == line));
                    }
                    // A class that overrides the getter is loaded only now, after its calls have been quickened.
                    System.out.println(countThrough((Trivial) Class.forName("Later").newInstance()));
                }
            }""", "class Later extends Trivial { int count() { return -count - 1; } }")
        total = sum(i + (i + 1) + i + (i + 1) + (i << 32) + (i + 1) + (i + 1) + (i + 1) for i in range(1000))
        answers = "".join(f"{4 + 3 * i} true true true true " for i in range(3))
        expected = (f"{answers}{total} 1000 249.75\n" + "countOf countOf\n" * 3 + "idle: main\n"
                    + "count: countThrough main true\n-1\n")
        self.check(self.java("Trivial"), out=expected)
        self.check(self.java("-Xdebug", "Trivial"), out=expected)
        older = harness.run([probe.make_home(self.dir / "home"), "Trivial"], cwd=self.dir,
                            env={"PROBE_CPU_FAMILY": "5"})
        self.check(older, out=expected)
        # A tool that listens for method entries hears of every call.
        traced = self.java("-Dkyx.dg.trc.methods=Trivial.count(),Trivial.countOf(),Trivial.echo(),Trivial.fixed(),"
                           "Trivial.idle(),Trivial.rest()", "-Dkyx.dg.trc.print=mt", "Trivial")
        self.check(traced, out=expected)
        entries = {"count": 6001, "countOf": 2006, "echo": 3, "fixed": 1000, "idle": 1000, "rest": 1000}
        for name, calls in entries.items():
            self.assertEqual(traced.err.count(f'EntryValues "Trivial" "{name}"'), calls, name)

    def test_breakpoint_that_no_debugger_set_is_an_error(self):
        ClassFile("Planted").main(f"start: .bytes 0xca, return, catch: {PRINT_OBJECT}, return",
                                  handlers=[("start", "catch", "catch", None)]).save(self.dir)
        for options in [], ["-Xdebug"]:
            self.check(self.java("-Xverify:none", *options, "Planted"),
                       out="java.lang.InternalError: Phantom breakpoint\n")

    @probe.NEEDED
    def test_tools_hear_of_everything_exactly_once(self):
        self.compile("""
            public class Watched {
                static long total;
                byte small;

                int fail() {
                    small = -2;
                    return small / (int) total;
                }

                static int pass(Watched watched) {
                    try {
                        return watched.fail();
                    } catch (ArithmeticException expected) {
                        total = 0x100000002L;
                        return 70000;
                    }
                }

                public static void main(String[] args) {
                    Object rows = new String[2][1];
                    if (rows instanceof Object[]) ((Object[]) rows)[0] = new String[] {"text"};
                    pass(new Watched());
                }
            }""")
        result = harness.run([probe.make_home(self.dir / "home"), "-Xdebug", "Watched"], cwd=self.dir,
                             env={"PROBE_CLASS": "Watched", "PROBE_PLANT": "breakpoint", "PROBE_EVENTS": "1"})
        self.check(result)
        # The program has no loop, so no instruction runs twice.
        steps, breaks = (re.findall(rf"(\S+): {event} (\d+)", result.err) for event in ("step", "break"))
        self.assertEqual(steps, breaks)
        self.assertEqual(len(steps), len(set(steps)))
        self.assertIn(("fail", "0"), steps)
        self.assertEqual([line for line in result.err.splitlines() if not re.search(": (step|break) ", line)], [
            "main: enter", "main: profiler enter with java/lang/Class",
            "<init>: enter", "<init>: profiler enter with Watched", "<init>: exit", "<init>: profiler exit",
            "pass: enter", "pass: profiler enter with java/lang/Class",
            "fail: enter", "fail: profiler enter with Watched",
            "fail: put small of Watched = fe", "fail: get small of Watched", "fail: get total of null",
            "fail: throw java/lang/ArithmeticException", "fail: profiler exit", "fail: exit",
            "pass: catch java/lang/ArithmeticException", "pass: put total of null = 100000002",
            "pass: exit", "pass: profiler exit with 11170",
            "main: exit", "main: profiler exit"])


if __name__ == "__main__":
    harness.main()
