"""The resettable machine: a host that runs use after use in one machine, and what makes a reset fail."""

import re

import harness

# A use, as a host runs it: 10 MB of garbage, finalizable objects both reachable and not, and what the class library
# keeps for a use in its caches and in the thread's locals.
USE = """
import java.lang.reflect.*;
import java.util.*;

public class Use {
    static final int FINALIZABLE = 5;
    static Object kept;
    static final ThreadLocal local = new ThreadLocal();

    static native void finalized();

    static final class Node {
        Node next;
        long a, b, c, d;
    }

    public static final class Texts extends ResourceBundle {
        protected Object handleGetObject(String key) { return "text of " + key; }
        public Enumeration getKeys() { return new Vector().elements(); }
    }

    public static final class Bean {
        private int size;
        public int getSize() { return size; }
        public void setSize(int size) { this.size = size; }
    }

    // The reset runs it between two uses, when there is no system class loader and it must not make one.
    protected void finalize() {
        ClassLoader.getSystemClassLoader();
        finalized();
    }

    public static void work() throws Exception {
        local.set(new Node());
        ResourceBundle.getBundle("Use$Texts").getString("greeting");
        java.beans.Introspector.getBeanInfo(Bean.class);
        InvocationHandler handler = new InvocationHandler() {
            public Object invoke(Object proxy, Method method, Object[] arguments) { return null; }
        };
        ((Runnable) Proxy.newProxyInstance(Use.class.getClassLoader(), new Class[] {Runnable.class}, handler)).run();

        Node list = null;
        for (int i = 0; i < 100000; i++) {
            Node node = new Node();
            node.next = i % 1000 == 0 ? null : list;
            list = node;
        }
        byte[] block = null;
        for (int i = 0; i < 80; i++) block = new byte[64 * 1024];
        kept = new Use();
        for (int i = 1; i < FINALIZABLE; i++) new Use();
    }

    public static void leaveInSystemStatic() throws Exception {
        work();
        System.getProperties().put("left behind", new Use());
    }

    public static void leaveThread() throws Exception {
        work();
        new Thread() {
            public void run() {
                try { Thread.sleep(600000); } catch (InterruptedException e) { }
            }
        }.start();
    }

    // Made but never started, of an application class and of the class library's.
    public static void leaveUnstartedThreads() throws Exception {
        work();
        new Thread() {
            public void run() {}
        };
        new Thread("never started");
    }

    public static void fail() { throw new IllegalStateException("left pending"); }
}
"""

MIDDLEWARE = """
public class Middleware {
    static int tidyups, reinitializations;
    static boolean tidy = true;

    static boolean kyxJVMTidyUp() {
        tidyups++;
        return tidy;
    }

    static void kyxJVMReinitialize() { reinitializations++; }

    public static String state() { return tidyups + " tidy-ups, " + reinitializations + " re-initialisations"; }

    public static void refuseTidyup() { tidy = false; }
}
"""

# Threads, a collection, class loading and an exception, as any program has them. Finalizers are left out: in a
# resettable machine those of the application's objects run at the next reset.
PROGRAM = """
public class Program {
    public static void main(String[] args) throws Exception {
        final StringBuffer seen = new StringBuffer();
        Thread worker = new Thread() { public void run() { seen.append("worker ran"); } };
        worker.start();
        worker.join();
        byte[][] kept = new byte[100][];
        for (int i = 0; i < 2000; i++) kept[i % 100] = new byte[10000];
        System.gc();
        try {
            Object absent = null;
            absent.hashCode();
        } catch (NullPointerException caught) {
            seen.append(", caught");
        }
        System.out.println(seen + ", " + Class.forName("Program$1").getName() + ", " + kept.length);
        System.exit(3);
    }
}
"""


class ResetTest(harness.VmTest):
    def setUp(self):
        super().setUp()
        self.compile(USE)
        self.compile(MIDDLEWARE, into="boot")

    def test_a_hundred_uses_each_reset_with_their_finalizers_run_in_bounded_memory(self):
        self.check(self.host("reset", "uses"), out="500 finalized\n", err="")

    def test_a_use_that_leaves_a_trace_fails_that_reset_and_every_later_one(self):
        for trace in "system-static", "thread", "exception":
            with self.subTest(trace):
                self.check(self.host("reset", trace), out="unresettable\n")

    # A group keeps its threads from their construction; those that a use never started go with the use.
    def test_threads_that_a_use_never_started_leave_no_trace(self):
        self.check(self.host("reset", "unstarted-threads"), out="resettable\n", err="")

    def test_middleware_is_tidied_and_initialised_again(self):
        self.check(self.host("reset", "middleware"), err="",
                   out="0 tidy-ups, 0 re-initialisations\n1 tidy-ups, 1 re-initialisations\n"
                       "2 tidy-ups, 2 re-initialisations\n3 tidy-ups, 2 re-initialisations\n")

    def test_the_event_log_tells_each_promotion_and_each_emptied_heap(self):
        result = self.host("reset", "system-static", env={"KYX_JAVA_OPTIONS": "-Dkyx.jvm.events.output=stderr"})
        self.check(result, out="unresettable\n")
        events = re.findall(r"^CLASS=(\w+)\nDESCRIPTION=(.*)$", result.err, re.MULTILINE)
        self.assertIn(("ResetTraceEvent", "The Heap has been Compacted"), events)
        promotion = re.compile(r"0x[0-9A-F]{8} in transient heap \(length 0x[0-9A-F]{8}\) promoted to 0x[0-9A-F]{8} - "
                               r"originally referenced from 0x[0-9A-F]{8}$")
        self.assertTrue(any(kind == "ResetTraceEvent" and promotion.match(text) for kind, text in events))

    def test_writers_that_keep_to_the_c_library_are_suspended_outside_it_at_each_reset(self):
        uses = 3
        self.check(self.host("reset", "writing", str(uses)), out=f"{uses * 5} finalized\n", err="")

    # Threads of the host's post events while each reset stops them, and the reset posts its own meanwhile: none waits
    # for another, and the log has every event of each poster, in its order.
    def test_events_posted_while_the_machine_is_reset_are_all_logged_in_order(self):
        uses = 20
        result = self.host("reset", "posting", str(uses))
        self.check(result, err="", out_has="posted\n")
        counts = [int(count) for count in result.out.split()[:-1]]
        log = (self.dir / "events.log").read_text()
        events = re.findall(r"^\[EVENT 0x([0-9a-f]+)\]\r?\n.*\r?\n.*\r?\nCLASS=(\w+)\r?\nDESCRIPTION=(.*?)\r?$", log,
                            re.MULTILINE)
        for poster, count in enumerate(counts):
            numbers = [int(number, 16) for number, kind, text in events if text == f"poster {poster}"]
            self.assertEqual(numbers, list(range(1, count + 1)), f"poster {poster}")
        self.assertEqual(events.count(("2", "ResetTraceEvent", "The Heap has been Compacted")), uses)

    def test_a_program_runs_in_a_resettable_machine_as_in_any_other(self):
        self.compile(PROGRAM)
        for options in [], ["-Xresettable"]:
            with self.subTest(options):
                self.check(self.java(*options, "Program"), status=3, out="worker ran, caught, Program$1, 100\n", err="")


if __name__ == "__main__":
    harness.main()
