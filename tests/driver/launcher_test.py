"""The java command: its options, its messages and exit statuses, archives, and the examples."""

import io
import re
import signal
import struct
import subprocess
import zipfile

import harness

EXAMPLES = harness.ROOT / "examples"

APP = """
package app;
import java.io.*;
public class Main {
    public static void main(String[] args) throws IOException {
        BufferedReader text = new BufferedReader(new InputStreamReader(Main.class.getResourceAsStream("text")));
        System.out.println(text.readLine() + " " + lib.Helper.describe(args));
    }
}"""
HELPER = """
package lib;
public class Helper {
    public static String describe(String[] args) { return java.util.Arrays.asList(args).toString(); }
}"""

ENDINGS = """
public class Endings {
    public static void main(String[] args) throws Exception {
        Runtime.getRuntime().addShutdownHook(new Thread() {
            public void run() { System.out.print("hook"); System.out.write('!'); }
        });
        System.out.write('>');
        if (args[0].equals("exit")) System.exit(7);
        if (args[0].equals("halt")) Runtime.getRuntime().halt(9);
        if (args[0].equals("throw")) throw new IllegalStateException("outer: " + args[0]);
        if (args[0].equals("hang")) { System.out.println(); Thread.sleep(60000); }
        final Thread main = Thread.currentThread();
        new Thread() {
            public void run() {
                try { main.join(); } catch (InterruptedException e) { return; }
                System.out.print("survivor ");
            }
        }.start();
    }
}"""


def archive(entries, method=zipfile.ZIP_DEFLATED):
    content = io.BytesIO()
    with zipfile.ZipFile(content, "w", method) as out:
        for name, data in entries.items():
            out.writestr(name, data)
    return content.getvalue()


def with_local_extra(single, extra):
    """The archive of one entry with `extra` added to the extra field of its local header but not of its record in the
    directory, as some tools write them."""
    name_length, extra_length = struct.unpack_from("<HH", single, 26)
    data = 30 + name_length + extra_length
    padded = single[:28] + struct.pack("<H", extra_length + len(extra)) + single[30:data] + extra + single[data:]
    end = padded.rindex(b"PK\x05\x06")
    directory = struct.unpack_from("<I", padded, end + 16)[0]
    return padded[:end + 16] + struct.pack("<I", directory + len(extra)) + padded[end + 20:]


class LauncherTest(harness.VmTest):
    def test_examples_run_silently_under_the_jni_checks(self):
        self.compile(*EXAMPLES.glob("*.java"))
        compiler = ["i686-w64-mingw32-gcc"] if harness.WINDOWS else ["gcc", "-m32", "-fPIC"]
        self.check(harness.run([*compiler, "-shared", f"-I{harness.HOME}/include", EXAMPLES / "native.c",
                                "-o", self.dir / harness.library_file("native")]))
        greeted = "w\u00f6rld \U0001F600"
        for arguments, out in [(["Hello", greeted], f"Hello, {harness.as_converted(greeted)}!\n"),
                               (["Threads"], "9592 primes below 100000\n"),
                               (["Native"], "so far: 3\nso far: 7\nso far: 12\nsum: 12\n")]:
            self.check(self.java("-Xcheck:jni", "-Djava.library.path=.", *arguments), out=out, err="")

    def test_class_path_comes_from_the_options_or_else_the_environment(self):
        self.compile(EXAMPLES / "Hello.java", into="classes")
        self.check(self.java("Hello", env={"CLASSPATH": harness.search_path("missing", "classes")}), out="Hello, world!\n")
        self.check(self.java("-cp", "missing", "-classpath", "classes", "-showversion", "Hello", "-version",
                             env={"CLASSPATH": "missing"}), out="Hello, -version!\n", err_has='java version "1.4.2"')

    def test_information_options(self):
        self.check(self.java("-version"), out="", err_has=['java version "1.4.2"', "Heirloom VM"])
        self.check(self.java("-help"), out_has="Usage: java", err="")
        self.check(self.java("-X"), out_has=["-Xbootclasspath/a:PATH", "-XossSIZE", "A size may end in k, m or g.\n"],
                   err="")
        self.check(self.java(), status=1, err_has="Usage: java")
        self.check(self.java("-cp"), status=1, err="Error: -cp requires a class path\n")

    def test_every_nonstandard_option_of_the_machine_is_listed(self):
        table = (harness.ROOT / "vm/core/options.cpp").read_text()
        accepted = set(re.findall(r'\{"(-X[^"]+)", k(?:Exact|Prefix)', table))
        accepted |= {"-Xoptionsfile=", "-Xservice="}  # rows named by constants
        self.assertGreater(len(accepted), 60)
        listing = self.java("-X").out
        listed = set(re.findall(r"-X[\w:/=]+", listing))
        for option in sorted(accepted):
            with self.subTest(option):
                self.assertTrue(any(name.startswith(option.rstrip(":=")) for name in listed), listing)

    def test_compressed_archive_with_resource_and_class_path(self):
        self.compile(APP, HELPER, into="classes")
        compiled = lambda name: {name: (self.dir / "classes" / name).read_bytes()}
        manifest = "Manifest-Version: 1.0\r\nmain-class: app.M\r\n ain\r\nClass-Path: gone.jar ../lib.jar\r\n\r\n"
        self.write("lib.jar", with_local_extra(archive(compiled("lib/Helper.class"), zipfile.ZIP_STORED),
                                               struct.pack("<HH", 0xCAFE, 0)))
        self.write("bin/app.jar", b"#!a prefix\n" + archive(
            {"META-INF/MANIFEST.MF": manifest, "app/text": "greeting\n", **compiled("app/Main.class")}))
        self.check(self.java("-cp", "ignored", "-jar", "bin/app.jar", "a", "b c"), out="greeting [a, b c]\n", err="")

    def test_a_class_path_of_tens_of_thousands_of_elements_is_searched_in_order(self):
        self.compile(HELPER, "public class Far { public static void main(String[] args) { "
                             "System.out.println(lib.Helper.describe(args)); } }", into="classes")
        self.write("lib.jar", archive({"lib/Helper.class": (self.dir / "classes/lib/Helper.class").read_bytes()}))
        names = [f"gone{n}/" for n in range(40000)] + ["lib.jar"] + [f"gone{n}/" for n in range(0, 40000, 7)]
        path = " ".join(names)
        folded = "\r\n ".join(path[at:at + 70] for at in range(0, len(path), 70))
        manifest = f"Manifest-Version: 1.0\r\nMain-Class: Far\r\nClass-Path: {folded}\r\n\r\n"
        self.write("far.jar", archive({"META-INF/MANIFEST.MF": manifest,
                                       "Far.class": (self.dir / "classes/Far.class").read_bytes()}))
        self.check(self.java("-jar", "far.jar", "x"), out="[x]\n", err="")

    def test_extension_directory_is_searched_before_the_class_path(self):
        self.compile(HELPER, """public class Which { public static void main(String[] args) {
            System.out.println(lib.Helper.class.getClassLoader() == Which.class.getClassLoader().getParent()); } }""")
        self.write("ext/lib.jar", archive({"lib/Helper.class": (self.dir / "lib/Helper.class").read_bytes()}))
        self.check(self.java("-Djava.ext.dirs=ext", "Which"), out="true\n")

    def test_programs_that_cannot_start(self):
        self.compile("class Hidden { static void main(String[] args) {} }",
                     "class Instance { public void main(String[] args) {} }",
                     "class Broken { static int x = 1 / Integer.parseInt(\"0\"); }",
                     "class Needs { static Object x = new Gone(); public static void main(String[] args) {} }",
                     "class Orphan extends Gone { public static void main(String[] args) {} }", "class Gone {}")
        (self.dir / "Gone.class").unlink()
        self.write("plain.jar", archive({"META-INF/MANIFEST.MF": "Manifest-Version: 1.0\n\nMain-Class: Hidden\n"}))
        self.write("junk.jar", "this is no archive")
        sound = archive({"Gone.class": bytes(200)})
        self.write("torn.jar", sound[:40] + b"\xff" * 4 + sound[44:])
        for arguments, message in [
            (["Missing"], "cannot load main class Missing: java.lang.NoClassDefFoundError"),
            (["Hidden"], "class Hidden has no method public static void main(String[])"),
            (["Instance"], "class Instance has no method public static void main(String[])"),
            (["Broken"], "Caused by: java.lang.ArithmeticException"),
            (["Needs"], 'Exception in thread "main" java.lang.NoClassDefFoundError: Gone\n\tat Needs.<clinit>'),
            (["Orphan"], "cannot load main class Orphan: java.lang.NoClassDefFoundError: Gone"),
            (["-jar", "plain.jar"], "no Main-Class attribute in the manifest of plain.jar"),
            (["-jar", "junk.jar"], "junk.jar: not a zip archive"),
            (["-cp", "junk.jar", "Hidden"], "junk.jar: not a zip archive"),
            (["-jar", "absent.jar"], "absent.jar: No such file"),
            (["-cp", "torn.jar", "Gone"], "torn.jar: Gone.class: damaged entry"),
        ]:
            with self.subTest(arguments):
                self.check(self.java(*arguments), status=1, out="", err_has=message)

    def test_hostile_archives_are_refused(self):
        self.compile("""
            public class Probe {
                public static void main(String[] paths) {
                    for (int i = 0; i < paths.length; i++) {
                        try {
                            int length = new java.net.URL("jar:file:" + paths[i] + "!/entry").openStream().available();
                            System.out.println(paths[i] + " gave " + length);
                        } catch (java.io.IOException refused) {}
                    }
                }
            }""")
        cases = {}
        for method in zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED:
            sound = archive({"entry": bytes(range(100)) * 3}, method)
            directory, end = sound.rindex(b"PK\1\2"), sound.rindex(b"PK\5\6")
            fields = {"local-name": 26, "data": 40, "method": directory + 10, "stored-size": directory + 20,
                      "size": directory + 24, "name": directory + 28, "offset": directory + 42,
                      "directory-size": end + 12, "directory-offset": end + 16}
            cases[f"{method}-sound"] = sound
            cases |= {f"{method}-cut-{length}": sound[:length] for length in (0, 3, directory, end, len(sound) - 1)}
            cases |= {f"{method}-{name}-{value}": sound[:at] + struct.pack("<I", value) + sound[at + 4:]
                      for name, at in fields.items() for value in (7, 301, 0x7FFFFFFF, 0xFFFFFFFF)}
        for name, content in cases.items():
            self.write(name, content)
        self.check(self.java("-Xmx16m", "Probe", *cases), out="0-sound gave 300\n8-sound gave 300\n", err="")

    def test_endings_keep_their_output_and_status(self):
        self.compile(ENDINGS)
        self.check(self.java("Endings", "return"), out=">survivor hook!", err="")
        self.check(self.java("Endings", "exit"), out=">hook!", err="", status=7)
        self.check(self.java("Endings", "halt"), out=">", err="", status=9)
        self.check(self.java("Endings", "throw"), out=">hook!", status=1,
                   err='Exception in thread "main" java.lang.IllegalStateException: outer: throw\n'
                       "\tat Endings.main(Endings.java:10)\n")

    def test_termination_runs_the_hooks(self):
        self.compile(ENDINGS)
        # Under Wine a program hears of termination as Ctrl+C, the console's event, and ends as if by SIGINT.
        ending = signal.SIGINT if harness.WINDOWS else signal.SIGTERM
        with subprocess.Popen(harness.windows_program([harness.JAVA, "Endings", "hang"]), cwd=self.dir,
                              stdout=subprocess.PIPE) as process:
            process.stdout.readline()
            process.send_signal(ending)
            self.assertEqual((process.stdout.read(), process.wait()), (b"hook!", 128 + ending))

    def test_a_home_whose_path_is_not_ascii_starts(self):
        self.compile(EXAMPLES / "Hello.java")
        home = self.dir / "h\u00e9\u5bb6"
        home.symlink_to(harness.HOME, target_is_directory=True)
        self.check(harness.run([home / "bin" / harness.JAVA.name, "-cp", self.dir, "Hello"]), out="Hello, world!\n",
                   err="")

    def test_a_program_started_in_a_directory_whose_name_is_not_ascii_finds_itself_there(self):
        place = self.dir / "h\u00e9\u5bb6"
        self.compile("""
            import java.io.File;
            public class Here {
                public static void main(String[] args) {
                    File directory = new File(System.getProperty("user.dir"));
                    System.out.println(new File(directory, "Here.class").isFile() + " "
                                       + new File("Here.class").getAbsoluteFile().isFile());
                }
            }""")
        place.mkdir()
        (self.dir / "Here.class").rename(place / "Here.class")
        self.check(harness.run([harness.JAVA, "-cp", ".", "Here"], cwd=place), out="true true\n", err="")


if __name__ == "__main__":
    harness.main()
