"""What the parser refuses, and what preparation makes of what it accepts."""

import harness
from class_cases import ClassCasesTest
from classfile import *

OBJECT = "java/lang/Object"


def malformed(message):
    return f"ClassFormatError: A ({message})"


def a(change=None, **settings):
    made = ClassFile("A", **settings)
    if change:
        change(made)
    return made


def with_code_attribute(name, body):
    return a(lambda c: c.method("m", "()V", "return", code_attributes=[c.attribute(name, body(c))]))


def with_field_attribute(name, body, **settings):
    return a(lambda c: c.field("f", "I", STATIC, attributes=[c.attribute(name, body(c))], **settings))


def with_method_attribute(name, body):
    """Writes the attribute as `body` gives it, even a Code attribute."""
    return a(lambda c: c.method("m", "()V", None, attributes=[c.attribute(name, body(c))]))


def with_class_attributes(*pairs):
    return a(lambda c: c.attributes.extend(c.attribute(name, body) for name, body in pairs))


def returning(descriptor, code, made=None):
    return (made or a()).method("test", "()" + descriptor, code)


def rich_class():
    made = a(interfaces=["java/io/Serializable"]).source_file("A.java").constructor()
    made.field("big", "J", STATIC, value=1 << 40).field("text", "Ljava/lang/String;", STATIC, value="x")
    return made.method("m", "()V", ".line 1, s: ldc 1.5, pop, e: return, h: athrow", handlers=[("s", "e", "h", None)])


class Parsing(ClassCasesTest):
    def test_header(self):
        whole = bytes(rich_class())
        unsupported = "UnsupportedClassVersionError: A (Unsupported major.minor version %d.%d)"
        self.check_cases([
            (whole, "ok"),
            (b"\xca\xfe\xba\xbf" + whole[4:], malformed("Bad magic number")),
            *((a(version=version), unsupported % version) for version in [(49, 0), (48, 1), (44, 9)]),
            *((a(version=version), "ok") for version in [(45, 0), (47, 65535)]),
            (bytes(ClassFile("B")), "NoClassDefFoundError: A (wrong name: B)"),
            (bytes(ClassFile("[I")), malformed("Bad name")),
            (a(superclass=None), malformed("Bad superclass index")),
            (a(access=INTERFACE | FINAL), malformed("Illegal class modifiers: 0x610")),
            (a(interfaces=["java/lang/Cloneable"] * 2), malformed("Repetitive interface name")),
            (whole + b"\0", malformed("Extra bytes at the end of the class file")),
            *((whole[:length], malformed("Truncated class file")) for length in range(len(whole))),
        ])

    def test_constant_pool_and_names(self):
        def long_in_last_place(made):
            made.pool.add(LONG, u4(0, 0))
            made.pool.count -= 1

        def freed_with_a_text_twice(made):
            for tag, body in [(UTF8, u2(5) + b"twice")] * 2 + [(2, b"")]:
                made.pool.add(tag, body)

        self.check_cases([
            (a(lambda c: c.pool.utf8(b"\xff")), malformed("Illegal UTF8 string in constant pool")),
            (a(freed_with_a_text_twice), malformed("Illegal constant pool type")),
            (a(long_in_last_place), malformed("Improper constant pool long/double #6")),
            (a(lambda c: c.pool.add(STRING, u2(2))), malformed("Bad index in constant pool #5")),
            (a(lambda c: c.pool.add(FIELDREF, u2(2, 1))), malformed("Bad index in constant pool 5.")),
            (a(lambda c: c.pool.add(FIELDREF, u2(0x8002, 1))), malformed("Bad index in constant pool 5.")),
            (a(lambda c: c.pool.cls("p//Q")), malformed('Illegal Class name "p//Q"')),
            (a(lambda c: c.field("1a", "I")), malformed('Illegal Field name "1a"')),
            (a(lambda c: c.field("\u4e00\u0660$_", "I")), "ok"),
            (a(lambda c: c.field("a", "[V")), malformed('Field "a" has illegal signature "[V"')),
            (a(lambda c: c.method("<m>", "()V", "return")), malformed('Illegal Method name "<m>"')),
            (a(lambda c: c.method("<init>", "()I", "return", PUBLIC)),
             malformed('Method "<init>" has illegal signature "()I"')),
            (a(lambda c: c.method("m", "(" + "I" * 255 + ")V", "return")), "ok"),
            (a(lambda c: c.method("m", "(" + "J" * 128 + ")V", "return")), malformed("Too many arguments in signature")),
        ])

    def test_members_and_attributes(self):
        inner_record = u2(1, 2, 0, 0, 0)
        self.check_cases([
            (a(lambda c: c.field("f", "I", PUBLIC | PRIVATE)), malformed("Illegal field modifiers: 0x3")),
            (a(lambda c: c.method("m", "()V", None, ABSTRACT | FINAL)), malformed("Illegal method modifiers: 0x410")),
            (a(lambda c: c.field("f", "I").field("f", "I")), malformed("Repetitive field name/signature")),
            (a(lambda c: c.constructor().constructor()), malformed("Repetitive method name/signature")),
            (a(lambda c: c.field("f", "J", STATIC, value=1.5)), malformed("Bad index into constant pool")),
            (a(lambda c: c.field("f", "LA;", STATIC, value="x")), malformed("Bad string initial value")),
            (with_field_attribute("ConstantValue", lambda c: u2(c.pool.constant(1), 0)),
             malformed("Wrong size for ConstantValue attribute")),
            (with_field_attribute("ConstantValue", lambda c: u2(c.pool.constant(2)), value=1),
             malformed("Multiple ConstantValue attributes")),
            (with_method_attribute("Exceptions", lambda c: u2(1, c.pool.cls(OBJECT), 0)),
             malformed("Exceptions attribute has wrong length")),
            (with_method_attribute("Code", lambda c: c.code_attribute("return")[6:] + u2(0)),
             malformed("Code segment has wrong length")),
            (a(lambda c: c.method("m", "()V", "return", NATIVE)), malformed("Code attribute in native or abstract methods")),
            (a(lambda c: c.method("m", "()V", "return", attributes=[c.code_attribute("return")])),
             malformed("Multiple Code attributes")),
            (a(lambda c: c.method("m", "(J)V", "return", max_locals=1)), malformed("Arguments can't fit into locals")),
            (a(lambda c: c.method("m", "()V", "nop," * 65535 + "return")),
             malformed("Code of a method longer than 65535 bytes")),
            (with_code_attribute("LineNumberTable", lambda c: u2(1, 1, 7)), malformed("Invalid pc in line number table")),
            (with_code_attribute("LineNumberTable", lambda c: u2(0, 0)), malformed("Line number table has wrong length")),
            (with_code_attribute("LocalVariableTable", lambda c: u2(1, 0, 2, 1, 1, 0)),
             malformed("Invalid start_pc/length in local var table")),
            (with_code_attribute("LocalVariableTable", lambda c: u2(0, 0)),
             malformed("Local variables table has wrong length")),
            (with_class_attributes(("SourceFile", u2(1, 0))), malformed("Wrong size for VALUE attribute")),
            (a(lambda c: c.source_file("x").source_file("y")), malformed("Multiple SourceFile attributes")),
            (with_class_attributes(("InnerClasses", inner_record), ("InnerClasses", u2(0))),
             malformed("Multiple InnerClasses attributes")),
            (with_class_attributes(("InnerClasses", u2(9))), malformed("InnerClasses attribute has wrong length")),
            (with_class_attributes(("InnerClasses", u2(1, 2, 2, 0, 0))), malformed("Class is both outer and inner class")),
            (with_class_attributes(("SourceDebugExtension", b"x" * 99), ("SourceDebugExtension", b"")),
             malformed("Multiple SourceDebugExtension attributes")),
        ])

    def test_accepted_forms_run(self):
        def constant(descriptor, value):
            return returning("I", f"getstatic A.f {descriptor}, ireturn", a().field("f", descriptor, STATIC, value))

        narrow_code = a(version=(45, 2))
        body = u1(1, 0) + u2(3) + Assembler(narrow_code.pool, "bipush 45, ireturn").code + u2(0, 0)
        narrow_code.method("test", "()I", attributes=[narrow_code.attribute("Code", body)])

        far_classes = a(lambda c: [c.pool.constant(number) for number in range(5000)])
        returning("I", "bipush -7, invokestatic java/lang/Math.abs (I)I, ireturn", far_classes)

        self.check_cases([(constant("B", 0xFF), "-1"), (constant("C", -1), "65535"), (constant("Z", 2), "1"),
                          (narrow_code, "45"), (far_classes, "7")])


class Preparation(ClassCasesTest):
    def test_tables(self):
        def interface(name):
            return ClassFile(name, access=PUBLIC | INTERFACE).method("m", "()I", None, PUBLIC | ABSTRACT)

        def answering(made, value, access):
            return made.constructor().method("m", "()I", f"bipush {value}, ireturn", access)

        def calling(call):
            return returning("I", f"new B, dup, invokespecial B.<init> ()V, {call} ()I, ireturn")

        package_private = answering(ClassFile("p/S"), 1, 0)
        package_private.method("call", "()I", "aload_0, invokevirtual p/S.m ()I, ireturn", PUBLIC)
        too_large = a(lambda c: [c.field(f"f{number}", "J") for number in range(8192)])

        self.check_cases([
            ([calling("invokeinterface J.m"), ClassFile("B", interfaces=["I", "J"]).constructor(), interface("I"),
              interface("J")], "AbstractMethodError: B.m"),
            ([calling("invokeinterface I.m"), answering(ClassFile("B", interfaces=["I"]), 1, PROTECTED), interface("I")],
             "IllegalAccessError: access non-public method B.m through an interface"),
            ([calling("invokevirtual p/S.call"), answering(ClassFile("B", "p/S"), 2, PUBLIC), package_private], "1"),
            *(([calling(f"invokevirtual {named}"), answering(ClassFile("B", "q/M"), 3, PUBLIC),
                answering(ClassFile("q/M", "Top"), 2, PUBLIC), answering(ClassFile("Top"), 1, 0)], "3")
              for named in ("Top.m", "q/M.m")),
            (too_large, "InternalError: exceeding the 64K byte object size limit"),
        ])

    def test_a_failed_preparation_fails_again(self):
        self.compile("public class Base { public void m() {} }", "public class B extends Base { public void m() {} }",
                     "public interface Face {}", "public class C implements Face {}",
                     """public class Twice {
                            public static void main(String[] names) throws Exception {
                                for (int i = 0; i < names.length; i++) {
                                    try { Class.forName(names[i]); } catch (LinkageError e) { System.out.println(e); }
                                }
                            }
                        }""")
        self.compile("public class Base { public final void m() {} }", "public class Face {}")
        self.check(self.java("-verbose:class", "Twice", "B", "B", "C", "C"), err_has="[Preparing Twice]\n",
                   out="java.lang.VerifyError: Class B overrides final method m.()V\n" * 2
                   + "java.lang.IncompatibleClassChangeError: Implementing class\n" * 2)


if __name__ == "__main__":
    harness.main()
