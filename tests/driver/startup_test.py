"""Where options come from, where the machine finds itself, and what it loads while it starts."""

import concurrent.futures
import re
import shutil
import unittest
import zipfile

import harness
import required_panics

SHOW = """
public class Show {
    public static void main(String[] names) {
        for (int i = 0; i < names.length; i++) {
            boolean heap = names[i].equals("heap");
            System.out.println(heap ? "" + (Runtime.getRuntime().maxMemory() >> 20) : System.getProperty(names[i]));
        }
    }
}"""


class StartupTest(harness.VmTest):
    def setUp(self):
        super().setUp()
        self.compile(SHOW)

    def copy_home(self):
        # Deeper than the 260 characters that a fixed buffer might have, where the system allows it: Windows loads
        # no library from so deep a place.
        home = self.dir / ("deep " * (8 if harness.WINDOWS else 40)) / ("er" * (20 if harness.WINDOWS else 60))
        shutil.copytree(harness.HOME, home, ignore=shutil.ignore_patterns("javac"))
        return home

    def java_of(self, home, *arguments, **settings):
        return harness.run([home / "bin" / "java", *arguments], cwd=self.dir, **settings)

    def test_a_bad_option_fails_creation(self):
        self.check(self.java("-Xss999", "Show"), status=1, err_has="JVMCI137: Bad native stack size: -Xss999\n"
                   "JVMCI123: Unable to parse 1.2 format supplied options - rc=-6\n")
        self.check(self.java("-Xfoo", "Show"), status=1, err_has="Unrecognized option: -Xfoo\n")
        self.check(self.java("-Xmx4g", "Show"), status=1, err_has="JVMCI140")
        self.check(self.java("-Xargencoding:foo", "Show"), err="JVMCI151: Illegal option: -Xargencoding:foo\n")

    def test_values_are_read_whole(self):
        for option, message in [
            ("-Xmx", "JVMCI140: Bad max heap size: -Xmx\n"),
            ("-Xmx0", "JVMCI140: Bad max heap size: -Xmx0\n"),
            ("-Xmxk", "JVMCI140: Bad max heap size: -Xmxk\n"),
            ("-Xmsm", "JVMCI139: Bad init heap size: -Xmsm\n"),
            ("-Xms1mm", "JVMCI139: Bad init heap size: -Xms1mm\n"),
            ("-Xgcthreads1x", "JVMCI131: Invalid number of threads: -Xgcthreads1x\n"),
            ("-Xgcthreads1.5", "JVMCI131: Invalid number of threads: -Xgcthreads1.5\n"),
            ("-Xmaxf", "JVMCI141: Bad maxHeapFreePercent size: -Xmaxf\n"),
            ("-Xminf0.3x", "JVMCI142: Bad minHeapFreePercent size: -Xminf0.3x\n"),
            ("-Xloratio", "Bad Large Object Area ratio in heap : -Xloratio\n"),
            ("-Xp1kq", "JVMCI167: Bad pCluster initial size -Xp1kq\n"),
            ("-Xconcurrentlevelx", "JVMCI133: Bad concurrent GC level: -Xconcurrentlevelx\n"),
            ("-Xconcurrentbackground-1", "Bad number of concurrent background threads: -Xconcurrentbackground-1\n"),
            ("-Xconcurrentbackgroundx", "Bad number of concurrent background threads: -Xconcurrentbackgroundx\n"),
            ("-Xmmit=10,x", "JVMCI157: Bad KYX_MIXED_MODE_VALUE : -Xmmit=10,x\n"),
            ("-Xverbosegclog:gc#.log,5x,1000", "JVMCI134: Incorrect usage of -Xverbosegclog\n"),
        ]:
            with self.subTest(option=option):
                self.check(self.java(option, "Show"), status=1, err_has=message)
        self.check(self.java("-Xmx64mb", "-Xms8MB", "-Xmaxf.5", "-Xgcthreads+2", "Show", "heap"), out="64\n")

    def test_a_failed_host_allocation_fails_creation_unless_the_machine_cannot_go_on(self):
        # Only the allocations that required_panics lists end the machine; every other failure makes creation fail,
        # and the program that embeds the machine goes on.
        announcement = "memprobe: failing allocation"

        def attempt(number):
            result = self.java("Show", env={"KYX_MEMPROBE": f"fail={number}"})
            if announcement not in result.err or result.status == 0:
                return None
            panic = required_panics.panic_of(result.err)
            if result.status == 1 and not panic:
                return None
            return None if panic and required_panics.required(panic) else f"fail={number}: {result}"

        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            faults = [fault for fault in pool.map(attempt, range(1, 1200, 3)) if fault]
        self.assertEqual(faults, [])

    def test_what_the_machine_cannot_do_fails_creation(self):
        for option, message in [
            ("-Xconcurrentbackground1000000000", "Bad number of concurrent background threads: 1000000000"),
            ("-Xss2047m", "system threads with stacks of 2146435072 bytes"),
            ("-Xgcthreads2147483647", "No room for 2147483649 system threads"),
            ("-Xnm100000000", "Bad number of monitors"),
            ("-Xnm-1", "Bad number of monitors"),
            # Rotating log files need a "#" for the number, and both counts.
            ("-Xverbosegclog:gc.log,5,1000", "JVMST095: Incorrect usage of -Xverbosegclog\n"),
            ("-Xverbosegclog:gc#.log,0,1000", "JVMST090: Incorrect usage of -Xverbosegclog\n"),
        ]:
            with self.subTest(option=option):
                self.check(self.java(option, "Show"), status=1, err_has=message)
        self.check(self.java("-Xconcurrentlevel0", "-Xconcurrentbackground0", "-Xconmeter0", "-Xdisablejavadump",
                             "-Xss100m", "-Xgcthreads2", "Show"), err="")

    def test_settings_that_would_do_nothing_are_refused(self):
        self.write("trace.properties", "NUMBUFFERS=0\n")
        unselected = 'no trace point matches "nosuch"'
        for options, variables, message in [
            # The early trace variable is the print or iprint property given sooner: both refuse the same selections.
            (["-Dkyx.dg.trc.print=nosuch"], {}, unselected),
            ([], {"KYX_EARLY_TRACE": "print=nosuch"}, unselected),
            ([], {"KYX_EARLY_TRACE": "IPRINT=dg,nosuch"}, unselected),
            ([], {"KYX_EARLY_TRACE": "print=BackTrace"}, "JVMDG163: The Backtrace trace option is not supported"),
            (["-Xmaxe1k", "-Xmine1g"], {}, "Incompatible minimum and maximum heap expansion sizes specified"),
            (["-Dkyx.dg.trc.numbuffers=-1"], {}, "Bad number of trace buffers: -1"),
            (["-Dkyx.dg.trc.numbuffers=99999999"], {}, "Bad number of trace buffers: 99999999"),
            (["-Dkyx.dg.trc.properties=trace.properties"], {}, "Bad number of trace buffers: 0"),
        ]:
            with self.subTest(options=options, variables=variables):
                self.check(self.java(*options, "Show", env=variables), status=1, err_has=message)
        # Their sound forms, and the empty property, whose name and value are both empty.
        self.check(self.java("-Xmaxe1m", "-Xmine1m", "-Dkyx.dg.trc.numbuffers=20", "-D", "-D=", "Show", "heap"),
                   out_has="\n", err="JVMDG200: Diagnostics system property kyx.dg.trc.numbuffers=20\n")
        early = self.java("Show", env={"KYX_EARLY_TRACE": "print=dgInitProperties"})
        self.check(early, err_has="> dgInitProperties")

    @unittest.skipIf(harness.WINDOWS, "only Linux has /dev/full")
    def test_a_verbose_log_that_cannot_be_written_is_told_and_goes_to_standard_error(self):
        self.compile("public class Collect { public static void main(String[] a) { System.gc(); } }")
        result = self.java("-verbose:gc", "-Xverbosegclog:/dev/full", "Collect")
        self.check(result, err_has=["Write failed for verbose:gc output file /dev/full: No space left on device\n"
                                    "-verbose:gc output will be written to stderr\n", "<GC(1): GC cycle started"])

    def test_later_sources_override_earlier_ones(self):
        self.write("options", "# -Xfoo\r\n\t-Db=file -Djoined=one \\\r\n  two\n")
        self.write("comments", "# nothing\n")
        result = self.java("-Xoptionsfile=options", "-Da=cmd", "-Xmx64m", "-Xservice=-Dc='x y'", "Show",
                           "a", "b", "c", "joined", "heap", "java.vm.name", "java.compiler",
                           env={"KYX_JAVA_OPTIONS": "-Da=env -Xmx32m -Xoptionsfile=comments  "})
        self.check(result, out="cmd\nfile\nx y\nonetwo\n64\nHeirloom VM\nvorc\n", err="")
        self.write("options", "-Xmx16m")
        self.check(self.java("-Xservice=-Xmx8m", "-Xoptionsfile=options", "-Xmx64m", "Show", "heap"), out="8\n")

    def test_a_malformed_source_fails_creation(self):
        self.write("empty", "")
        self.write("stray", "-Xrs word")
        for option, variable, message in [
            ("-Xoptionsfile=missing", "", "JVMCI025: Unable to open options file missing\n"),
            ("-Xoptionsfile=empty", "", "JVMCI028: Error reading options file: empty\n"
                                        "          fread() returns 0: Success\n"),
            ("-Xoptionsfile=stray", "", "JVMCI031: Bad entry in options file: word\n"),
            ("-Xservice='-Xrs'", "", "JVMCI124: Bad Service Option: '-Xrs\n"),
            ("-Xrs", " -Xrs", "JVMCI117: Bad KYX_JAVA_OPTIONS: [ -Xrs]\n"),
            ("-Xrs", "-Xrs\t-Xrs", "JVMCI119: Error parsing KYX_JAVA_OPTIONS java options - rc=-6\n"),
        ]:
            with self.subTest(option=option, variable=variable):
                self.check(self.java(option, "Show", env={"KYX_JAVA_OPTIONS": variable}), status=1, err_has=message)

    def test_the_argument_encoding_applies_to_properties(self):
        for option, value, expected in [
            ("-Xargencoding", r"a\u0041\u00e9\u005C\x\u00", r"aAé\\x\u00"),
            ("-Xargencoding:utf8", r"é\u0041", r"é\u0041"),
            # The bytes of the argument, each a character: the platform gives them in its encoding.
            ("-Xnoargsconversion", "é", "é".encode(harness.ENCODING).decode("latin-1")),
        ]:
            self.check(self.java(option, f"-Dp={value}", "Show", "p"), out=expected + "\n")

    def test_a_moved_home_builds_its_boot_class_path(self):
        home = self.copy_home()
        for name in "endorsed/z.JAR", "endorsed/a.zip", "endorsed/notes.txt", "kyxmore.jar", "kyx.jar.jar":
            zipfile.ZipFile(home / "lib" / name, "w").close()
        separator = harness.PATH_SEPARATOR
        (home / "lib" / "bootclass.path").write_text(f"# a comment\nM1{separator}\r\nM2{separator}\n")
        lib = home / "lib"
        endorsed = [lib / "endorsed" / "a.zip", lib / "endorsed" / "z.JAR"]
        core = harness.native_path(lib / "core.jar")
        built_in = [lib / name for name in ("core.jar", "graphics.jar", "security.jar", "server.jar", "xml.jar",
                                            "charsets.jar", "kyxmore.jar")]

        def boot_path(*elements):
            return harness.search_path(*map(harness.native_path, elements)) + "\n"

        result = self.java_of(home, "-Xbootclasspath/p:A", "-Xbootclasspath/a:B", "Show", "java.home",
                              "sun.boot.class.path")
        self.check(result, out=harness.native_path(home) + "\n" +
                   boot_path("A", *endorsed, "M1", "M2", *built_in, "B"), err="")
        # An empty element would put the current directory on the path.
        result = self.java_of(home, "-Dkyx.jvm.bootclasspath=", "-Djava.endorsed.dirs=", f"-Xbootclasspath:{core}",
                              "-Xbootclasspath/a:", "Show", "sun.boot.class.path")
        self.check(result, out=core + "\n")
        (lib / "bootclass.path").write_text("# only a comment\n")
        result = self.java_of(home, "-Djava.endorsed.dirs=", "Show", "sun.boot.class.path")
        self.check(result, out=boot_path(*built_in))

        sigchn = home / "bin" / harness.library_file("sigchn")
        sigchn.unlink()
        self.check(self.java_of(home, "Show"), status=1,
                   err_has=f"Unable to find sigchn, path used {harness.native_path(sigchn)}\nJVMCI171")

    def test_the_usage_text_comes_from_the_catalogue_of_the_locale(self):
        self.check(self.java("-X"), out_has="-Xmx", err="")
        home = self.copy_home()
        (home / "lib" / "java_de.properties").write_bytes(
            b"heirloom.xusagex=no\r\n\theirloom.xusage = a%1b%2c%%d\\n\\\r\n \\u00e4\\ud83d\\ude00\\q%\r\nother=1")
        self.check(self.java_of(home, "-X", env={"LC_ALL": "de_CH.UTF-8"}),
                   out=f"ab{harness.PATH_SEPARATOR}c%d\n {harness.as_converted('ä😀')}\\q%\n")
        (home / "lib" / "java.properties").unlink()
        self.check(self.java_of(home, "-X", env={"LC_ALL": "C"}), status=1, err="XUsage: not available\n")

    def test_agents_start_in_order_until_one_refuses(self):
        self.check(self.java("-Xrunstartup_agent:a=1:b", "-Xrunstartup_agent", "Show"), out="agent [a=1:b]\nagent []\n")
        self.check(self.java("-Xrunstartup_agent:refuse", "-Xrunstartup_agent:late", "Show"), status=1,
                   out="agent [refuse]\n", err_has=("JVMCI159", "JVMCI098: xmloadJVMHelperLib startup_agent refuse"))
        hprof = harness.library_file("hprof")
        self.check(self.java("-Xhprof", "Show"), status=1, err_has=f'JVMCI158: Can\'t load "{hprof}", because ')

    def test_a_library_can_replace_a_component(self):
        for code, eyecatcher in ("ci", "CORE"), ("st", "STOR"):
            self.check(self.java(f"-Dkyx.load.{code}=startup_agent", "Show"), status=1,
                       out=f"init of {eyecatcher} in MAIN\n")
        self.check(self.java("-Dkyx.load.st=absent", "-Dkyx.load.cl=startup_agent", "Show", "java.vm.version"),
                   out="1.4.2\n", err_has=("JVMCI106: Failed to find library absent\n", "entry point clInit"))

    def test_verbose_start_up_names_the_components_in_order(self):
        result = self.java("-Dkyx.ci.verbose", "Show")
        self.check(result, err_has="Loaded VHAL successfully\n")
        self.assertEqual(re.findall(r"Loading Subcomponent (\w+)", result.err), ["xm", "dc", "lk", "st", "cl", "xe"])
        self.assertRegex(result.err, r"ciCreateJVM\(\), rc \[0\], traceArgs rc \[0\], jvm pointer = \[[0-9A-F]{8}\]")

    def test_assertion_options_reach_the_classes(self):
        checks = "public static boolean on() { try { assert false; } catch (AssertionError e) { return true; } " \
                 "return false; }"
        self.compile(*(f"package {package}; public class {name} {{ {checks} }}"
                       for package, name in [("p", "A"), ("p", "B"), ("p.q", "C")]),
                     f"""public class Main {{ {checks}
                        public static void main(String[] args) {{
                            // A loader that changes a setting first takes over those of the options.
                            if (args.length > 0) Main.class.getClassLoader().setClassAssertionStatus("Other", true);
                            System.out.println(p.A.on() + " " + p.q.C.on() + " " + p.B.on() + " " + on());
                        }} }}""")
        for arguments in [], ["through the loader"]:
            self.check(self.java("-ea:p...", "-ea:p.B", "-da:p.B", "Main", *arguments), out="true true false false\n")


if __name__ == "__main__":
    harness.main()
