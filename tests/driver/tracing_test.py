"""Trace options, and what the engine makes of them."""

import re

import harness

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

POINT = re.compile(r"^\d\d:\d\d:\d\d\.\d{6} (\d+) (\w+) (0x[0-9a-f]+) +([<>-]) (\w+)(.*)$", re.MULTILINE)


def option(keyword, value=None):
    return f"-Dkyx.dg.trc.{keyword}" + ("" if value is None else f"={value}")


def components(text):
    return {point[2] for point in POINT.finditer(text)}


class Tracing(harness.VmTest):
    def work(self, *options, arguments=(), rounds=3, **settings):
        self.compile(WORKER)
        result = self.java(*options, f"-Drounds={rounds}", "Work", *arguments, **settings)
        self.check(result, out_has=f"{300 * rounds}\n")
        return result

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

    def test_counts_are_exact(self):
        result = self.work(option("count", "JVM_FreeMemory"), arguments=["x"] * 17)
        self.assertRegex(result.err, r"count 17 ci \w+ > JVM_FreeMemory\n")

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
            ([option("methods", "*.*")], {}, "Method trace is not supported"),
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
        self.assertEqual([point[6] for point in POINT.finditer(result.err)], [
            " 3 of 4", complaint % "few", " name x", " name [Null Pointer]", "  12.2%", " %n%s", " wide 1099511627776",
            complaint % "many"])


if __name__ == "__main__":
    harness.main()
