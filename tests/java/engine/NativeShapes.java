// Each native notes its receiver and arguments, and returns a fixed value of its type. The names spell the signatures.
// options: -verbose:jni
// options: -verbose:jni -Xdebug -Xcheck:jni
// expect-error: [Registering Internal JNI native method NativeShapes.vI]
public class NativeShapes {
    static String noted = "";

    native void vI(int a);
    native Object lILII(int a, Object b, int c, int d);
    native void vLILII(Object a, int b, Object c, int d, int e);
    native int iLIIL(Object a, int b, int c, Object d);
    native boolean z();
    native void vLII(Object a, int b, int c);
    native void v();
    native void vIIII(int a, int b, int c, int d);
    native void vL(Object a);
    native Object lLL(Object a, Object b);
    native Object l();
    native int iLII(Object a, int b, int c);
    native int iLIILL(Object a, int b, int c, Object d, Object e);
    native Object lL(Object a);
    native long j();
    native int i();
    native double dD(double a);
    native Object lLIL(Object a, int b, Object c);
    native void vLLLL(Object a, Object b, Object c, Object d);
    native void vLIIL(Object a, int b, int c, Object d);
    native void vLLL(Object a, Object b, Object c);
    static native long staticJ();
    static native double staticD(double a);
    static native int narrowArguments(Object a, short b, char c);
    static native double mixed(byte a, long b, float c, double d, Object e);
    static native float generic(long a, Object b);
    synchronized native long locked(Object a, double b);
    static native Object leaveFramesOpen();
    static native Object throwWithGarbageResult();
    static native boolean dirtyBoolean();
    static native byte dirtyByte();
    static native char dirtyChar();
    static native short dirtyShort();

    static void note(Object value) {
        noted += (value instanceof NativeShapes ? "this" : value instanceof Class ? "class" : value) + " ";
    }

    static void show() {
        System.out.println(noted.trim());
        noted = "";
    }

    static void show(String result) {
        noted += "-> " + result;
        show();
    }

    public static void main(String[] args) {
        System.loadLibrary("NativeShapes");
        NativeShapes t = new NativeShapes();
        t.vI(1); show(); // expect: this 1
        show("" + t.lILII(1, "b", 3, 4)); // expect: this 1 b 3 4 -> result
        t.vLILII("a", 2, "c", 4, 5); show(); // expect: this a 2 c 4 5
        show("" + t.iLIIL("a", 2, 3, "d")); // expect: this a 2 3 d -> -77
        show("" + t.z()); // expect: this -> true
        t.vLII("a", 2, 3); show(); // expect: this a 2 3
        t.v(); show(); // expect: this
        t.vIIII(1, 2, 3, 4); show(); // expect: this 1 2 3 4
        t.vL("a"); show(); // expect: this a
        show("" + t.lLL("a", "b")); // expect: this a b -> result
        show("" + t.l()); // expect: this -> result
        show("" + t.iLII("a", 2, 3)); // expect: this a 2 3 -> -77
        show("" + t.iLIILL("a", 2, 3, "d", "e")); // expect: this a 2 3 d e -> -77
        show("" + t.lL("a")); // expect: this a -> result
        show("" + t.j()); // expect: this -> -5000000001
        show("" + t.i()); // expect: this -> -77
        show("" + t.dD(0.5)); // expect: this 0.5 -> -2.25
        show("" + t.lLIL("a", 2, "c")); // expect: this a 2 c -> result
        t.vLLLL("a", "b", "c", "d"); show(); // expect: this a b c d
        t.vLIIL("a", 2, 3, "d"); show(); // expect: this a 2 3 d
        t.vLLL("a", "b", "c"); show(); // expect: this a b c

        show("" + t.lLL(null, "b")); // expect: this no-handle b -> result
        show("" + staticJ()); // expect: class -> -5000000001
        show("" + staticD(1e300)); // expect: class 1.0E300 -> -2.25
        show("" + narrowArguments("a", (short) -2, '\uffff')); // expect: class a -2 65535 -> -77
        show("" + mixed((byte) -1, 1L << 40, 1.5f, 0.1, "e")); // expect: class -1 1099511627776 1.5 0.1 e -> -2.25
        show("" + generic(-3, null)); // expect: class -3 no-handle -> -2.25
        show("" + t.locked("a", 0.5)); // expect: this a 0.5 -> -5000000001

        System.out.println(leaveFramesOpen() + " " + new Throwable().getStackTrace()[0].getMethodName()); // expect: inner main
        try {
            System.out.println(throwWithGarbageResult());
        } catch (IllegalStateException e) {
            System.out.println(e.getMessage() + " in " + e.getStackTrace()[0]); // expect: thrown in NativeShapes.throwWithGarbageResult(Native Method)
        }
        System.out.println(dirtyBoolean() + " " + dirtyByte() + " " + (int) dirtyChar() + " " + dirtyShort()); // expect: true -128 33152 -32384
    }
}
