"""The monitor pool's messages, foreign threads, signals, and the process's end while threads come and go."""

import concurrent.futures
import re
import signal
import subprocess

import harness

POOL = """
public class Pool {
    public static void main(String[] args) throws Exception {
        Object[] live = new Object[100];
        for (int i = 0; i < live.length; i++) {
            synchronized (live[i] = new Object()) { live[i].wait(1); }
        }
        java.util.Arrays.fill(live, null);
        System.gc();
        System.out.println("done");
    }
}
"""

HOOKED = """
public class Hooked {
    public static void main(String[] args) throws Exception {
        Runtime.getRuntime().addShutdownHook(new Thread() {
            public void run() { System.out.println("hook"); }
        });
        System.out.println("ready");
        System.in.read();
        System.out.println("went on");
    }
}
"""

# Daemons that start threads, which end at once, until the process ends: by System.exit, or after main.
CHURNING = """
public class Churning {
    public static void main(String[] args) throws Exception {
        for (int i = 0; i < 4; i++) {
            Thread starter = new Thread() {
                public void run() {
                    for (;;) new Thread().start();
                }
            };
            starter.setDaemon(true);
            starter.start();
        }
        Thread.sleep(50);
        if (args.length > 0) System.exit(3);
        System.out.println("main ends");
    }
}
"""


LOCKING = """
public class Locking {
    public static void main(String[] args) {
        Object lock = new Object();
        for (int i = 0; i < 1000; i++) {
            synchronized (lock) {}
        }
    }
}
"""


class InlineLocks(harness.VmTest):
    def test_traced_locking_leaves_the_inline_paths_for_the_facade(self):
        self.compile(LOCKING)
        result = self.java("-Dkyx.dg.trc.highuse=lk", "-Dkyx.dg.trc.count=lkMonitorEnter,lkMonitorExit", "Locking")
        for name in "lkMonitorEnter", "lkMonitorExit":
            count = re.search(rf"count (\d+) lk \w+ > {name}\n", result.err)
            self.assertTrue(count and int(count[1]) >= 1000, result)


class SignalTest(harness.VmTest):
    def signalled(self, number, *options, survives=False, ignored=()):
        """The status, and the output after the first line, of a waiting program that is sent the signal."""
        def set_dispositions():
            for each in signal.SIGINT, signal.SIGHUP, signal.SIGQUIT:
                signal.signal(each, signal.SIG_IGN if each in ignored else signal.SIG_DFL)

        if harness.WINDOWS and number != signal.SIGINT:
            self.skipTest("of Linux's signals Wine turns only SIGINT into the console's event, Ctrl+C")
        with subprocess.Popen(harness.windows_program([harness.JAVA, *options, "Hooked"]), cwd=self.dir,
                              env=harness.environment(), text=True, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              preexec_fn=set_dispositions) as process:
            self.addCleanup(process.kill)
            self.assertEqual(process.stdout.readline(), "ready\n")
            process.send_signal(number)
            if survives:
                process.stdin.close()
            return process.wait(harness.TIME_LIMIT), process.stdout.read()


class Repeatable(SignalTest):
    """What scripts/stress also runs, many times over."""

    def test_the_pool_grows_by_half_and_takes_back_the_monitors_of_dead_objects(self):
        self.compile(POOL)
        result = self.java("-Xverbosemongc", "Pool")
        self.check(result, err="", out_has=["JVMLK012: <Expanding monitor pool by 16 monitors to 48>\n", "done\n"])
        self.assertRegex(result.out, r"JVMLK014: <Monitor cache GC freed (9\d|10\d) of \d+ monitors in \d+ ms")
        self.check(self.java("-Xnm1", "Pool"), out="done\n")

    def test_a_process_ends_cleanly_while_threads_start_and_end(self):
        # Under Wine a thread that the system was setting up or taking down just as the process ended made it fault
        # now and then (a few runs in a hundred of this program).
        self.compile(CHURNING)

        def attempt(number):
            result = self.java("Churning", *["exit"] * (number % 2))
            expected = (3, "") if number % 2 else (0, "main ends\n")
            return None if (result.status, result.out) == expected and result.err == "" else str(result)

        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            self.assertEqual([fault for fault in pool.map(attempt, range(80)) if fault], [])

    def test_foreign_threads_join_the_main_group_under_their_names(self):
        self.check(self.host("threads", "attach"), err="",
                   out="Thread[worker,5,main]\nThread[ends attached,5,main] daemon\nThread[back again,5,main]\n")

    def test_termination_runs_the_hooks_unless_signals_are_reduced(self):
        self.compile(HOOKED)
        self.assertEqual(self.signalled(signal.SIGTERM), (128 + 15, "hook\n"))
        self.assertEqual(self.signalled(signal.SIGTERM, "-Xrs"), (-signal.SIGTERM, ""))


class Signals(SignalTest):
    def test_the_signals_of_a_terminal(self):
        self.compile(HOOKED)
        self.assertEqual(self.signalled(signal.SIGINT), (128 + 2, "hook\n"))
        if harness.WINDOWS:
            self.skipTest("Wine's own ending of a program that leaves Ctrl+C to the system is not Windows's")
        self.assertEqual(self.signalled(signal.SIGINT, "-Xnosigint"), (-signal.SIGINT, ""))
        self.assertEqual(self.signalled(signal.SIGHUP), (128 + 15, "hook\n"))
        self.assertEqual(self.signalled(signal.SIGHUP, survives=True, ignored=[signal.SIGHUP]), (0, "went on\nhook\n"))
        self.assertEqual(self.signalled(signal.SIGQUIT, survives=True), (0, "went on\nhook\n"))

    def test_java_cannot_have_the_machines_signals_or_unknown_ones(self):
        self.check(self.host("threads", "register"), err="")

    def test_a_fatal_signal_is_reported_chained_and_ends_the_process(self):
        # Windows names the exception, and its runtime raises a signal only in the process itself.
        if harness.WINDOWS:
            fault, sent, aborted = ("Fatal signal 11 (exception 0xC0000005) at instruction 0x",
                                    "Fatal signal 11, raised in the process", "Fatal signal 22, raised in the process")
        else:
            fault, sent, aborted = ("Fatal signal 11 (Segmentation fault) at instruction 0x",
                                    "Fatal signal 11 (Segmentation fault), sent by", "Fatal signal 22 (Aborted)")
        for how, status, out, err in [
            ("fault", harness.FAULTED, "own handler\nabort hook\n", fault),
            ("sent", harness.FAULTED, "own handler\nabort hook\n", sent),
            ("abort", harness.ABORTED, "abort hook\n", aborted),
            ("faulting-hook", harness.FAULTED, "own handler\n", "JVMXM003: Exception 11 Caught during Abort"),
            ("aborting-hook", harness.ABORTED, "own handler\n", fault),
        ]:
            with self.subTest(how):
                self.check(self.host("threads", "crash", how), status=status, out=out, err_has=err)

    def test_the_environment_can_switch_the_handlers_off(self):
        self.check(self.host("threads", "crash", "abort", env={"KYX_NOSIGHANDLER": "1"}), out="", err="",
                   status=harness.ABORTED)


harness.main()
