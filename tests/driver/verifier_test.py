"""Hand-built methods that the verifier must refuse, and awkward ones that it must accept."""

import harness
import hostile_classes
from class_cases import DRIVER, ClassCasesTest, encode_cases
from classfile import *

OBJECT = "java/lang/Object"
STRING_TYPE = "Ljava/lang/String;"
NEW_OBJECT = f"new {OBJECT}, dup, invokespecial {OBJECT}.<init> ()V"
SUPER_CALL = f"invokespecial {OBJECT}.<init> ()V"

# Defines the files in a loader of its own, whatever their classes are called, and initialises the last.
OWN_CLASSES = """
import java.io.*;

public class OwnClasses extends ClassLoader {
    public static void main(String[] files) throws Exception {
        OwnClasses loader = new OwnClasses();
        Class last = null;
        for (int i = 0; i < files.length; i++) {
            byte[] bytes = new byte[(int) new File(files[i]).length()];
            new FileInputStream(files[i]).read(bytes);
            last = loader.defineClass(null, bytes, 0, bytes.length);
        }
        Class.forName(last.getName(), true, loader);
    }
}"""


def row(code, message=None, descriptor="()V", name="m", access=PUBLIC | STATIC, others=(), **settings):
    made = ClassFile("A").field("own", f"L{OBJECT};").method(name, descriptor, code, access, **settings)
    expected = f"VerifyError: (class: A, method: {name} signature: {descriptor}) {message}" if message else "ok"
    return [made, *others], expected


def constructor(code, message=None, **settings):
    return row(code, message, name="<init>", access=PUBLIC, **settings)


def passing(value, parameter, message=None):
    return row(f"aload_0, invokestatic X.take ({parameter})V, return", message, f"({value})V")


class Verifier(ClassCasesTest):
    def test_instructions_and_operands(self):
        self.check_cases([
            row("", "Empty code"),
            row("nop, .bytes 186", "Illegal instruction found at offset 1"),
            row(".bytes 0xc4 0x60 0 0", "Illegal instruction found at offset 0"),
            row("nop, .bytes 0x11 0", "Code stops in the middle of instruction  starting at offset 1"),
            row("nonnull_quick", "Quick instructions shouldn't appear yet."),
            row("goto 4, sipush 1, return", "Illegal target of jump or branch"),
            row("nop, goto_w 2147483647", "Illegal target of jump or branch"),
            row(".bytes 0xaa 0 0 0 0 0 0 0 0x80 0 0 0 0x7f 255 255 255, return", "Illegal instruction found at offset 0"),
            row("iconst_0, lookupswitch e 1=e 1=e, e: return", "Unsorted lookup switch"),
            row("iconst_0, tableswitch 0 -9 e, e: return", "Illegal default target in switch"),
            row("iconst_0, lookupswitch e 1=1, e: return", "Illegal branch in opc_tableswitch"),
            row("nop, .bytes 0xaa 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0, return", "Illegal instruction found at offset 1"),
            row("lload_3", "Illegal local variable number", max_locals=4),
            row("wide iinc 300 1, return", "Illegal local variable number"),
            row("ldc #0", "Illegal constant pool index"),
            row("ldc #2", "Illegal type in constant pool"),
            row("new [I", "Illegal creation of multi-dimensional array"),
            row("anewarray " + "[" * 255 + "I", "Array with too many dimensions"),
            row("multianewarray [[I 3", "Illegal dimension argument"),
            row("newarray 12", "Bad type passed to opc_newarray"),
            row("invokestatic A.<clinit> ()V", "Illegal call to internal method"),
            row("invokevirtual A.<init> ()V", "Must call initializers using invokespecial"),
            row("invokespecial java/lang/String.length ()I", "Illegal use of nonvirtual method call"),
            row("invokeinterface I.m (J)V 2", "Inconsistent args_size for opc_invokeinterface"),
            row("invokeinterface I.m ()V 1 1", "Fourth operand byte of invokeinterface must be zero"),
            row("return", "Illegal exception table range", handlers=[(0, 0, 0, None)]),
            row("sipush 1, return", "Illegal exception table range", handlers=[(3, 0, 0, None)]),
            row("sipush 1, return", "Illegal exception table range", handlers=[(0, 1, 0, None)]),
            row("return", "Illegal exception table handler", handlers=[(0, 1, 1, None)]),
            row("return", "catch_type not a subclass of Throwable", handlers=[(0, 1, 0, "A")]),
        ])

    def test_stack_and_locals(self):
        self.check_cases([
            row("pop, return", "Unable to pop operand off an empty stack"),
            row("lconst_0, return", "Stack size too large", max_stack=1),
            row("nop", "Falling off the end of the code"),
            row("fconst_0, ineg", "Expecting to find integer on stack"),
            row("iconst_0, monitorenter", "Expecting to find object/array on stack"),
            row("lconst_0, dup", "Attempt to split long or double on the stack"),
            row("lconst_0, iconst_0, pop2", "Attempt to split long or double on the stack"),
            row("dconst_0, lconst_0, dup2_x2, pop2, d2l, ladd, iconst_0, dup_x2, pop, pop2, ireturn", None, "()I"),
            row("iload_0", "Accessing value from uninitialized localvariable 0"),
            row("aload_0", "Localvariable 0 contains wrong type", "(I)V"),
            row("iconst_0, istore_1, lload_0", "Localvariable pair 0/1 contains wrong type", "(J)V"),
            row("iload_0, ifeq j, fconst_0, fstore_0, j: iload_0", "Accessing value from uninitialized localvariable 0", "(I)V"),
            row("iload_0, ifeq j, iconst_0, j: return", "Inconsistent stack height 0 != 1", "(I)V"),
            row("iconst_0, iload_0, ifeq j, i2f, j: return", "Mismatched stack types", "(I)V"),
            row("iconst_0, ireturn", "Wrong return type in method"),
            row("aload_0, iconst_0, iaload", "Expecting to find array of ints on stack", "([F)V"),
            row("aload_0, iconst_0, aaload", "Expecting to find array of objects or arrays on stack", "([I)V"),
            row('aload_0, iconst_0, ldc "x", aastore', "Incompatible types for storing into array of arrays or objects", "([[I)V"),
            row("aconst_null, iconst_0, aload_0, aastore, return", None, "([I)V"),
        ])

    def test_object_types(self):
        wrong = "Incompatible argument to method"
        either = "aload_0, aload_0, ifnull j, pop, aload_1, j: "
        numbers = "(Ljava/lang/Integer;Ljava/lang/Long;)V"
        self.check_cases([
            passing(f"[[{STRING_TYPE}", "[Ljava/io/Serializable;"),
            passing("[[I", "[Ljava/lang/Cloneable;"),
            passing("[[I", f"[L{OBJECT};"),
            passing("LA;", "Ljava/lang/Runnable;"),
            passing("[I", f"[L{OBJECT};", wrong),
            passing(f"[L{OBJECT};", "[[I", wrong),
            passing("[Ljava/io/Serializable;", f"[[{STRING_TYPE}", wrong),
            passing("Ljava/lang/Runnable;", "LA;", wrong),
            row(either + "invokevirtual java/lang/Number.intValue ()I, return", None, numbers),
            row(either + "invokevirtual java/lang/Long.intValue ()I", "Incompatible object argument for method call", numbers),
            row(either + "arraylength", "Expecting to find array on stack", "([I[F)V"),
            row('ldc "x", athrow', "Can only throw Throwable objects"),
            row(f'ldc "x", getfield A.own L{OBJECT};', "Incompatible type for getting or setting field"),
            row('ldc "x", putstatic X.f LA;', "Bad type in putfield/putstatic"),
            row(f'ldc "x", invokevirtual {OBJECT}.finalize ()V', "Bad access to protected data"),
            row(f"aload_0, invokevirtual {OBJECT}.clone ()L{OBJECT};, return", None, "([I)V"),
        ])

    def test_construction(self):
        self.check_cases([
            constructor("return", "Constructor must call super() or this()"),
            constructor(f"iconst_0, ifeq e, aload_0, {SUPER_CALL}, e: return", "Constructor must call super() or this()"),
            constructor("aload_0, invokespecial java/lang/String.<init> ()V", "Call to wrong initialization method"),
            constructor(f"aload_0, aconst_null, putfield A.own L{OBJECT};, aload_0, {SUPER_CALL}, return"),
            constructor(f"aload_0, aload_0, putfield A.own L{OBJECT};", "Expecting to find object/array on stack"),
            constructor("aload_0, iconst_0, putfield java/lang/String.count I", "Expecting to find object/array on stack"),
            constructor(f"aload_0, s: {SUPER_CALL}, e: aconst_null, athrow, h: return",
                        "Constructor must call super() or this()", handlers=[("s", "e", "h", None)]),
            constructor(f"aload_0, s: {SUPER_CALL}, e: return, h: aload_0, {SUPER_CALL}, return",
                        "Accessing value from uninitialized localvariable 0", handlers=[("s", "e", "h", None)]),
            row(f"new A, dup, astore_0, invokespecial A.<init> ()V, aload_0, areturn", None, "()LA;"),
            row("new A, areturn", "Expecting to find object/array on stack", "()LA;"),
            row(f"new A, {SUPER_CALL}", "Call to wrong initialization method"),
            row(f"{NEW_OBJECT}, {SUPER_CALL}", "Expecting to find unitialized object on stack"),
        ])

    def test_subroutines(self):
        shared = "iconst_0, istore_0, jsr s, iload_0, fconst_0, fstore_0, jsr s, fload_0, return, s: astore_1, "
        self.check_cases([
            row(shared.replace("iload_0,", "iload_0, pop,") + "ret 1"),
            row("iconst_0, istore_0, jsr s, iload_0, return, s: astore_1, aconst_null, astore_0, ret 1",
                "Localvariable 0 contains wrong type"),
            row("jsr s, return, s: astore_0, jsr s, ret 0", "Recursive call to jsr entry"),
            row("jsr s, return, s: astore_0, iconst_0, ifeq t, ret 0, t: ret 0", "Multiple returns to single jsr"),
            row("jsr s, ret 0, s: astore_0, ret 0", "Multiple returns to single jsr"),
            row("jsr s, s: astore_0, aload_0", "Cannot load return address from localvariable 0"),
            row("jsr s, return, s: areturn", "Expecting to find object/array on stack", f"()L{OBJECT};"),
            row("iconst_0, istore_0, ret 0", "Localvariable 0 contains wrong type"),
            row("new A, astore_0, jsr s, aload_0, return, s: astore_1, ret 1", "Localvariable 0 contains wrong type"),
            row("goto j, s: astore_0, ret 0, j: jsr s", "Falling off the end of the code"),
            # A caller whose state changes after the subroutine has returned to it is returned to again.
            row("iconst_0, istore_0, l: jsr s, iload_0, pop, fconst_0, fstore_0, iconst_0, ifeq l, return, "
                "s: astore_1, ret 1", "Localvariable 0 contains wrong type"),
        ])

    def test_nested_subroutines(self):
        self.check_cases([
            # The inner subroutine returns from the outer one too, for which both have used local 2.
            row("jsr t, aload_2, pop, return, t: astore_1, aconst_null, astore_2, jsr s, return, s: astore_3, ret 1"),
            row("jsr t, ret 3, t: astore_1, jsr s, return, s: astore_3, ret 1", "Illegal return from subroutine"),
            row("jsr t, iload_2, return, t: astore_1, iconst_0, istore_2, jsr s, return, s: astore_3, fconst_0, "
                "fstore_2, ret 1", "Localvariable 2 contains wrong type"),
            # Called at two depths, the subroutine is only known to be inside itself, so it returns from both.
            row("jsr s, jsr t, return, t: astore_2, jsr s, ret 2, s: astore_1, ret 1", "Illegal return from subroutine"),
            # A local that only one path through a subroutine uses still counts as used by it.
            row("iconst_0, istore_0, jsr s, iload_0, return, s: astore_1, iconst_0, ifeq r, fconst_0, fstore_0, "
                "r: ret 1", "Localvariable 0 contains wrong type"),
        ])

    def test_overlapping_handlers(self):
        catch = lambda caught, end="e": ("s", end, "h", caught)
        uses_exception = "h: invokevirtual java/lang/Exception.getMessage ()Ljava/lang/String;, return"
        ranged = "iconst_0, istore_0, s: nop, e: fconst_0, fstore_0, f: return, h: pop, iload_0, return"
        self.check_cases([
            row(f"s: nop, e: return, {uses_exception}", None, handlers=[catch("java/lang/Exception")] * 3),
            row(f"s: nop, e: return, {uses_exception}", "Incompatible object argument for method call",
                handlers=[catch("java/lang/Exception"), catch("java/lang/Error"), catch("java/lang/Exception")]),
            row(ranged, None, handlers=[catch(None, "f")]),
            row(ranged, "Accessing value from uninitialized localvariable 0", handlers=[catch(None, "f"), catch(None, "h")]),
        ])

    def test_small_methods_that_are_costly_to_verify(self):
        """Each verifies within a small address space and well within the time limit. A subroutine's states once
        took memory in proportion to the cube of the nesting, a merge from every depth into a handler kept what it
        worked in, and a handler was looked at for every instruction."""
        cases = [hostile_classes.nested_subroutines(2500), hostile_classes.nested_subroutines(4000, guarded=True),
                 hostile_classes.busy_subroutine(10000),
                 hostile_classes.many_handlers(60000, 65535), hostile_classes.narrow_handlers(60000, 65535),
                 hostile_classes.nested_handlers(20000, 65535)]
        self.compile(DRIVER)
        self.write("cases", encode_cases(cases))
        limit = [] if harness.EMULATOR else ["prlimit", f"--as={256 << 20}"]
        result = harness.run([*limit, harness.JAVA, "-Xmx16m", "-cp", self.dir, "DefineEach", "cases"], cwd=self.dir)
        self.check(result, out="ok\n" * len(cases), err="")

    def test_namesakes_of_other_loaders_are_not_confused(self):
        self.compile(OWN_CLASSES, "public class Grand {}", "public interface Holder { Grand HELD = null; }",
                     "public class Parent extends Grand { public void take(Grand g) {} }")
        grand = ClassFile("Grand").field("secret", "I")
        taker = ClassFile("Taker", access=PUBLIC | INTERFACE).method("take", "(LGrand;)V", None, PUBLIC | ABSTRACT)
        holder = ClassFile("A", "Parent", interfaces=["Holder"])
        holder.method("<clinit>", "()V", "getstatic Holder.HELD LGrand;, return")

        def reading(code):
            return ClassFile("A", "Parent").method("m", "()I", f"{code}.secret I, ireturn", PUBLIC)

        def replacing(name, code):
            return [ClassFile(name, "Parent").field("secret", "I"), reading(f"{code}, getfield {name}")], f"{name} violates"

        for number, (classes, message) in enumerate([
            ([grand, reading("aload_0, getfield Grand")], "Incompatible type for getting or setting field"),
            ([grand, taker, ClassFile("A", "Parent", interfaces=["Taker"])], "Grand violates loader constraints"),
            ([grand, holder], "at A.<clinit>"),  # at the use, and not when the verifier looks ahead
            replacing("java/lang/String", 'ldc "x"'),
            replacing("java/lang/Cloneable", "aload_0"),
            replacing(OBJECT, "aload_0"),
        ]):
            with self.subTest(message):
                for made in classes:
                    self.write(f"{number}/{made.name}", bytes(made))
                self.check(self.java("OwnClasses", *(f"{number}/{made.name}" for made in classes)), status=1, err_has=message)

    def test_what_linking_checks_before_the_code(self):
        def accessor(superclass):
            made = ClassFile("A", f"sun/reflect/{superclass}").method("test", f"()L{OBJECT};", "iconst_0, areturn")
            return made, f"IllegalAccessError: cannot access superclass sun/reflect/{superclass} from class A"

        interface = ClassFile("A", "java/lang/Thread", access=PUBLIC | INTERFACE | ABSTRACT)
        self.check_cases([accessor("MagicAccessorImpl"), accessor("MethodAccessorImpl"),
                          (interface, "VerifyError: Interface A has bad superclass")])

    def test_protected_members_of_another_package(self):
        base = ClassFile("p/Base").field("f", "I", PROTECTED).field("s", "I", PROTECTED | STATIC)
        base.method("m", "()I", "iconst_5, ireturn", PROTECTED)
        base.method("<init>", "()V", f"aload_0, {SUPER_CALL}, return", PROTECTED)

        def heir(code):
            return [ClassFile("A", "p/Base").constructor().method("test", "()I", code + ", ireturn"), base,
                    ClassFile("Sibling", "p/Base").constructor(), ClassFile("Child", "A").constructor()]

        def create(name):
            return f"new {name}, dup, invokespecial {name}.<init> ()V"

        refused = "VerifyError: (class: A, method: test signature: ()I) Bad access to protected data"
        self.check_cases([
            (heir(create("Child") + ", getfield Child.f I"), "0"),
            (heir("getstatic Sibling.s I"), "0"),
            (heir(create("Sibling") + ", getfield p/Base.f I"), refused),
            (heir(create("Sibling") + ", getfield Sibling.f I"), "IllegalAccessError: A tried to access field p/Base.f from class "),
            (heir(create("p/Base") + ", iconst_0"), refused),
            (heir(create("Child") + ", invokevirtual p/Base.m ()I"), "5"),
            (heir(create("Sibling") + ", invokevirtual p/Base.m ()I"), refused),
            (heir(create("Sibling") + ", invokevirtual Sibling.m ()I"),
             "IllegalAccessError: A tried to access method p/Base.m()I"),
        ])

    def test_access_is_checked_even_for_a_class_that_is_loaded_already(self):
        user = ClassFile("A").method("test", "()V", "invokestatic p/Open.link ()V, invokestatic B.m ()V, return")
        opener = ClassFile("p/Open").method("link", "()V", "invokestatic p/Closed.m ()V, return")
        closed = ClassFile("p/Closed", access=SUPER).method("m", "()V", "return")
        intruder = ClassFile("B").method("m", "()V", "invokestatic p/Closed.m ()V, return")
        self.check_cases([([user, opener, closed, intruder], "IllegalAccessError: B: trying to access class p/Closed")])


if __name__ == "__main__":
    harness.main()
