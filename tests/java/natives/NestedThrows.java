// Natives and Java methods call each other twenty deep in four threads at once; the innermost Java method throws.
// Each native level holds a local frame and the lock of a shared object while it calls down; every third catches
// what comes up and throws a new exception with it as the cause, the rest pass it on. The chain of causes, the
// lock and the frames are then as they must be.
// options:
// options: -Xmx8m -Xcheck:jni
public class NestedThrows {
    static final Object lock = new Object();
    static final int DEPTH = 20;

    static class Deep extends RuntimeException {
        Deep(String message, Throwable cause) {
            super(message, cause);
        }
    }

    static native int down(int depth);

    static int step(int depth) {
        if (depth == 0) throw new IllegalStateException("bottom");
        return down(depth - 1) + 1;
    }

    static String chain(Throwable thrown) {
        StringBuffer text = new StringBuffer();
        for (Throwable t = thrown; t != null; t = t.getCause()) text.append(t.getMessage()).append(t.getCause() != null ? " < " : "");
        return text.toString();
    }

    public static void main(String[] args) throws Exception {
        System.loadLibrary("NestedThrows");
        final String[] chains = new String[4];
        Thread[] threads = new Thread[4];
        for (int t = 0; t < threads.length; t++) {
            final int index = t;
            threads[t] = new Thread() {
                public void run() {
                    for (int round = 0; round < 50; round++) {
                        try {
                            down(DEPTH);
                            chains[index] = "returned";
                        } catch (Deep e) {
                            chains[index] = chain(e);
                        }
                        if (Thread.holdsLock(lock)) chains[index] = "the lock is still held";
                    }
                }
            };
            threads[t].start();
        }
        for (int t = 0; t < threads.length; t++) threads[t].join();
        for (int t = 0; t < threads.length; t++) System.out.println(chains[t]);
        // expect: level 18 < level 15 < level 12 < level 9 < level 6 < level 3 < level 0 < bottom
        // expect: level 18 < level 15 < level 12 < level 9 < level 6 < level 3 < level 0 < bottom
        // expect: level 18 < level 15 < level 12 < level 9 < level 6 < level 3 < level 0 < bottom
        // expect: level 18 < level 15 < level 12 < level 9 < level 6 < level 3 < level 0 < bottom
    }
}
