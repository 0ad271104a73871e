// Natives that strain the Java stack, or leave things behind. The small chunks make every frame spill.
// options: -Xcompactgc
// options: -Xclrjnifrm -Xdebug
// env: _MIN_JAVASTACK_CHUNK_SIZE=1
// stress: without -Xcheck:jni
// expect-error: Java stack chunks set to 32 bytes.
public class UnrulyNatives {
    static native int keepLocals(int count);
    static native int recurse(int depth);
    static native String leaveFramesOpen();
    static native String popWithoutPush();
    static native Object throwWithGarbageResult();
    static native Object throwWithGarbageResult(long generic);
    static native void throwNull();
    synchronized native float throwLocked();
    static native int askFor(int capacity, boolean newFrame);
    static native void unregister();
    static native int absent();
    static native void throwRoundingDown();
    static long largest = Long.MAX_VALUE;
    static double one = 1, ten = 10;

    // Each returns 0x12348180 in its register.
    static native boolean dirtyBoolean();
    static native byte dirtyByte();
    static native char dirtyChar();
    static native short dirtyShort();

    static int again(int depth) {
        return depth == 0 ? 0 : 1 + recurse(depth - 1);
    }

    static String attempt(int which) {
        try {
            switch (which) {
                case 0: return "" + throwWithGarbageResult();
                case 1: return "" + throwWithGarbageResult(0);
                case 2: throwNull(); return "returned";
                case 3: return "" + absent();
                default: return "" + recurse(Integer.MAX_VALUE);
            }
        } catch (StackOverflowError e) {
            return "overflow";
        } catch (Throwable e) {
            return e.toString();
        }
    }

    public static void main(String[] args) {
        System.loadLibrary("UnrulyNatives");
        System.out.println(keepLocals(5000)); // expect: 5000
        System.out.println(recurse(200)); // expect: 200
        System.out.println(attempt(4) + " " + attempt(4)); // expect: overflow overflow
        System.out.println(leaveFramesOpen() + " " + popWithoutPush()); // expect: inner kept
        System.out.println(new Throwable().getStackTrace()[0].getMethodName()); // expect: main
        System.out.println(attempt(0)); // expect: java.lang.IllegalStateException: thrown
        System.out.println(attempt(1)); // expect: java.lang.IllegalStateException: thrown
        System.out.println(attempt(2)); // expect: java.lang.NullPointerException
        System.out.println(attempt(3)); // expect: java.lang.UnsatisfiedLinkError: absent
        System.out.println(attempt(3)); // expect: java.lang.UnsatisfiedLinkError: absent

        // A result left on the x87 stack by each call would fill it.
        UnrulyNatives locked = new UnrulyNatives();
        for (int i = 0; i < 20; i++) {
            try {
                locked.throwLocked();
            } catch (IllegalStateException expected) {
            }
        }
        System.out.println(Thread.holdsLock(locked) + " " + Math.sqrt(4)); // expect: false 2.0

        // A catch clause runs under the interpreter's own x87 modes, whatever the thrower left set.
        try {
            throwRoundingDown();
        } catch (IllegalStateException expected) {
        }
        System.out.println((double) largest + " " + (float) largest + " " + one / ten); // expect: 9.223372036854776E18 9.223372E18 0.1

        // A stack that is within its limit may grow past it at once: 1 << 20 slots are ten times the default limit.
        int[] capacities = {0, 20000, -1, 1 << 20, 1 << 30, Integer.MAX_VALUE};
        for (int i = 0; i < capacities.length; i++) System.out.print(askFor(capacities[i], true) + "/" + askFor(capacities[i], false) + " ");
        System.out.println("asked"); // expect: 0/0 0/0 -4/-4 0/0 -4/-4 -4/-4 asked

        System.out.println(dirtyBoolean() + " " + dirtyByte() + " " + (int) dirtyChar() + " " + dirtyShort()); // expect: true -128 33152 -32384
        unregister();
        System.out.println(dirtyByte()); // expect: -128
    }
}
