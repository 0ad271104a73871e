// options:
// options: -Xdebug

/**
 * A reader never sees one half of a volatile long from one store and the other half from another, whether it reads the
 * field itself or through a getter, which a call site may run in place of the method.
 */
public class VolatileTwoWords extends Thread {
    static int misaligner;
    static volatile long shared;
    static volatile long sharedThroughAccessors;
    static volatile boolean done;
    volatile long own;
    volatile long ownThroughAccessors;

    static long shared() { return sharedThroughAccessors; }
    static void share(long value) { sharedThroughAccessors = value; }
    long own() { return ownThroughAccessors; }
    void own(long value) { ownThroughAccessors = value; }

    static boolean isTorn(long value) { return value != 0 && value != -1; }

    public void run() {
        for (long value = 0; !done; value = ~value) {
            own = value;
            shared = value;
            own(value);
            share(value);
        }
    }

    public static void main(String[] args) throws Exception {
        VolatileTwoWords writer = new VolatileTwoWords();
        writer.start();
        int torn = 0;
        for (int i = 0; i < 1000000; i++) {
            long own = writer.own, shared = VolatileTwoWords.shared;
            if (isTorn(own) || isTorn(shared) || isTorn(writer.own()) || isTorn(shared())) torn++;
        }
        done = true;
        System.out.println(torn); // expect: 0
    }
}
