"""The resettable machine: a host that runs use after use in one machine, and what makes a reset fail."""

import harness

# A use, as a host runs it: 10 MB of garbage, and finalizable objects both reachable and not.
USE = """
public class Use {
    static final int FINALIZABLE = 5;
    static Object kept;

    static native void finalized();

    static final class Node {
        Node next;
        long a, b, c, d;
    }

    protected void finalize() { finalized(); }

    public static void work() {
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

    public static void leaveInSystemStatic() {
        work();
        System.getProperties().put("left behind", new Use());
    }

    public static void leaveThread() {
        work();
        new Thread() {
            public void run() {
                try { Thread.sleep(600000); } catch (InterruptedException e) { }
            }
        }.start();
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

# Threads, finalizers, a collection and an exception, as any program has them.
PROGRAM = """
public class Program {
    static int finalized;

    protected void finalize() { synchronized (Program.class) { finalized++; } }

    public static void main(String[] args) throws Exception {
        final StringBuffer seen = new StringBuffer();
        Thread worker = new Thread() { public void run() { seen.append("worker ran"); } };
        worker.start();
        worker.join();
        for (int i = 0; i < 1000; i++) new Program();
        byte[][] kept = new byte[100][];
        for (int i = 0; i < 2000; i++) kept[i % 100] = new byte[10000];
        System.gc();
        System.runFinalization();
        try {
            Object absent = null;
            absent.hashCode();
        } catch (NullPointerException caught) {
            seen.append(", caught");
        }
        System.out.println(seen + ", " + (finalized > 0 ? "finalized" : "nothing finalized"));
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

    def test_middleware_is_tidied_and_initialised_again(self):
        self.check(self.host("reset", "middleware"), err="",
                   out="0 tidy-ups, 0 re-initialisations\n1 tidy-ups, 1 re-initialisations\n"
                       "2 tidy-ups, 2 re-initialisations\n3 tidy-ups, 2 re-initialisations\n")

    def test_a_program_runs_in_a_resettable_machine_as_in_any_other(self):
        self.compile(PROGRAM)
        for options in [], ["-Xresettable"]:
            with self.subTest(options):
                self.check(self.java(*options, "Program"), status=3, out="worker ran, caught, finalized\n", err="")


if __name__ == "__main__":
    harness.main()
