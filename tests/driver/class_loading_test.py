"""Where classes come from, and what is said of those that are missing, circular, changed or out of reach."""

import re
import zipfile
from pathlib import Path

import harness
from classfile import ABSTRACT, FINAL, INTERFACE, PRIVATE, PROTECTED, PUBLIC, STATIC, SUPER, ClassFile, u2

FIXTURES = Path(__file__).with_name("loading")
CORE = harness.HOME / "lib" / "core.jar"


def interface(name, *parents):
    return ClassFile(name, access=PUBLIC | INTERFACE | ABSTRACT, interfaces=parents)


def running(name, code, **settings):
    """A class whose method `test` runs the code and answers "ok"."""
    return ClassFile(name, **settings).method("test", "()Ljava/lang/String;", f'{code}, ldc "ok", areturn')


def answering(name, text):
    return ClassFile(name).method("test", "()Ljava/lang/String;", f'ldc "{text}", areturn')


class LoadingTest(harness.VmTest):
    def save(self, directory, *classes):
        for each in classes:
            each.save(self.dir / directory)

    def attempts(self, *arguments):
        self.compile(FIXTURES / "Attempts.java")
        return self.java(*arguments)

    def check_lines(self, result, lines):
        self.check(result)
        self.assertEqual(result.out.splitlines(), list(lines))


class BootPath(LoadingTest):
    def test_earlier_entries_hide_later_ones_and_useless_ones_are_skipped(self):
        deep = Path(*["d" * 200] * 3)
        self.save("first", answering("Which", "first"), answering("java/util/Stack", "ours"))
        self.save(deep, answering("Which", "deep"), answering("q/Deep", "deep"))
        with zipfile.ZipFile(self.dir / "last.jar", "w") as archive:
            archive.writestr("Last.class", bytes(answering("Last", "last")))
        self.write("broken.jar", "no archive")
        path = harness.search_path("absent", "broken.jar", "first", deep, "last.jar")
        result = self.attempts("-verbose:class", f"-Xbootclasspath/p:{path}", "Attempts", "Which", "java.util.Stack",
                               "q.Deep", "Last")
        self.check_lines(result, ["first", "ours", "deep", "last"])
        stack = harness.native_path(Path("first", "java", "util", "Stack.class"))
        self.check(result, err_has=[f"[Opened {harness.native_path(self.dir / 'broken.jar')} in ",
                                    f"[Opened {harness.native_path(CORE.resolve())} in ",
                                    "[Loaded java.lang.Object from ", "[Loaded Last from last.jar]\n",
                                    f"[Loaded java.util.Stack from {stack}]\n", "[Loaded [I]\n",
                                    "[Loading superclass and interfaces of Attempts]\n"])
        directory = harness.native_path(self.dir).replace("\\", "/")
        self.assertRegex(result.err, r"\[Loaded Attempts from file:/?" + re.escape(directory))

    def test_a_directory_too_deep_for_its_file_paths_ends_the_search(self):
        # Past it a later entry could stand in for a class that it holds.
        if harness.WINDOWS:
            self.skipTest("the Windows form's limit on paths is the file system's own")
        self.save("first", answering("Which", "first"))
        deep = "./" * 2042 + "first"
        with zipfile.ZipFile(self.dir / "last.jar", "w") as archive:
            archive.writestr("Last.class", bytes(answering("Last", "last")))
        path = harness.search_path("first", deep, "last.jar")
        self.check_lines(self.attempts(f"-Xbootclasspath/a:{path}", "Attempts", "Which", "Last"),
                         ["first", "ClassNotFoundException: Last"])

    def test_a_damaged_class_is_not_replaced_by_a_later_one(self):
        self.write("first/Which.class", b"\0" * 20)
        self.save("second", answering("Which", "second"))
        result = self.attempts(f"-Xbootclasspath/a:{harness.search_path('first', 'second')}", "Attempts", "Which")
        self.check_lines(result, ["ClassFormatError: Which (Bad magic number)"])

    def test_a_boot_path_without_the_core_classes_is_reported(self):
        # A mistaken path must not end an embedding program: creation fails.
        self.check(self.java("-Xbootclasspath:.", "Main"), status=1,
                   err_has="JVMCL058: Can't find class java.lang.NoClassDefFoundError.\n"
                           "Could not create the Java virtual machine.\n")


class LinkageErrors(LoadingTest):
    LIBRARY = [
        ClassFile("p/A").constructor().field("hidden", "I", STATIC | PRIVATE)
        .method("secret", "()V", "return", STATIC | PRIVATE).method("guarded", "()V", "return", STATIC | PROTECTED),
        ClassFile("p/Sub", "p/A"),
        ClassFile("p/Local", access=SUPER),
        ClassFile("Sealed", access=PUBLIC | FINAL),
        interface("Face").field("k", "I", PUBLIC | STATIC | FINAL, value=1),
        ClassFile("HasK").field("k", "I", PUBLIC | STATIC, value=2),
        ClassFile("BothK", "HasK", interfaces=["Face"]),
        interface("SubFace", "Face"),
        ClassFile("FarK", "HasK", interfaces=["SubFace"]),
        ClassFile("B", "A"),
        interface("J", "I"),
    ]

    ALWAYS = [
        (ClassFile("A", "B"), "ClassCircularityError: A"),
        (interface("I", "J"), "ClassCircularityError: I"),
        (interface("Own", "Own"), "ClassCircularityError: Own"),
        (ClassFile("Orphan", "no/Such"), "NoClassDefFoundError: no/Such"),
        (ClassFile("Unsealed", "Sealed"), "VerifyError: Class Unsealed cannot be a subclass of final class Sealed"),
        (ClassFile("Faced", "Face"), "IncompatibleClassChangeError: Class Faced has interface Face as super class"),
        (ClassFile("Nosy", "p/Local"), "IllegalAccessError: cannot access superclass p/Local from class Nosy"),
        (running("NoClass", "new no/Such, pop"), "NoClassDefFoundError: no/Such"),
        (running("NoMethod", "invokestatic p/A.m ()V"), "NoSuchMethodError: p.A: method m()V not found"),
        (running("NoField", "getstatic p/A.f I, pop"), "NoSuchFieldError: p.A: field f not found"),
        (running("NoConstructor", "new p/Sub, invokespecial p/Sub.<init> ()V"),
         "NoSuchMethodError: p.Sub: method <init>()V not found"),
        (running("WasClass", "aconst_null, invokevirtual Face.m ()V"),
         "IncompatibleClassChangeError: : incorrect call to interface method "),
        (running("WasInterface", "aconst_null, invokeinterface p/A.m ()V"),
         "IncompatibleClassChangeError: : method  is not an interface method"),
        (running("Heir", "invokestatic p/A.guarded ()V", superclass="p/A"), "ok"),
        (running("Cloner", "iconst_1, newarray int, invokevirtual [I.clone ()Ljava/lang/Object;, pop"), "ok"),
        (ClassFile("GrandInterfaceFirst").method("test", "()I", "getstatic FarK.k I, ireturn"), "1"),
        (ClassFile("InterfaceFirst").method("test", "()I", "getstatic BothK.k I, ireturn"), "1"),
    ]

    # The system class loader's classes are spared these checks, unless everything is verified.
    UNLESS_TRUSTED = [
        (running("Main", "invokestatic p/A.secret ()V"), "IllegalAccessError: Main tried to access method p/A.secret()V"),
        (running("q/Stranger", "invokestatic p/A.guarded ()V"),
         "IllegalAccessError: q.Stranger tried to access method p/A.guarded()V"),
        (running("Reader", "getstatic p/A.hidden I, pop"),
         "IllegalAccessError: Reader tried to access field p/A.hidden from class "),
        (running("Namer", "iconst_0, anewarray p/Local, pop"), "IllegalAccessError: Namer: trying to access class p/Local"),
    ]

    def run_cases(self, directory, *arguments):
        cases = self.ALWAYS + self.UNLESS_TRUSTED
        self.save(directory, *self.LIBRARY, *(each for each, _ in cases))
        return self.attempts(*arguments, *(each.name.replace("/", ".") for each, _ in cases))

    def test_each_attempt_through_an_untrusted_loader_meets_the_error(self):
        result = self.run_cases("untrusted", "Attempts", "untrusted/")
        self.check_lines(result, (line for _, line in self.ALWAYS + self.UNLESS_TRUSTED))

    def test_trusted_classes_pass_the_access_checks_of_resolution(self):
        self.check_lines(self.run_cases(".", "Attempts"), [line for _, line in self.ALWAYS] + ["ok"] * len(self.UNLESS_TRUSTED))

    def test_nobody_is_trusted_when_all_is_verified_and_eager_resolution_changes_no_outcome(self):
        result = self.run_cases(".", "-Xverify:all", "-Dkyx.cl.eagerresolution=false", "Attempts")
        self.check_lines(result, (line for _, line in self.ALWAYS + self.UNLESS_TRUSTED))
        self.check(result, err="JVMCL200: Classloader system property kyx.cl.eagerresolution=false\n")

    def test_eager_resolution_loads_what_is_only_named_and_overlooks_what_is_missing(self):
        main = ClassFile("Main").main("return").method("unused", "()V", "new no/Such, pop, new Named, pop, return")
        self.save(".", main, ClassFile("Named"))
        self.check(self.java("-Dkyx.cl.eagerresolution", "-verbose:class", "Main"),
                   err_has=["JVMCL200: Classloader system property kyx.cl.eagerresolution\n", "[Loaded Named "])


class Loaders(LoadingTest):
    def test_loaders_that_share_a_signature_must_share_its_classes(self):
        self.save("parts", ClassFile("p/T"),
                  ClassFile("Service").method("take", "(Lp/T;)V", "return").method("takeAll", "([Lp/T;)V", "return"),
                  running("Caller", "aconst_null, invokestatic Service.take (Lp/T;)V"),
                  ClassFile("Other").method("take", "(Lp/T;)V", "return"),
                  running("OtherCaller", "aconst_null, invokestatic Other.take (Lp/T;)V"),
                  running("ArrayCaller", "aconst_null, invokestatic Service.takeAll ([Lp/T;)V"))
        self.write("parts/Orphan.class", bytes(ClassFile("p/T", "no/Such")))
        self.compile(FIXTURES / "PartsLoader.java", FIXTURES / "Constraints.java")
        violation = "Class p/T violates loader constraints:  "
        mismatch = violation + "definition mismatch between parent and child loaders"
        already_loaded = violation + "parent and child already loaded different classes"
        self.check_lines(self.java("Constraints"), [
            f"both loaded: {mismatch}",
            f"again: {mismatch}",
            f"as an array: {mismatch}",
            f"one loaded: called, {already_loaded}",
            f"siblings: loaded, {mismatch}",
            "withdrawn: no/Such, loaded",
            f"still bound: {mismatch}",
            f"stranger: loaded, called, {already_loaded}",
            "after unloading: loaded",
            "go-between: called, called, called",
            f"without the go-between: loaded, {mismatch}",
            "twice: JVMCL048:redefine of class p/T",
        ])

    def test_a_hierarchy_too_deep_for_the_stack_is_an_error_and_no_crash(self):
        depth = 6000
        self.write("classes", b"".join(bytes(ClassFile(f"C{n:05}", f"C{n - 1:05}")) for n in range(1, depth + 1)))
        self.save(".", ClassFile("C00000").method("<clinit>", "()V", "return", STATIC))
        self.compile(f"""
            public class Main extends ClassLoader {{
                public static void main(String[] args) throws Exception {{
                    java.io.InputStream in = new java.io.FileInputStream("classes");
                    byte[] bytes = new byte[in.available()];
                    new java.io.DataInputStream(in).readFully(bytes);
                    final Main loader = new Main();
                    final Class[] chain = new Class[{depth}];
                    for (int size = bytes.length / {depth}, i = 0; i < {depth}; i++) {{
                        chain[i] = loader.defineClass(null, bytes, i * size, size);
                    }}
                    new Thread(null, null, "small", 128 << 10) {{
                        public void run() {{
                            try {{
                                chain[{depth - 1}].getDeclaredFields();
                            }} catch (StackOverflowError e) {{
                                System.out.println("too deep to link");
                            }}
                            for (int i = 0; i < {depth}; i++) chain[i].getDeclaredFields();
                            try {{
                                Class.forName("C{depth:05}", true, loader);
                            }} catch (Throwable e) {{
                                System.out.println(e);
                            }}
                        }}
                    }}.start();
                }}
            }}""")
        self.check_lines(self.java("Main"), ["too deep to link", "java.lang.StackOverflowError"])

    def test_the_class_path_loader_loads_a_deep_hierarchy_on_the_default_stack(self):
        depth = 4000
        self.save(".", ClassFile("D0"), *(ClassFile(f"D{n}", f"D{n - 1}") for n in range(1, depth)))
        self.compile("""
            public class Main {
                public static void main(String[] args) throws Exception {
                    int depth = 0;
                    for (Class c = Class.forName(args[0]); c != Object.class; c = c.getSuperclass()) depth++;
                    System.out.println(depth);
                }
            }""")
        self.check_lines(self.java("Main", f"D{depth - 1}"), [str(depth)])

    def test_a_deep_hierarchy_of_interfaces_is_searched_on_a_small_stack(self):
        depth = 3000
        self.save(".", interface("I0", "java/lang/Runnable"), *(interface(f"I{n}", f"I{n - 1}") for n in range(1, depth)))
        self.compile(f"""
            public class Main implements Runnable {{
                static Class last;
                public static void main(String[] args) throws Exception {{
                    for (int n = 0; n < {depth}; n++) last = Class.forName("I" + n, false, Main.class.getClassLoader());
                    new Thread(null, new Main(), "small", 128 << 10).start();
                }}
                public void run() {{
                    System.out.println(Runnable.class.isAssignableFrom(last) + " " + Comparable.class.isAssignableFrom(last));
                }}
            }}""")
        self.check_lines(self.java("Main"), ["true false"])

    def test_a_failed_definition_is_not_finished_by_another_thread(self):
        self.save("parts", ClassFile("A", "B"), ClassFile("B"))
        self.compile(FIXTURES / "PartsLoader.java", FIXTURES / "LateLinker.java")
        self.check_lines(self.java("LateLinker"), ["definer: B", "finder: null", "again: class A"])

    def test_an_array_extends_the_real_object_whatever_its_loader_says(self):
        self.save("parts", ClassFile("java/lang/Object", "java/util/Vector"), ClassFile("Element", "java/lang/Thread"))
        self.compile(FIXTURES / "PartsLoader.java", """
            public class Main {
                public static void main(String[] args) throws Exception {
                    System.out.println(Class.forName("[LElement;", false, new PartsLoader()).getSuperclass() == Object.class);
                }
            }""")
        self.check_lines(self.java("Main"), ["true"])

    def test_only_an_accessor_loader_may_define_accessors_and_they_may_do_anything(self):
        self.save("parts", running("Accessor", 'ldc "text", getfield java/lang/String.count I, pop',
                                   superclass="sun/reflect/MethodAccessorImpl"))
        self.compile(FIXTURES / "PartsLoader.java", """
            import java.lang.reflect.*;
            public class Main {
                public static void main(String[] args) throws Exception {
                    Constructor make = Class.forName("sun.reflect.DelegatingClassLoader").getDeclaredConstructors()[0];
                    Method define = ClassLoader.class.getDeclaredMethod("defineClass",
                                                                        new Class[] {byte[].class, int.class, int.class});
                    AccessibleObject.setAccessible(new AccessibleObject[] {make, define}, true);
                    byte[] bytes = PartsLoader.read("Accessor");
                    Object[] all = {bytes, new Integer(0), new Integer(bytes.length)};
                    Class accessor = (Class) define.invoke(make.newInstance(new Object[1]), all);
                    System.out.println(accessor.getMethod("test", null).invoke(null, null));
                    try {
                        new PartsLoader().loadClass("Accessor");
                    } catch (IllegalAccessError e) {
                        System.out.println(e.getMessage());
                    }
                }
            }""")
        self.check_lines(self.java("Main"),
                         ["ok", "cannot access superclass sun/reflect/MethodAccessorImpl from class Accessor"])

    def test_a_loader_cannot_pass_off_one_class_as_another(self):
        self.compile("""
            public class Main extends ClassLoader {
                public Class loadClass(String name) {
                    return name.equals("int") ? int.class : name.equals("Nothing") ? null : String.class;
                }
                public static void main(String[] names) {
                    for (int i = 0; i < names.length; i++) {
                        try {
                            Class.forName(names[i], false, new Main());
                        } catch (Throwable e) {
                            System.out.println(e);
                        }
                    }
                }
            }""")
        self.check_lines(self.java("Main", "p.Wanted", "int", "Nothing"), [
            "java.lang.NoClassDefFoundError: Bad class name (expect: p/Wanted, get: java/lang/String)",
            "java.lang.NoClassDefFoundError: Bad class name (expect: int, get: int)",
            "java.lang.ClassNotFoundException: Nothing",
        ])

    def test_a_security_manager_is_asked_about_a_package_even_when_the_class_is_cached(self):
        self.compile("""
            public class Main extends SecurityManager {
                static boolean refusing = true;
                public void checkPermission(java.security.Permission permission) {}
                public void checkPackageAccess(String name) {
                    if (refusing && name.equals("java.util")) throw new SecurityException(name);
                }
                static class User { static String use() { return new java.util.Hashtable().toString(); } }
                public static void main(String[] args) {
                    System.setSecurityManager(new Main());
                    try {
                        User.use();
                    } catch (SecurityException e) {
                        System.out.println("refused " + e.getMessage());
                    }
                    refusing = false;
                    System.out.println(User.use());
                }
            }""")
        self.check_lines(self.java("Main"), ["refused java.util", "{}"])

    def test_reflection_gives_up_at_a_parameter_class_that_is_missing(self):
        self.save(".", ClassFile("Two").method("m", "(Lno/Such;)V", "return").method("m", "(Ljava/lang/String;)V", "return"))
        self.compile("""
            public class Find {
                public static Object test() throws Exception {
                    return Class.forName("Two").getDeclaredMethod("m", new Class[] {String.class});
                }
            }""")
        self.check_lines(self.attempts("Attempts", "Find"), ["NoClassDefFoundError: no/Such"])

    def test_member_classes_and_their_outer_class_must_agree(self):
        def nesting(made, *entries):
            """InnerClasses entries of (inner, outer, access)."""
            pool = made.pool
            rows = b"".join(u2(pool.cls(inner), pool.cls(outer), pool.utf8(inner), access)
                            for inner, outer, access in entries)
            made.attributes.append(made.attribute("InnerClasses", u2(len(entries)) + rows))
            return made

        self.save(".", nesting(ClassFile("Outer"), ("Listed", "Outer", PUBLIC), ("Stray", "Outer", 0)),
                  nesting(ClassFile("Listed"), ("Listed", "Outer", PRIVATE | STATIC | SUPER | 0x1000)),
                  ClassFile("Stray"), nesting(ClassFile("Claims"), ("Claims", "Outer", 0)))
        self.compile("""
            public class Ask {
                public static Object test() throws Exception {
                    Class listed = Class.forName("Listed");
                    return listed.getModifiers() + " " + listed.getDeclaringClass() + " "
                           + Class.forName("Stray").getDeclaringClass();
                }
            }""", """
            public class Members {
                public static Object test() throws Exception { return Class.forName("Outer").getDeclaredClasses(); }
            }""", """
            public class Declarer {
                public static Object test() throws Exception { return Class.forName("Claims").getDeclaringClass(); }
            }""")
        self.check_lines(self.attempts("Attempts", "Ask", "Members", "Declarer"), [
            "10 class Outer null",
            "IncompatibleClassChangeError: Outer and Stray disagree on InnerClasses attribute",
            "IncompatibleClassChangeError: Claims and Outer disagree on InnerClasses attribute",
        ])

    def test_invokespecial_selects_through_the_superclass_only_for_classes_with_the_super_flag(self):
        def naming(made, text):
            return made.constructor().method("m", "()Ljava/lang/String;", f'ldc "{text}", areturn', PUBLIC)

        def calling(name, access):
            code = f"new {name}, dup, invokespecial {name}.<init> ()V, invokespecial Grand.m ()Ljava/lang/String;"
            return ClassFile(name, "Parent", access=access).constructor().method("test", "()Ljava/lang/String;", code + ", areturn")

        self.save(".", naming(ClassFile("Grand"), "grand"), naming(ClassFile("Parent", "Grand"), "parent"),
                  calling("Modern", PUBLIC | SUPER), calling("Old", PUBLIC))
        self.check_lines(self.attempts("Attempts", "Modern", "Old"), ["parent", "grand"])

    def test_a_subclass_in_another_package_reflects_on_protected_statics_as_it_may_name_them(self):
        self.compile("""
            package p;
            public class Base {
                protected static int count = 3;
                protected static String guarded() { return "guarded"; }
                protected String own() { return "own"; }
            }""", """
            public class Heir extends p.Base {
                public static Object test() throws Exception {
                    Class base = p.Base.class;
                    Object guarded = base.getDeclaredMethod("guarded", null).invoke(null, null);
                    return guarded + " " + base.getDeclaredField("count").get(null) + " "
                           + base.getDeclaredMethod("own", null).invoke(new Heir(), null);
                }
            }""", """
            public class Stranger {
                public static Object test() throws Exception { return p.Base.class.getDeclaredField("count").get(null); }
            }""")
        self.check_lines(self.attempts("Attempts", "Heir", "Stranger"),
                         ["guarded 3 own", "IllegalAccessException: p/Base"])

    def test_invoking_an_unimplemented_interface_method_throws(self):
        self.save(".", ClassFile("Idle", interfaces=["java/lang/Runnable"]).constructor())
        self.compile("""
            public class Call {
                public static Object test() throws Exception {
                    try {
                        return Runnable.class.getMethod("run", null).invoke(Class.forName("Idle").newInstance(), null);
                    } catch (java.lang.reflect.InvocationTargetException e) {
                        return e.getTargetException().getClass();
                    }
                }
            }""")
        self.check_lines(self.attempts("Attempts", "Call"), ["class java.lang.AbstractMethodError"])


class Conversions(harness.VmTest):
    def test_strings_cross_jni_as_modified_utf8(self):
        self.check(self.host("conversions"), err="")


if __name__ == "__main__":
    harness.main()
