"""The engine's services where they need classes compiled apart or built by hand, or settings from the environment."""

import re
import zipfile

import harness
from classfile import NATIVE, PUBLIC, STATIC, ClassFile

OLD_LIBRARY = """package p;
public class C {
    public static int f;
    public int g, wasInstance;
    public static int h;
    public static void wasStatic() {}
    public void wasVirtual() {}
}"""

NEW_LIBRARY = """package p;
public class C {
    public int f;
    public final int g = 1;
    public static int wasInstance;
    public static final int h = "".length();
    public void wasStatic() {}
    public static void wasVirtual() {}
}"""

OLD_CALLER = """
public class Caller {
    static void use(int which, p.C c) {
        if (which == 0) which = p.C.f;
        else if (which == 1) c.g = 2;
        else if (which == 2) which = c.wasInstance;
        else if (which == 3) p.C.h = 2;
        else if (which == 4) p.C.wasStatic();
        else if (which == 5) c.wasVirtual();
        else ((Runnable) new Task()).run();
    }

    public static void main(String[] args) {
        for (int i = 0; i < 14; i++) {
            try {
                use(i % 7, new p.C());
            } catch (LinkageError e) {
                System.out.println(e);
            }
        }
    }
}"""

DIVIDER = """
public class T {
    static int divide(int by) { return 1 / by; }
    static int remainder(int by) { return 1 % by; }

    public static void main(String[] args) {
        try { divide(0); } catch (ArithmeticException e) { System.out.println(e.getMessage()); }
        try { remainder(0); } catch (ArithmeticException e) { System.out.println(e.getMessage()); }
    }
}"""

UNLOADING = """
import java.lang.ref.WeakReference;
import java.net.*;

public class T {
    static WeakReference loader;

    static Throwable failToInitialize() throws Exception {
        ClassLoader own = new URLClassLoader(new URL[] {new java.io.File("hidden/").toURL()});
        loader = new WeakReference(own);
        try {
            Class.forName("Failing", true, own);
            return null;
        } catch (ExceptionInInitializerError e) {
            return e.getCause();
        }
    }

    public static void main(String[] args) throws Exception {
        Throwable thrown = failToInitialize();
        for (int i = 0; i < 4; i++) System.gc();
        System.out.println((loader.get() != null) + " " + thrown.getStackTrace()[0]);
    }
}"""

PRINT_INT = "getstatic java/lang/System.out Ljava/io/PrintStream;, swap, invokevirtual java/io/PrintStream.println (I)V"
MATCHED = "JVMXE017: JVM will terminate at user request, Exception match\n"


class Linking(harness.VmTest):
    def test_callers_of_a_class_that_has_changed_fail_each_time(self):
        self.compile(OLD_LIBRARY, OLD_CALLER, "class Task implements Runnable { public void run() {} }")
        self.compile(NEW_LIBRARY, "class Task { public void run() {} }")
        changed, illegal = "java.lang.IncompatibleClassChangeError: ", "java.lang.IllegalAccessError: "
        lines = self.java("Caller").out.splitlines()
        self.assertEqual(lines[:4], [changed + "p.C: field f used to be static",
                                     illegal + "p.C: field g is final",
                                     changed + "p.C: field wasInstance did not used to be static",
                                     illegal + "p.C: field h is final"])
        self.assertEqual(lines[4:6], [changed + "p.C method wasStatic()V", changed + "p.C method wasVirtual()V"])
        self.assertEqual(lines[7:], lines[:7])

    def test_members_beyond_the_reach_of_the_short_forms(self):
        count = 300
        members = "".join(f"int f{i} = {i}; int m{i}() {{ return {i}; }}" for i in range(count))
        sums = " + ".join(f"w.f{i} + w.m{i}()" for i in range(count))
        self.compile(f"class Wide {{ {members} long last = 1L << 40; }}",
                     f"class Wider extends Wide {{ int m{count - 1}() {{ return 1000 + super.m{count - 1}(); }} }}",
                     f"""class Near {{ static long far(Wide w) {{ return w.last + w.f{count - 1} + w.m{count - 1}(); }} }}""",
                     f"""public class T {{ public static void main(String[] args) {{
                             Wide w = new Wider();
                             for (int i = 0; i < 2; i++) System.out.println({sums} + " " + Near.far(w));
                         }} }}""")
        self.check(self.java("T"), out=f"{count * (count - 1) + 1000} {(1 << 40) + 1598}\n" * 2)

    def test_dynamic_linking_is_reported(self):
        t = ClassFile("UnrulyNatives").method("dirtyByte", "()B", access=PUBLIC | STATIC | NATIVE)
        t.method("absent", "()V", access=PUBLIC | STATIC | NATIVE).main("""
            ldc "UnrulyNatives", invokestatic java/lang/System.loadLibrary (Ljava/lang/String;)V
            invokestatic UnrulyNatives.dirtyByte ()B, invokestatic UnrulyNatives.absent ()V, return""").save(self.dir)
        self.check(self.java("-verbose:jni", "UnrulyNatives"), status=1, err_has=[
            "[Dynamic-linking native method java/lang/Object.getClass ... Internal JNI]\n",
            "[Dynamic-linking native method UnrulyNatives.dirtyByte ... External JNI]\n",
            "[Dynamic-linking native method UnrulyNatives.absent ... not found]\n",
            "UnsatisfiedLinkError: absent\n", "\tat UnrulyNatives.main(Unknown Source)\n"])

    def test_arrays_of_a_class_with_a_control_character_in_its_name(self):
        # In an archive, since Windows allows no control character in the name of a file.
        with zipfile.ZipFile(self.dir / "odd.jar", "w") as archive:
            archive.writestr("A\x01B.class", bytes(ClassFile("A\x01B")))
        self.compile("""public class T { public static void main(String[] args) throws Exception {
                            Object array = java.lang.reflect.Array.newInstance(Class.forName("A\\1B"), new int[2]);
                            System.out.println(array.getClass().getName());
                        } }""")
        self.check(self.java("-cp", harness.search_path(".", "odd.jar"), "T"), out="[[LA\x01B;\n")


class HugeFrames(harness.VmTest):
    def test_sparse_locals_are_packed(self):
        """Fifty frames of 60,000 words would not fit on the stack."""
        many = "".join(f"sipush {i}, istore {1000 + 100 * i}, " for i in range(300))
        t = ClassFile("T").method("f", "(I)I", f"""
                  {many} ldc2_w 5000000000, lstore 40001, iconst_1, istore_3, iconst_2, istore 200, iinc 200 1
                  iconst_0, istore 59999, iinc 59999 300, iinc 1000 -1, jsr sub
                  iload_0, tableswitch 0 deep done
            deep: iload_0, iconst_1, isub, invokestatic T.f (I)I, ireturn
            sub:  astore 50000, iinc 30900 1, ret 50000
            done: iload_3, lookupswitch deep 1=sum
            sum:  lload 40001, ldc2_w 1000000, ldiv, l2i, iload 200, iadd, iload 59999, iadd, iload 1000, iadd
                  iload 30900, iadd, ireturn""", max_locals=60000)
        t.main(f"bipush 50, invokestatic T.f (I)I, {PRINT_INT}, return").save(self.dir)
        self.check(self.java("T"), out=f"{5000 + 3 + 300 - 1 + 300}\n")

    def test_malformed_code_is_left_for_the_verifier(self):
        cases = [".bytes 0xc4", ".bytes 0xc4 0x15 0", ".bytes 0xc4 0x60 0 0", "iload 20000", ".bytes 0xaa 0 0",
                 ".bytes 0xab 0 0 0 0 0 0 0 0x80 0 0 0", ".bytes 0xab 0 0 0 0 0 0 0 0x20 0 0 0",
                 ".bytes 0xaa 0 0 0 0 0 0 0 0x80 0 0 0 0x7f 0xff 0xff 0xff", ".bytes 0xaa 0 0 0 0 0 0 0 0 0 0 9 0 0 0 0"]
        for number, code in enumerate(cases):
            ClassFile(f"C{number}").method("f", "()V", code, max_locals=20000).save(self.dir)
        self.compile(f"""public class T {{ public static void main(String[] args) throws Exception {{
                             for (int i = 0; i < {len(cases)}; i++) {{
                                 try {{ Class.forName("C" + i); }} catch (VerifyError e) {{ System.out.print(i); }}
                             }}
                         }} }}""")
        self.check(self.java("T"), out="012345678")


class Exceptions(harness.VmTest):
    def test_termination_on_a_named_exception(self):
        self.compile(DIVIDER)
        name = {"KYX_XE_COE_NAME": "java/lang/ArithmeticException"}
        self.check(self.java("T", env=name), out="", status=harness.ABORTED, err_has=MATCHED)
        self.check(self.java("T", env={"KYX_XE_COE_NAME": "java.lang.ArithmeticException"}), out="/ by zero\n" * 2)
        self.check(self.java("T", env={**name, "KYX_XE_EXECPN_THRNG_MB": "T.remainder"}), out="/ by zero\n",
                   status=harness.ABORTED, err_has="JVMXE021: JVM will terminate at user request, Exception match From")

    def test_reading_the_name_from_a_property_keeps_the_first_exception(self):
        self.compile(DIVIDER)
        env = {"KYX_XE_COE_NAME": "UseProperty"}
        self.check(self.java("-Dkyx.xe.coe.name=java/lang/Error", "T", env=env), out="/ by zero\n" * 2)
        self.check(self.java("-Dkyx.xe.coe.name=java/lang/ArithmeticException", "T", env=env), out="",
                   status=harness.ABORTED, err_has=MATCHED)

    def test_a_trace_keeps_the_class_of_an_initializer_loaded(self):
        self.compile("public class Failing { static int value = 1 / \"\".length(); }", into="hidden")
        self.compile(UNLOADING)
        self.check(self.java("T"), out="true Failing.<clinit>(Failing.java:1)\n")


class Reports(harness.VmTest):
    SOURCE = """public class T {
                    static class Used { static Object lock = new Object(); }
                    public static void main(String[] args) throws Exception {
                        try { Used.lock.notify(); } catch (IllegalMonitorStateException e) {}
                        Class.forName("java.util.BitSet");
                    }
                }"""

    def test_verbose_shows_initialization_and_raising(self):
        self.compile(self.SOURCE)
        result = self.java("-verbose:class", "T")
        self.check(result, err_has="[Initializing T$Used]\n[Running static initializer for T$Used]\n")
        self.assertRegex(result.err, r"\[Signaling in VM: java/lang/IllegalMonitorStateException, message: .*\]\n"
                         + re.escape("\tat java.lang.Object.notify(Native Method)\n\tat T.main(T.java:4)\n"))

    def test_class_dependencies_name_who_asked(self):
        self.compile(self.SOURCE)
        result = self.java("-verbose:Xclassdep", "T")
        self.assertRegex(result.err, r"^\[  0     0ms   0\] <system> => java\.")
        self.check(result, err_has=["] T.main(T.java:4) => T$Used\n", "] T.main(T.java:5) => java.util.BitSet\n"])


harness.main()
