// Small callees of every kind under an attached profiler: one that enables no event, whose calls may skip the callee's
// frame, and one that counts method entries and exits, which must hear of every call however small the callee.
// options: -XrunJvmpiAgent:idle
// options: -XrunJvmpiAgent:calls
// stress: no
// expect: int 3000 double 4500.0 long 6000 reference 1000 constants 7000 argument 1000 empty 1000
// expect: a null receiver: java.lang.NullPointerException in sums
// expect: every call heard of: true
public class ShapedCalls {
    private int count = 3;
    private double scale = 4.5;
    private long total;
    private static String name = "n";

    int getCount() { return count; }
    double getScale() { return scale; }
    void setTotal(long total) { this.total = total; }
    static String getName() { return name; }
    static int seven() { return 7; }
    static long pass(long value) { return value; }
    static void nothing() {}

    // The agent's count of method entries and exits, or -1 when it counts none.
    static native int methodEvents();

    static int ints, constants, names, empties;
    static double doubles;
    static long passed;

    static void sums(ShapedCalls calls, int rounds) {
        for (int i = 0; i < rounds; i++) {
            ints += calls.getCount();
            doubles += calls.getScale();
            calls.setTotal(calls.total + 6);
            names += getName().length();
            constants += seven();
            passed += pass(1);
            nothing();
            empties++;
        }
    }

    // The calls that sums makes in each round, each an entry and an exit: getName's result is a String, whose
    // length() is a call too.
    static final int CALLS = 8;

    public static void main(String[] args) {
        System.loadLibrary("JvmpiAgent");
        ShapedCalls calls = new ShapedCalls();
        int before = methodEvents();
        sums(calls, 0);
        int idle = methodEvents() - before;
        before = methodEvents();
        sums(calls, 1000);
        int busy = methodEvents() - before;
        System.out.println("int " + ints + " double " + doubles + " long " + calls.total + " reference " + names
                + " constants " + constants + " argument " + passed + " empty " + empties);
        try {
            sums(null, 1);
        } catch (NullPointerException caught) {
            System.out.println("a null receiver: " + caught.getClass().getName() + " in "
                    + caught.getStackTrace()[0].getMethodName());
        }
        System.out.println("every call heard of: " + (before < 0 || busy - idle == 2 * CALLS * 1000));
    }
}
