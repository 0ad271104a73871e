"""The class library as a whole, and those of its parts whose results Python can compute independently."""

import math
import random
import re
import struct
import unittest
import zipfile
from decimal import Decimal

import harness

# Answers each line "operation operand..." of its input.
CALCULATOR = """
import java.io.*;
import java.lang.reflect.Method;
import java.math.BigInteger;
import java.util.*;
public class Calculator {
    public static void main(String[] args) throws Exception {
        BufferedReader in = new BufferedReader(new InputStreamReader(System.in));
        PrintWriter out = new PrintWriter(System.out);
        for (String line; (line = in.readLine()) != null;) {
            StringTokenizer words = new StringTokenizer(line);
            out.println(answer(words.nextToken(), words.nextToken(), words));
        }
        out.flush();
    }

    static Object answer(String operation, String first, StringTokenizer rest) throws Exception {
        if (operation.equals("double")) return Double.valueOf(first);
        if (operation.equals("long")) return Long.valueOf(first) + " " + Long.toHexString(Long.parseLong(first));
        if (operation.equals("exp")) return "" + Math.exp(Double.parseDouble(first));
        if (operation.equals("pow")) return "" + Math.pow(Long.parseLong(first), Double.parseDouble(rest.nextToken()));
        BigInteger a = new BigInteger(first);
        if (operation.equals("bytes")) return new BigInteger(a.toByteArray()).toString(16) + " " + a.longValue();
        if (operation.equals("shift")) return a.shiftLeft(Integer.parseInt(rest.nextToken()));
        Method method = BigInteger.class.getMethod(operation, new Class[] {BigInteger.class});
        return method.invoke(a, new Object[] {new BigInteger(rest.nextToken())});
    }
}"""


def java_text(value):
    """How Double.toString writes a finite, normal number."""
    if 1e-3 <= abs(value) < 1e7:
        return repr(value)
    sign, digits, _ = Decimal(repr(value)).normalize().as_tuple()
    return f"{'-' * sign}{digits[0]}.{''.join(map(str, digits[1:])) or 0}E{Decimal(repr(value)).adjusted()}"


def truncated_quotient(a, b):
    return abs(a) // abs(b) * (1 if (a < 0) == (b < 0) else -1)


# The stored form of objects, as its documentation lays it out.
HEADER = b"\xAC\xED\x00\x05"
NULL, OBJECT, END_BLOCK = b"\x70", b"\x73", b"\x78"


def utf(text):
    data = text.encode("utf-8")
    return struct.pack(">H", len(data)) + data


def string(text):
    return b"\x74" + utf(text)


def block(data):
    return b"\x77" + bytes([len(data)]) + data


def descriptor(name, suid, flags, fields, superclass):
    """A class descriptor with its primitive fields; superclass is the descriptor of the next class up."""
    encoded = b"".join(code.encode() + utf(field) for code, field in fields)
    return (b"\x72" + utf(name) + struct.pack(">QBH", suid, flags, len(fields)) + encoded + END_BLOCK + superclass)


class ClassLibraryTest(harness.VmTest):
    def check_answers(self, cases):
        self.compile(CALCULATOR)
        result = self.java("Calculator", stdin="".join(question + "\n" for question in cases))
        self.check(result, err="")
        for (question, expected), answer in zip(cases.items(), result.out.splitlines(), strict=True):
            self.assertEqual(answer, str(expected), question)

    def test_numbers_are_parsed_and_printed_exactly(self):
        chance = random.Random(1)
        doubles = [struct.unpack("<d", chance.randbytes(8))[0] for _ in range(300)]
        doubles += [chance.random() * 10 ** power for power in range(-6, 10)]
        doubles += [10.0 ** power for power in range(-5, 24)]
        cases = {f"double {value:.25e}": java_text(value) for value in doubles if 1e-300 < abs(value) < math.inf}
        longs = [sign * (10 ** power + nudge) for power in range(19) for nudge in (-1, 0) for sign in (1, -1)]
        cases |= {f"long {value}": f"{value} {value % 2 ** 64:x}" for value in [*longs, -2 ** 63, 2 ** 63 - 1, 2 ** 31]}
        cases |= {f"pow {base} {power}": java_text(float(base) ** power)
                  for base in (3, 10, 49) for power in (-20, 0.5, 2, 9, 15.5, 22, 30.25)}
        cases |= {f"exp {power}": java_text(math.exp(power)) for power in (-300, -1, 1, 10.5, 700)}
        self.check_answers(cases)

    def test_big_integers(self):
        chance = random.Random(2)

        def number():
            # Words like these provoke the carries, and the wrong guesses of long division.
            words = [chance.choice([0, 1, 2 ** 31 - 1, 2 ** 31, 2 ** 32 - 1, chance.getrandbits(32)])
                     for _ in range(chance.randint(1, 5))]
            return chance.choice([1, -1]) * sum(word << 32 * i for i, word in enumerate(words))

        cases = {}
        for a, b in ((number(), number() or 1) for _ in range(120)):
            results = {"add": a + b, "subtract": a - b, "multiply": a * b, "divide": truncated_quotient(a, b),
                       "remainder": a - b * truncated_quotient(a, b), "and": a & b, "or": a | b, "xor": a ^ b}
            if b > 0 and math.gcd(a, b) == 1:
                results["modInverse"] = pow(a, -1, b)
            cases |= {f"{operation} {a} {b}": result for operation, result in results.items()}
            distance = chance.randint(0, 70)
            cases |= {f"shift {a} {distance}": a << distance, f"shift {a} {-distance}": a >> distance,
                      f"bytes {a}": f"{a:x} {(a + 2 ** 63) % 2 ** 64 - 2 ** 63}"}
        self.check_answers(cases)

    def test_serialized_forms_are_the_documented_ones(self):
        self.compile("""
            import java.io.*;
            import java.util.*;
            public class Writer {
                public static void main(String[] args) throws IOException {
                    List list = new ArrayList();
                    list.add("a");
                    Object[] objects = {new Integer(5), list, new Date(0x0102030405L), "\u00e9"};
                    for (int i = 0; i < objects.length; i++) {
                        ObjectOutputStream out = new ObjectOutputStream(new FileOutputStream("object" + i));
                        out.writeObject(objects[i]);
                        out.close();
                    }
                }
            }""")
        self.check(self.java("Writer"), err="")
        number = descriptor("java.lang.Number", 0x86AC951D0B94E08B, 0x02, [], NULL)
        integer = descriptor("java.lang.Integer", 0x12E2A0A4F7818738, 0x02, [("I", "value")], number)
        array_list = descriptor("java.util.ArrayList", 0x7881D21D99C7619D, 0x03, [("I", "size")], NULL)
        date = descriptor("java.util.Date", 0x686A81014B597419, 0x03, [], NULL)
        expected = [
            OBJECT + integer + struct.pack(">i", 5),
            OBJECT + array_list + struct.pack(">i", 1) + block(struct.pack(">i", 10)) + string("a") + END_BLOCK,
            OBJECT + date + block(struct.pack(">q", 0x0102030405)) + END_BLOCK,
            string("\u00e9"),
        ]
        for i, body in enumerate(expected):
            with self.subTest(object=i):
                self.assertEqual((self.dir / f"object{i}").read_bytes().hex(), (HEADER + body).hex())

    def test_streams_from_elsewhere_are_read_or_refused(self):
        self.compile("""
            import java.io.*;
            public class Reader {
                public static void main(String[] args) throws Exception {
                    for (int i = 0; i < args.length; i++) {
                        try {
                            Object read = new ObjectInputStream(new FileInputStream(args[i])).readObject();
                            System.out.println(args[i] + ": " + read);
                        } catch (Exception e) {
                            System.out.println(args[i] + ": " + e);
                        }
                    }
                }
            }""", """
            public class Account implements java.io.Serializable {
                private static final long serialVersionUID = 1L;
                private int balance;
                private String owner;
                public String toString() { return "balance " + balance + ", owner " + owner; }
            }""")
        account = lambda suid, fields: descriptor("Account", suid, 0x02, fields, NULL)
        streams = {
            # An older class: a field that is gone now, and none for the field added since.
            "evolved": OBJECT + account(1, [("I", "balance"), ("J", "legacy")]) + struct.pack(">iq", 7, 99),
            "other_version": OBJECT + account(2, [("I", "balance")]) + struct.pack(">i", 7),
            "other_type": OBJECT + account(1, [("J", "balance")]) + struct.pack(">q", 7),
            "unknown_class": OBJECT + descriptor("Missing", 1, 0x02, [], NULL),
            "truncated": OBJECT + account(1, [("I", "balance")]) + b"\0\0",
            "huge_array": b"\x75" + descriptor("[I", 0x4DBA602676EAB2A5, 0x02, [], NULL) + struct.pack(">ii", 0x7FFFFFFF, 1),
            "huge_string": b"\x7C" + struct.pack(">q", 1 << 31) + b"abc",
            "bad_block": b"\x7A" + struct.pack(">i", -5),
            "bad_field_type": OBJECT + account(1, [("Q", "balance")]),
            "bad_handle": b"\x71" + struct.pack(">i", 0x7E0000 + 3),
        }
        for name, body in streams.items():
            self.write(name, HEADER + body)
        result = self.java("-Xmx16m", "Reader", *streams)
        self.check(result, err="", out=(
            "evolved: balance 7, owner null\n"
            "other_version: java.io.InvalidClassException: Account; local class incompatible: stream classdesc "
            "serialVersionUID = 2, local class serialVersionUID = 1\n"
            "other_type: java.io.InvalidClassException: Account; incompatible types for field balance\n"
            "unknown_class: java.lang.ClassNotFoundException: Missing\n"
            "truncated: java.io.EOFException\n"
            "huge_array: java.io.EOFException\n"
            "huge_string: java.io.EOFException\n"
            "bad_block: java.io.StreamCorruptedException: illegal block data header length: -5\n"
            "bad_field_type: java.io.InvalidClassException: Account; invalid typecode for field balance: 81\n"
            "bad_handle: java.io.StreamCorruptedException: invalid handle value: 007E0003\n"))

    def test_filter_copies_utf8_from_standard_input_to_a_file(self):
        self.compile("""
            import java.io.*;
            public class Filter {
                public static void main(String[] args) throws IOException {
                    Reader in = new InputStreamReader(System.in, "UTF-8");
                    Writer out = new BufferedWriter(new FileWriter(args[0]), 101);
                    char[] chars = new char[37];
                    for (int count; (count = in.read(chars)) >= 0;) out.write(chars, 0, count);
                    out.close();
                }
            }""")
        # Characters of every length straddle the ends of all the buffers; malformed bytes follow.
        text = "a\u00e9\u20ac\U0001F600\n".encode() * 3000 + b"\x80 \xc0\xaf \xed\xa0\x80 \xf4\x90 \xe2\x82 \xf0\x9f"
        self.check(self.java("-Xcheck:jni", "Filter", "copy-\u00e9.txt", stdin=text), out="", err="")
        # The file is written in the platform's encoding.
        written = text.decode(errors="replace").encode(harness.ENCODING, errors="replace")
        self.assertEqual((self.dir / "copy-\u00e9.txt").read_bytes(), written)

    def test_protocol_handlers_are_found_in_the_listed_packages(self):
        self.compile("""
            package handlers.echo;
            import java.io.*;
            import java.net.*;
            public class Handler extends URLStreamHandler {
                protected URLConnection openConnection(final URL url) {
                    return new URLConnection(url) {
                        public void connect() {}
                        public InputStream getInputStream() { return new ByteArrayInputStream(url.getFile().getBytes()); }
                    };
                }
            }""", """
            import java.io.*;
            import java.net.*;
            public class Echo {
                public static void main(String[] args) throws IOException {
                    for (int i = 0; i < args.length; i++) {
                        try {
                            URL url = new URL(args[i]);
                            System.out.println(new BufferedReader(new InputStreamReader(url.openStream())).readLine());
                        } catch (MalformedURLException e) {
                            System.out.println(e.getMessage());
                        }
                    }
                }
            }""")
        # A package that holds no handler, or a class that is none, is passed over.
        listed = "-Djava.protocol.handler.pkgs=absent.here | java.lang|handlers"
        self.check(self.java(listed, "Echo", "echo:/one?two", "other:/x"), out="/one?two\nunknown protocol: other\n", err="")
        self.check(self.java("Echo", "echo:/one"), out="unknown protocol: echo\n", err="")

    def test_every_class_verifies_and_initialises_and_has_its_natives(self):
        self.compile("""
            import java.lang.reflect.*;
            public class LoadAll {
                public static void main(String[] names) throws Exception {
                    for (int i = 0; i < names.length; i++) {
                        Method[] methods = Class.forName(names[i]).getDeclaredMethods();
                        for (int j = 0; j < methods.length; j++) {
                            if (!Modifier.isNative(methods[j].getModifiers())) continue;
                            System.out.println(names[i] + "." + methods[j].getName());
                        }
                    }
                }
            }""")
        with zipfile.ZipFile(harness.HOME / "lib" / "core.jar") as archive:
            names = [name.removesuffix(".class").replace("/", ".") for name in archive.namelist()]
        result = self.java("-Xverify:all", "LoadAll", *names)
        self.check(result, err="")
        libraries = (harness.HOME / "bin").glob("**/" + harness.library_file("*"))
        exported = {name for library in libraries for name in harness.exported_names(library) if name.startswith("Java_")}
        ours = [harness.HOME / "bin" / harness.library_file(name) for name in ("java", "core", "zip")]
        self.assertEqual([name for library in ours for name in harness.exported_names(library) if name.startswith("_Z")], [])
        declared = {"Java_" + name.replace(".", "_").replace("$", "_00024") for name in result.out.split()}
        bound_by_the_machine = ("Java_sun_misc_Unsafe_", "Java_com_kyx_jvm_Trace_")
        self.assertEqual({name for name in declared ^ exported if not name.startswith(bound_by_the_machine)}, set())

    def test_hello_loads_only_what_it_needs(self):
        self.compile(harness.ROOT / "examples" / "Hello.java")
        loaded = re.findall(r"\[Loaded ([\w.$]+)", self.java("-verbose:class", "Hello").err)
        self.assertIn("Hello", loaded)
        self.assertLess(len(loaded), 150, loaded)


# Children that live until their input ends start while others start and end: each quick child's output must end
# with the child, and not only once a lingering one that inherited its pipe ends too.
OVERLAPPING_CHILDREN = """
import java.io.*;

public class OverlappingChildren {
    static final Process[] lingering = new Process[10];

    static void release() throws IOException {
        for (int i = 0; i < lingering.length; i++) if (lingering[i] != null) lingering[i].getOutputStream().close();
    }

    public static void main(String[] args) throws Exception {
        final Runtime runtime = Runtime.getRuntime();
        Thread starter = new Thread() {
            public void run() {
                try {
                    for (int i = 0; i < lingering.length; i++) lingering[i] = runtime.exec("cmd /q");
                } catch (IOException e) {
                    System.out.println(e);
                }
            }
        };
        Thread watchdog = new Thread() {
            public void run() {
                try {
                    Thread.sleep(20000);
                    System.out.println("a quick child's output outlived it");
                    release();
                } catch (Exception e) {
                }
            }
        };
        watchdog.setDaemon(true);
        watchdog.start();
        starter.start();
        for (int i = 0; i < 10; i++) {
            InputStream out = runtime.exec("cmd /c echo quick").getInputStream();
            while (out.read() != -1) {}
        }
        starter.join();
        release();
        for (int i = 0; i < lingering.length; i++) lingering[i].waitFor();
        System.out.println("done");
    }
}"""


class ChildProcessTest(harness.VmTest):
    @unittest.skipUnless(harness.WINDOWS, "the handles that a Windows child inherits")
    def test_children_started_at_once_inherit_only_their_own_pipes(self):
        self.compile(OVERLAPPING_CHILDREN)
        self.check(self.java("OverlappingChildren"), out="done\n", err="")


if __name__ == "__main__":
    harness.main()
