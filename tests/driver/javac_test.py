"""The Java compiler: its complaints, its command line, and programs too large or too scattered for tests/java."""

import re
import zipfile

import harness

# In each program "<<" stands on the line of the one error, and is removed before compiling.
WRONG_STATEMENTS = [
    # Syntax.
    ("int i = 1<<\n i++;", "';' expected"),
    ("int i = ;<<", "illegal start of expression"),
    ("1 + 2;<<", "not a statement"),
    ("if (true) int i;<<", "a declaration is not allowed here"),
    ("try {}<<", "'try' without 'catch' or 'finally'"),
    ('String s = "open<<\n";', "unclosed string literal"),
    ("/* open<<\n", "unclosed comment"),
    ("char c = '\\q';<<", "illegal escape character"),
    ("// \\u00g0<<", "illegal Unicode escape"),
    ("int i = #;<<", "illegal character"),
    ("int i = 2147483648;<<", "integer number too large"),
    ("int i = -(2147483648);<<", "integer number too large"),
    ("long l = 0x10000000000000000L;<<", "integer number too large"),
    ("int i = 09;<<", "malformed octal number"),
    ("float f = 1e39f;<<", "floating-point number too large"),
    ("double d = 1e-400;<<", "floating-point number too small"),
    # Names.
    ("unknown = 1;<<", "cannot resolve symbol: variable unknown"),
    ("Unknown u;<<\n u.run();", "cannot resolve symbol: class Unknown"),
    ("new java.util.Unknown();<<", "cannot resolve symbol: class Unknown in package java.util"),
    ('"".unknown(1, "");<<', "cannot resolve symbol: method unknown(int, java.lang.String) in java.lang.String"),
    ("int i;\n { int i; }<<", "variable i is already defined"),
    ("switch (1) { case 0: class L {}\n case 1: new L(); }<<", "cannot resolve symbol: class L"),
    ("break;<<", "break outside switch or loop"),
    ("a: { continue a; }<<", "not a loop label: a"),
    ("a: while (true) { new Object() { void f() {\n break a; } }; }<<", "undefined label: a"),
    ("Object o = this;<<", "non-static this cannot be referenced from a static context"),
    ("int i = 0;\n new Object() { int j = i; };<<", "must be final"),
    # Types.
    ("int i = 1L;<<", "possible loss of precision: found long, required int"),
    ("byte b = 128;<<", "possible loss of precision"),
    ("Object o = 1;<<", "incompatible types: found int, required java.lang.Object"),
    ("if (1) {}<<", "incompatible types: found int, required boolean"),
    ('Object o = (Integer) "";<<', "inconvertible types"),
    ('boolean b = "" instanceof Runnable;<<', "inconvertible types"),
    ('boolean b = "" == new Integer(1);<<', "operator == cannot be applied"),
    ("boolean b = true; b++;<<", "operator ++ cannot be applied to boolean"),
    ('int i = 0; i += "";<<', "inconvertible types"),
    ('Object o = true ? "" : new Integer(1);<<', "incompatible types for ?:"),
    ('String s = "" + run();<<', "'void' type not allowed here"),
    ("int i = 0; i.toString();<<", "int cannot be dereferenced"),
    ("int i = {1};<<", "illegal initializer for int"),
    ("run(1);<<", "run() in T cannot be applied to (int)"),
    ("new Runnable();<<", "java.lang.Runnable is abstract and cannot be instantiated"),
    ("throw new Object();<<", "required java.lang.Throwable"),
    ("return 1;<<", "cannot return a value"),
    ("switch (1) { case 1:\n case 2 - 1: }<<", "duplicate case label"),
    ("int i = 0; switch (1) { case i: }<<", "constant expression required"),
    ("switch ((byte) 1) { case 200: }<<", "possible loss of precision"),
    ("new Object().clone();<<", "clone() has protected access in java.lang.Object"),
    # Reachability and exceptions.
    ("return;\n run();<<", "unreachable statement"),
    ("while (true) {}\n run();<<", "unreachable statement"),
    ("while (false)\n run();<<", "unreachable statement"),
    ("for (;;) { try { break; } finally { return; } }\n run();<<", "unreachable statement"),
    ("throw new Exception();<<", "unreported exception java.lang.Exception"),
    ("try {} catch (Error e) {\n Thread.sleep(1); }<<", "unreported exception java.lang.InterruptedException"),
    ("new Object() {<<\n { Thread.sleep(1); } };", "unreported exception java.lang.InterruptedException"),
    ("try {}\n catch (java.io.IOException e) {}<<", "is never thrown"),
    ("try {} catch (Exception e) {}\n catch (RuntimeException e) {}<<", "has already been caught"),
    # Definite assignment.
    ("int i;\n i++;<<", "variable i might not have been initialized"),
    ("int i; if (hash() > 0 || (i = 1) > 0)\n i++;<<", "might not have been initialized"),
    ("int i; try { i = hash(); } catch (Error e) {}\n i++;<<", "might not have been initialized"),
    ("int i; switch (hash()) { case 0: i = 1; }\n i++;<<", "might not have been initialized"),
    ("switch (hash()) { case 0: int i = 1;\n case 1: i++; }<<", "might not have been initialized"),
    ("int i; assert (i = 1) > 0;\n i++;<<", "might not have been initialized"),
    ("final int i;\n class L { int j = i; }<<\n i = 1;", "might not have been initialized"),
    ("final int i = 1;\n i = 2;<<", "cannot assign a value to final variable i"),
    ("final int i; if (hash() > 0) i = 1;\n i = 2;<<", "variable i might already have been assigned"),
    ("final int i; try { i = hash(); } catch (Error e) {\n i = 2; }<<", "might already have been assigned"),
    ("final int i; while (hash() > 0)\n i = 1;<<", "variable i might be assigned in a loop"),
]

WRONG_PROGRAMS = [
    ("import no.such.*;<<\n class T {}", "package no.such does not exist"),
    ("public class Other {}<<", "should be declared in a file named Other.java"),
    ("class T {}\n class T {}<<", "duplicate class: T"),
    ("class T extends T.U { static class U {} }<<", "cyclic inheritance involving T"),
    ("interface I extends J {}\n interface J extends I {}<<", "cyclic inheritance"),
    ("class T extends String {}<<", "cannot inherit from final java.lang.String"),
    ("class T implements Object {}<<", "interface expected here"),
    ("private class T {}<<", "modifier private not allowed here"),
    ("abstract class T { abstract final void f(); }<<", "illegal combination of modifiers"),
    ("class T { void f(); }<<", "missing method body"),
    ("class T { f() {} }<<", "return type required"),
    ("class T { void f(int a) {}\n int f(int b) { return b; } }<<", "f(int) is already defined in T"),
    ("class T { class U { static int i; } }<<", "inner classes cannot have static declarations"),
    ("class T implements Runnable {}<<", "T is not abstract and does not implement the abstract method run()"),
    ("class T { Object o =\n new Runnable() {}; }<<", "does not implement the abstract method run()"),
    ("class T { String toString() { return null; } }<<", "weaker access privileges"),
    ("class T { public T clone() { return null; } }<<", "incompatible return type"),
    ("class T { public void notify() {} }<<", "the overridden method is final"),
    ("class T { public int hashCode() throws Exception { return 0; } }<<", "does not throw java.lang.Exception"),
    ("class U { void run() {} }\n class T extends U implements Runnable {}<<", "cannot implement run()"),
    ("interface I { int run(); }\n interface T extends I, Runnable {}<<", "different return types"),
    ("class U { private int i; }\n class T extends U { int j = i; }<<", "i has private access in U"),
    ("class U { private U() {} }\n class T { Object o = new U(); }<<", "U() has private access in U"),
    ("class U { U(int i) {} }\n class T extends U {}<<", "U(int) in U cannot be applied to ()"),
    ("class T { void f(int a, long b) {} void f(long a, int b) {\n f(1, 1); } }<<", "the call is ambiguous"),
    ("interface I { int X = 1; } interface J { int X = 2; }\n class T implements I, J { int y = X; }<<", "ambiguous"),
    ("class T { void f(int i) {} class U { void f() {\n f(1); } } }<<", "f() in T.U cannot be applied to (int)"),
    ("class T { class U {} static Object o = new U(); }<<", "an enclosing instance of T is required"),
    ("class T { int i; T(int j) {}\n T() { this(i); } }<<", "cannot reference i before the superclass constructor"),
    ("class T { T() { int i;\n super(); } }<<", "must be the first statement in a constructor"),
    ("class T { T() { this(); } }<<", "recursive constructor invocation"),
    ("class T { int i = j;<<\n int j; }", "illegal forward reference to j"),
    ("class T { int f(boolean b) { if (b) return 1;\n }<<\n }", "missing return statement"),
    ("class T { static { throw new Error(); } }<<", "initializer must be able to complete normally"),
    ("class T { { Thread.sleep(1); }<<\n T() throws Exception {} T(int i) {} }", "unreported exception"),
    ("class T { static final int I; }<<", "variable I might not have been initialized"),
    ("class T { final int i; T(boolean b) {\n if (b) return;<<\n i = 1; } }", "might not have been initialized"),
    ("class T { final int i; T() { i = 1; }\n T(int j) { this(); i = j; } }<<", "might already have been assigned"),
    ("class T { final int i; T() { i = 1; }\n void f() { i = 2; } }<<", "cannot assign a value to final variable i"),
    # The limits of class files.
    ("class T {\n void f(long l) {<<\n" + "l *= l;" * 17000 + "} }", "code too large"),
    ("class T { void f(" + ", ".join(f"long p{i}" for i in range(128)) + ") {} }<<", "too many parameters"),
    ('class T { String s = "' + "é" * 33000 + '"; }<<', "constant string too long"),
    ("class T { int" + "[]" * 256 + " a; }<<", "too many dimensions"),
    ("class T {<<\n" + "".join(f"static final long L{i} = {i};" for i in range(22000)) + "}", "too many constants"),
    ("class T { class " + "U" * 250 + " {} }<<", "file name would be too long"),
    ("class T { int i = " + "(" * 100000 + "; }<<", "nested too deeply"),
    ("class T { int i = 1" + " + 1" * 100000 + "; }<<", "nested too deeply"),
]

NEWER_PROGRAMS = [
    "class T<X> {}",
    "class T { java.util.List<String> list; }",
    "class T { <X> void f() {} }",
    "class T { void f() { Class<?> c; } }",
    "class T { Object o = (Comparable<String>) null; }",
    "class T { void f(int[] a) { for (int i : a) {} } }",
    "class T { void f(int... a) {} }",
    "class T { @Override public String toString() { return null; } }",
    "enum T { A }",
    "import static java.lang.Math.abs;",
    "class T { Runnable r = () -> {}; }",
    'class T { void f() { switch ("") {} } }',
    "class T { void f() { try {} catch (Error | Exception e) {} } }",
    "class T { int i = 1_000; }",
]

LIBRARY = """
    package lib;
    public class Base {
        public static final String GREETING = "hello " + 1.5;
        public final long limit = 1L << 40;
        protected static int shared = 1;
        protected int guarded = 2;
        int internal;
        protected Base() {}
        protected String name() { return "base"; }
        public class Inner { public Inner(int i) { guarded += i; } }
        protected interface Hook { char MARK = '!'; }
    }"""


class CompilerTest(harness.VmTest):
    def javac(self, *arguments):
        return harness.run([harness.JAVAC, *arguments], cwd=self.dir)

    def run_verified(self, name):
        return self.java("-Xverify:all", "-cp", ".", name)

    def check_refused(self, program, message, *options):
        before, _, after = program.partition("<<")
        self.write("T.java", before + after)
        result = self.javac("-d", "refused", *options, "T.java")
        self.assertEqual(result.status, 1, result)
        line = before.count("\n") + 1
        self.assertRegex(result.err, rf"\AT\.java:{line}: .*{re.escape(message)}.*\n.*\n\s*\^\n1 error\n\Z")
        self.assertFalse((self.dir / "refused").exists())

    def test_wrong_statements(self):
        for statements, message in WRONG_STATEMENTS:
            with self.subTest(statements):
                program = "class T {\n static int hash() { return 0; }\n static void run() {\n" + statements + "\n} }"
                self.check_refused(program, message)

    def test_wrong_programs(self):
        for program, message in WRONG_PROGRAMS:
            with self.subTest(program[:100]):
                self.check_refused(program, message)

    def test_newer_syntax_is_named_as_such(self):
        for program in NEWER_PROGRAMS:
            with self.subTest(program):
                self.check_refused(program, "only Java 1.4 is accepted")

    def test_every_error_is_shown_under_its_line(self):
        self.write("T.java", 'class T {\r\n\tString s = "é" + a;\r\n\tint i = b;\r\n}\r\nclass Sound {}')
        # The line is shown as the file has it, in UTF-8, whatever the encoding of the rest.
        line = harness.as_read('String s = "é" + a;')
        result = self.javac("T.java")
        self.assertEqual(result.err, f"T.java:2: cannot resolve symbol: variable a\n\t{line}\n\t                 ^\n"
                         "T.java:3: cannot resolve symbol: variable b\n\tint i = b;\n\t        ^\n2 errors\n", result)
        self.assertEqual(result.status, 1, result)
        self.assertEqual(list(self.dir.glob("*.class")), [])

    def test_bad_surroundings_get_a_message(self):
        self.write("T.java", "class T extends U {}")
        self.write("Sound.java", "class Sound {}")
        self.write("broken.jar", "PK\5\6 not an archive")
        self.write("broken/U.class", b"\xca\xfe\xba\xbe\0\0\0\x30\xff\xff\1")
        self.write("newer/U.class", b"\xca\xfe\xba\xbe\0\3\0\x31" + bytes(20))
        with zipfile.ZipFile(self.dir / "newer.jar", "w") as newer:
            newer.writestr("U.class", b"\xca\xfe\xba\xbe\0\0\0\x32" + bytes(20))
        for arguments, message in [([], "no source files"), (["-x", "T.java"], "unknown option -x"),
                                   (["T.java", "-d"], "-d needs a value"), (["None.java"], "cannot read None.java"),
                                   (["-cp", "broken.jar", "T.java"], "damaged archive broken.jar"),
                                   (["-cp", "broken", "T.java"], "malformed class file for U"),
                                   (["-cp", "newer", "T.java"],
                                    "newer/U.class has class file version 49.3; Java 1.4 reads versions up to 48.0"),
                                   (["-cp", "newer.jar", "T.java"], "newer.jar(U.class) has class file version 50.0"),
                                   (["-d", "T.java", "Sound.java"], "cannot write T.java/Sound.class")]:
            with self.subTest(message):
                self.check(self.javac(*arguments), status=1, err_has="javac: " + message)

    def test_a_failed_write_leaves_no_class_files(self):
        self.write("T.java", "class T {} class U {}")
        # Linux's full device takes the file and then refuses its bytes; Windows has none, but cannot write a file where
        # a directory is.
        if harness.WINDOWS:
            (self.dir / "U.class").mkdir()
        else:
            (self.dir / "U.class").symlink_to("/dev/full")
        self.check(self.javac("T.java"), status=1, err_has="javac: cannot write ./U.class")
        self.assertEqual([path for path in self.dir.glob("*.class") if not path.is_dir()], [])

    def test_output_is_reproducible_and_g_adds_variable_names(self):
        def compiled(into, *options):
            harness.compile_files(sorted((harness.ROOT / "tests/java/language").glob("*.java")), self.dir / into, *options)
            return {path.name: path.read_bytes() for path in (self.dir / into).iterdir()}

        plain = compiled("first")
        self.assertEqual(plain, compiled("second"))
        self.assertEqual(plain["Finally.class"][4:8], bytes([0, 0, 0, 48]))
        self.assertNotIn(b"third", plain["Finally.class"])
        self.assertIn(b"third", compiled("debug", "-g")["Finally.class"])
        self.check(self.java("-Xverify:all", "-cp", "debug", "Finally"), err="")

    def test_classes_are_read_from_an_archive(self):
        self.compile(LIBRARY, into="classes")
        with zipfile.ZipFile(self.dir / "lib.jar", "w", zipfile.ZIP_DEFLATED) as archive:
            for path in (self.dir / "classes/lib").iterdir():
                archive.write(path, "lib/" + path.name)
        self.compile("""
            import lib.*;
            public class T extends Base {
                protected String name() { return "t"; }
                class Helper implements Hook {
                    String use(T other) {
                        new Inner(10) {};
                        return (guarded *= 2) + " " + other.guarded++ + " " + ++shared + " " + T.super.name() + MARK;
                    }
                }
                public static void main(String[] args) {
                    System.out.println(new T().new Helper().use(new T()));
                    System.out.println((GREETING == "hello 1.5") + " " + new Base() {}.limit);
                }
            }""", class_path="lib.jar")
        self.check(self.java("-Xverify:all", "-cp", harness.search_path(".", "lib.jar"), "T"), out="24 2 2 base!\ntrue 1099511627776\n")

        for member, message in [("int i = new lib.Base() {}.guarded;", "guarded has protected access in lib.Base"),
                                ("Object o = new lib.Base();", "Base() has protected access"),
                                ("int i = internal;", "internal is not public in lib.Base")]:
            with self.subTest(member):
                self.check_refused(f"class T extends lib.Base {{ {member} }}", message, "-cp", "lib.jar")

    def test_wide_locals_and_long_branches(self):
        variables = "".join(f"int v{i} = {100000 + i};" for i in range(300))
        self.compile(f"""
            public class T {{
                public static void main(String[] args) {{
                    long sum = 0;
                    {variables}
                    for (int round = 0; round < 3; round++) {{
                        try {{
                            if (round == 1) continue;
                            {"sum += v299;" * 4500}
                        }} finally {{
                            v299 += 1000;
                        }}
                    }}
                    System.out.println(sum + " " + v299);
                }}
            }}""")
        self.check(self.run_verified("T"), out=f"{4500 * (100299 + 102299)} 103299\n")

    def test_object_methods_are_called_through_object_even_where_an_interface_declares_them(self):
        # The machine finds no method of Object through an interface, so the call must survive the interface losing
        # its own declaration.
        self.compile("public interface Shape { String toString(); boolean equals(Object o); }")
        self.compile("""
            public class T {
                public static void main(String[] args) {
                    Shape shape = new Shape() { public String toString() { return "square"; } };
                    java.util.List list = new java.util.ArrayList();
                    System.out.println(shape.toString() + " " + shape.equals(shape) + " " + list.hashCode());
                }
            }""")
        self.compile("public interface Shape {}")
        self.check(self.run_verified("T"), out="square true 1\n")

    def test_options_of_build_tools(self):
        assertive = "class T { static int assert(int v) { return v; } public static void main(String[] a) {\n" \
                    " int assert = 2; System.out.println(assert(assert)); } }"
        cases = [
            # (options, source text or bytes, what the program prints, or None where the compiler refuses it)
            (["-source", "1.3"], assertive, "2"),
            (["-source", "1.2"], assertive, "2"),
            (["-source", "1.4"], assertive, None),
            ([], assertive, None),
            (["-source", "1.4"], 'class T { public static void main(String[] a) {\n try { assert a == null : "x";'
             ' } catch (AssertionError e) { System.out.println(e.getMessage()); } } }', "x"),
            (["-encoding", "ISO-8859-1"], b'class T { public static void main(String[] a) {\n'
             b' System.out.println((int) "\xe9".charAt(0)); } }', "233"),
            (["-encoding", "Cp1252"], b'class T { public static void main(String[] a) {\n'
             b' System.out.println((int) "\x80".charAt(0)); } }', "8364"),
            (["-encoding", "UTF-16"], '\ufeffclass T { public static void main(String[] a) {\n'
             ' System.out.println((int) "\u20ac".charAt(0)); } }'.encode("utf-16-be"), "8364"),
            (["-encoding", "utf8"], 'class T { public static void main(String[] a) {\n'
             ' System.out.println((int) "\u20ac".charAt(0)); } }'.encode(), "8364"),
        ]
        for options, source, printed in cases:
            with self.subTest(options=options, source=source[:30]):
                self.write("T.java", source)
                result = self.javac("-d", "out", *options, "T.java")
                if printed is None:
                    self.assertEqual(result.status, 1, result)
                    continue
                self.assertEqual(result.status, 0, result)
                self.check(self.java("-Xverify:all", "-ea", "-cp", "out", "T"), out=printed + "\n")

    def test_warnings(self):
        self.write("T.java", "class T {\n int assert;\n}")
        warning = ("T.java:2: warning: as of release 1.4, assert is a keyword, and may not be used as an identifier\n"
                   " int assert;\n     ^\n1 warning\n")
        self.check(self.javac("-source", "1.3", "T.java"), err=warning)
        self.check(self.javac("-source", "1.3", "-nowarn", "T.java"), err="")

        self.compile("""package lib;
            /** A class of the old interface.
             *  @deprecated use New */
            public class Old {
                /**   @deprecated */ public static int LIMIT = 1;
                /** See the @deprecated tag of the class, which this comment only names. */ public static int size;
                /**
                 * @deprecated
                 */
                public static int count() { return LIMIT; }
                public Old() {}
                /** @deprecated */ public Old(int i) {}
                static int inside() { return count() + LIMIT; }
            }""", into="classes")
        deprecated = b"\0\x0aDeprecated"
        self.assertIn(deprecated, (self.dir / "classes/lib/Old.class").read_bytes())
        self.write("U.java", "class U {\n int a = lib.Old.size;\n int b = lib.Old.count()\n + lib.Old.LIMIT;\n"
                   " Object c = new lib.Old(2);\n /** @deprecated */ int d = lib.Old.count();\n}")
        self.check(self.javac("-cp", "classes", "U.java"),
                   err="Note: U.java uses or overrides a deprecated API.\nNote: Recompile with -deprecation for details.\n")
        self.write("V.java", "class V { Object o = new lib.Old(); }")
        self.check(self.javac("-cp", "classes", "U.java", "V.java"),
                   err_has="Note: Some input files use or override a deprecated API.\n")
        result = self.javac("-cp", "classes", "-deprecation", "U.java")
        self.check(result, err_has=["U.java:3: warning: count() in lib.Old has been deprecated\n",
                                    "U.java:4: warning: LIMIT in lib.Old has been deprecated\n",
                                    "U.java:5: warning: Old(int) in lib.Old has been deprecated\n",
                                    "U.java:5: warning: lib.Old has been deprecated\n", "4 warnings\n"])
        self.assertNotIn("Note:", result.err)
        self.assertNotIn("U.java:2:", result.err)
        self.assertNotIn("U.java:6:", result.err)

    def test_targets_and_debugging_attributes(self):
        self.write("T.java", "class T { int f(int local) { return local; } }")
        versions = {"1.1": (3, 45), "1.2": (0, 46), "1.3": (0, 47), "1.4": (0, 48)}
        for release, (minor, major) in versions.items():
            with self.subTest(target=release):
                self.check(self.javac("-d", release, "-target", release, "T.java"), err="")
                self.assertEqual((self.dir / release / "T.class").read_bytes()[4:8], bytes([0, minor, 0, major]))
        attributes = [b"LineNumberTable", b"SourceFile", b"LocalVariableTable"]
        for options, present in [([], [True, True, False]), (["-g"], [True, True, True]),
                                 (["-g:none"], [False, False, False]), (["-g:lines"], [True, False, False]),
                                 (["-g:vars,source"], [False, True, True]), (["-g:source"], [False, True, False])]:
            with self.subTest(options=options):
                self.check(self.javac("-d", "debug", *options, "T.java"), err="")
                written = (self.dir / "debug/T.class").read_bytes()
                self.assertEqual([name in written for name in attributes], present)

    def test_classes_are_found_on_the_source_and_extension_paths(self):
        self.write("src/app/Main.java", "package app; public class Main { public static void main(String[] a) {"
                   " System.out.println(new lib.Greeter().text() + new ext.Mark().sign()); } }")
        self.write("src/lib/Greeter.java", "package lib; public class Greeter { public String text() {"
                   " return Helper.word(); } }\nclass Helper { static String word() { return \"hello\"; } }")
        self.write("src/lib/Unused.java", "package lib; class Unused { broken }")
        self.compile("package ext; public class Mark { public String sign() { return \"!\"; } }", into="extension")
        (self.dir / "extensions").mkdir()
        with zipfile.ZipFile(self.dir / "extensions/mark.jar", "w") as jar:
            jar.write(self.dir / "extension/ext/Mark.class", "ext/Mark.class")
        self.write("my args", '-d out -sourcepath src\n-extdirs "extensions"\n  -verbose src/app/Main.java\n')
        result = self.javac("@my args")
        self.check(result, err_has=["[parsing started src/app/Main.java]", "[parsing started src/lib/Greeter.java]",
                                    "[wrote out/lib/Helper.class]", "mark.jar(ext/Mark.class)]"])
        self.assertNotIn("Unused", result.err)
        self.check(self.java("-cp", harness.search_path("out", "extension"), "app.Main"), out="hello!\n")
        # The user's class path is the source path when none is named.
        self.check(self.javac("-d", "again", "-cp", "src", "src/app/Main.java"), status=1, err_has="ext is no known class or package")
        self.check(self.javac("-d", "again", "-bootclasspath", "extension", "src/lib/Greeter.java"), status=1,
                   err_has="cannot find the class file for java.lang.Object")

    def test_a_package_beside_a_class_of_its_name_in_another_case_is_a_package(self):
        # Where names of files are found in any case, "p/bag" leads to p/Bag.java unless the case is checked.
        self.write("src/p/Bag.java", "package p; public interface Bag { }")
        self.write("src/p/bag/HashBag.java", "package p.bag; public class HashBag implements p.Bag { }")
        self.write("src/p/Main.java", "package p; import p.bag.HashBag; public class Main { public static void"
                   " main(String[] a) { Bag bag = new HashBag(); System.out.println(bag instanceof Bag); } }")
        self.check(self.javac("-d", "out", "-sourcepath", "src", "src/p/Main.java"), err="")
        self.check(self.javac("-d", "again", "-cp", "out", "src/p/Main.java"), err="")
        self.check(self.java("-cp", harness.search_path("again", "out"), "p.Main"), out="true\n")

    def test_bad_option_values_are_refused_with_their_names(self):
        self.write("T.java", "class T {}")
        self.write("open.args", '"T.java')
        for arguments, message in [(["-source", "1.5"], "invalid source release: 1.5"),
                                   (["-source", "1.1"], "invalid source release: 1.1"),
                                   (["-target", "1.5"], "invalid target release: 1.5"),
                                   (["-g:lines,all"], "invalid -g option: all"),
                                   (["-encoding", "EBCDIC"], "unsupported encoding: EBCDIC"),
                                   (["T.java", "-encoding"], "-encoding needs a value"),
                                   (["@missing.args"], "cannot read the argument file missing.args"),
                                   (["@open.args"], "unterminated quote in the argument file open.args")]:
            with self.subTest(arguments):
                complete = arguments if "T.java" in arguments else [*arguments, "T.java"]
                self.check(self.javac(*complete), status=1, err_has="javac: " + message)
        self.assertEqual(list(self.dir.glob("*.class")), [])

    def test_stack_traces_name_the_line_of_the_call(self):
        self.compile("""public class T {
            static int[] cells = {};
            static T self() { return new T(); }
            int field = 1 +
                cells[0];
            public static void main(String[] args) {
                String text = ""
                    + self();
            }
        }""")
        self.check(self.run_verified("T"), status=1,
                   err_has=["T.<init>(T.java:5)", "T.self(T.java:3)", "T.main(T.java:8)"])


if __name__ == "__main__":
    harness.main()
