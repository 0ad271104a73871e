"""The machine's library as native code sees it: the invocation interface, the exports, and native linking."""

import re
import subprocess
import unittest

import harness

LIBRARY = harness.HOME / "bin" / "heirloom" / harness.library_file("jvm")

EMBEDDED = """
public class Embedded {
    static native void detach();

    static void greet() {
        System.out.println(Thread.currentThread().getName() + " " + Thread.currentThread().isDaemon());
    }

    static void leaveWork() {
        Runtime.getRuntime().addShutdownHook(new Thread() { public void run() { System.out.println("hook"); } });
        new Thread() {
            public void run() {
                try { Thread.sleep(200); } catch (InterruptedException e) { }
                System.out.println("worker");
            }
        }.start();
    }
}"""

FIXTURE = """
public class Fixture {
    static abstract class Base { int steps; Base() { steps = 1; } }
    static class Derived extends Base { Derived() { steps = 2; } }
    static class Loader extends ClassLoader { }
    static native Object latestLoader();
    static Object askForLatestLoader() { return latestLoader(); }
}"""

LINKED = """
package pkg;
public class A_B {
    static native int get_value();
    static native int add(int left, int right);
    static native int add(int left, String[] right);
    static native int caf\\u00e9$();
    static native int %s();

    public static void main(String[] args) {
        System.loadLibrary("linking");
        System.out.println(get_value() + " " + add(1, 2) + " " + add(1, new String[4]) + " " + caf\\u00e9$());
        try { %s(); } catch (UnsatisfiedLinkError e) { System.out.println("unlinked"); }
    }
}""" % (("long_" * 80,) * 2)


def tool(*command, library=LIBRARY):
    return subprocess.run([*command, library], capture_output=True, text=True, check=True).stdout


class EmbeddingTest(harness.VmTest):
    def test_a_host_program_creates_visits_and_destroys_the_machine(self):
        self.compile(EMBEDDED)
        self.check(self.host("invocation", "life"), out="visitor false\nvisitor true\nworker\nhook\ndestroyed\n", err="")

    def test_a_host_program_in_c_embeds_the_machine_and_lends_it_a_thread_of_its_own(self):
        self.compile("""public class Greeting {
            static int calls;
            static synchronized String greet(String who) {
                return "hello " + who + " from " + Thread.currentThread().getName() + " " + ++calls;
            }
            static void leaveWork() { Embedded.leaveWork(); }
        }""", EMBEDDED)
        self.check(self.host("plain_c"), err="", out="hello host from main 1\nhello thread from second 2\n"
                   "hello host from main 3\nworker\nhook\ndestroyed\n")

    def test_creation_is_repeated_only_while_that_is_safe(self):
        result = self.host("invocation", "failure")
        self.check(result,
                   err_has=("JVMCI112: Unrecognized JNI version: 0x00010001\n", "JVMCI094", "JVMCI153", "JVMCI158"))

    def test_the_hooks_get_the_messages_and_the_exit(self):
        self.check(self.host("invocation", "hooks"), status=7, err="",
                   out_has=("hook: JVMCI151", "hook: [Loaded java.lang.Object", "exit hook: 7\n"))

    def test_the_exports_that_the_class_library_leaves_alone(self):
        self.compile(FIXTURE, self.write("Accented.java", "package p; class \\u0100 { }"))
        self.check(self.host("exports"), out="unloaded linking\n")

    def test_natives_are_found_by_short_and_long_names(self):
        self.compile(LINKED)
        path = harness.native_path(harness.NATIVE_LIBRARIES / harness.library_file("linking"))
        self.check(self.java("-verbose:jni", "pkg.A_B"), out="42 3 5 7\nunlinked\n",
                   err_has=f"[Loaded native library: {path}]\n")
        for wish, message in [("0x10003", f"unsupported JNI version 0x00010003 required by {path}"),
                              ("throw", "exception occurred in JNI_OnLoad")]:
            self.check(self.java("pkg.A_B", env={"ON_LOAD": wish}), status=1,
                       err_has=f"java.lang.UnsatisfiedLinkError: {message}\n")

    def test_a_library_does_not_inherit_the_load_hook_of_its_dependency(self):
        self.compile("""public class Dependent {
            static native int twice();
            public static void main(String[] args) { System.loadLibrary("linking_dependent"); System.exit(twice()); }
        }""")
        self.check(self.java("Dependent", env={"ON_LOAD": "throw"}), status=84, err="")

    def test_the_library_exports_its_interface_and_nothing_else(self):
        exported = harness.exported_names(LIBRARY)
        unsafe = {name for name in exported if name.startswith("Unsafe_")}
        self.assertEqual(len(unsafe), 53)
        declared = set(re.findall(r"^JNIEXPORT .*?(\w+)\(", (harness.HOME / "include" / "jvm.h").read_text(), re.M))
        others = {"JNI_CreateJavaVM", "JNI_GetCreatedJavaVMs", "JNI_GetDefaultJavaVMInitArgs", "JVM_GetDGInterface",
                  "opnames", "Java_com_kyx_jvm_io_LocalizedInputStream_unwrap", "jobjectID2jobject",
                  "jobject2jobjectID"}
        self.assertEqual(exported - unsafe, declared | others)

    def test_the_host_libraries_export_only_the_functions_of_their_headers(self):
        headers = "".join(header.read_text() for header in (harness.ROOT / "host" / "include").glob("*.h"))
        declared = set(re.findall(r"(\w+)\(", headers))
        for name in ["vhal", "trx", "sigchn", "memprobe"]:
            with self.subTest(name):
                exported = harness.exported_names(harness.HOME / "bin" / harness.library_file(name))
                self.assertTrue(exported)
                self.assertLessEqual(exported, declared)

    @unittest.skipIf(harness.WINDOWS, "an ELF library's own")
    def test_the_library_needs_no_writable_code_or_executable_stack(self):
        self.assertNotIn("TEXTREL", tool("readelf", "--dynamic"))
        segments = tool("readelf", "--wide", "--program-headers")
        self.assertRegex(segments, r"GNU_STACK.* RW ")
        self.assertNotIn("RWE", segments)

    @unittest.skipUnless(harness.WINDOWS, "a Windows library's own")
    def test_the_library_has_no_writable_code_and_runs_with_data_execution_prevention(self):
        headers = harness.windows_headers(LIBRARY)
        code = re.findall(r"^\s+\d+ (\S+) .*\n\s+(.*\bCODE\b.*)$", headers, re.M)
        self.assertTrue(code)
        self.assertEqual([name for name, flags in code if "READONLY" not in flags], [])
        self.assertRegex(headers, r"DllCharacteristics.*(\n\t+.*)*\n\t+NX_COMPAT")


if __name__ == "__main__":
    harness.main()
