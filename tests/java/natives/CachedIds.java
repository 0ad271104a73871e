// A library that looks up its classes, methods and fields once, when it is loaded, registers its natives itself, and
// then serves several threads at once: local references made and dropped by the thousand, frames, callbacks that
// throw, a counter kept under the object's monitor from native code, arrays released in each mode, text beyond ASCII,
// and weak references across collections.
// options:
// options: -Xmx8m -Xcheck:jni
// options: -Xmx8m -Xcheck:nabounds
public class CachedIds {
    static final int THREADS = 6, ROUNDS = 300;
    static final String TEXT = "Gr\u00fc\u00dfe \u65e5\u672c \u0000 \ud834\udd1e";

    int hits;
    Object held = new Object();

    /** Each thread's rounds: answers how many of its callbacks threw, or a negative number for what went wrong. */
    native int serve(int rounds, int[] slots, byte[] bytes, String text);
    /** Whether the weak reference that serve made to an object that nothing else holds was cleared, and the held one kept. */
    static native String weakReferences();
    static native void fail(String message);

    static int callback(int round) {
        if (round % 7 == 0) throw new IllegalArgumentException("round " + round);
        return round * 2;
    }

    public static void main(String[] args) throws Exception {
        System.loadLibrary("CachedIds");
        final CachedIds shared = new CachedIds();
        final int[] thrown = new int[THREADS];
        final int[][] slots = new int[THREADS][];
        Thread[] threads = new Thread[THREADS];
        for (int t = 0; t < THREADS; t++) {
            final int index = t;
            slots[t] = new int[4];
            threads[t] = new Thread() {
                public void run() {
                    byte[] bytes = new byte[256];
                    for (int i = 0; i < bytes.length; i++) bytes[i] = (byte) i;
                    thrown[index] = shared.serve(ROUNDS, slots[index], bytes, TEXT);
                }
            };
            threads[t].start();
        }
        for (int t = 0; t < THREADS; t++) threads[t].join();
        boolean same = true;
        for (int t = 0; t < THREADS; t++) {
            if (thrown[t] != (ROUNDS + 6) / 7) System.out.println("thread " + t + " answered " + thrown[t]);
            if (slots[t][0] != ROUNDS || slots[t][1] != ROUNDS) same = false;
        }
        System.out.println("the natives kept count: " + (shared.hits == THREADS * ROUNDS)); // expect: the natives kept count: true
        System.out.println("mode 0 and JNI_COMMIT wrote back: " + same); // expect: mode 0 and JNI_COMMIT wrote back: true
        System.gc();
        System.gc();
        System.out.println(weakReferences()); // expect: dropped cleared: true, held kept: true
        try {
            fail("\u00e9chec \u2603");
        } catch (IllegalStateException e) {
            System.out.println(e.getMessage().equals("\u00e9chec \u2603")); // expect: true
        }
    }
}
