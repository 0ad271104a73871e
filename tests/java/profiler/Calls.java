// Under the profiler agent CallGraph, which pairs every method exit with its entry on a shadow stack per thread:
// returns, throws through several frames, natives that throw, reflection, class initialisation and other threads.
// The end of a thread reaches the agent once a join of the thread has returned, and still before the machine ends.
// options: -XrunCallGraph
// stress: no
// expect: caught -1
// expect: locked 5
// expect: virtual 42
// expect: later 7
// expect: reflected 5
// expect: reflected threw java.lang.IllegalStateException
// expect: native threw from native
// expect: caught -1
// expect: locked 5
// expect: virtual 42
// expect: later 7
// expect: reflected 5
// expect: reflected threw java.lang.IllegalStateException
// expect: native threw from native
// expect: THREAD_END worker: depth 0, exits from before 0
// expect: main: depth 1, exits from before 1; mismatches 0, many entries 1
// expect: end
// expect: JVM_SHUT_DOWN after THREAD_END uncaught: depth 0, exits from before 0, heard after its join 1
// expect-error: Exception in thread "uncaught" java.lang.IllegalArgumentException: bottom
import java.lang.reflect.*;

public class Calls {
    static int depth(int n) {
        if (n == 0) throw new IllegalArgumentException("bottom");
        return depth(n - 1) + 1;
    }
    static int caught(int n) {
        try { return depth(n); } catch (IllegalArgumentException e) { return -1; }
    }
    static synchronized int locked(int n) { return n == 0 ? 0 : locked(n - 1) + 1; }
    int virtualCall(int x) { return x * 2; }
    static class Later { static int value; static { value = compute(); } static int compute() { return 7; } }
    public static int reflected(int x) { if (x < 0) throw new IllegalStateException(); return x + 1; }
    static void natives() throws Exception {
        int[] a = new int[10];
        System.arraycopy(a, 0, a, 1, 5);
        try { System.arraycopy(a, 0, a, 8, 5); } catch (ArrayIndexOutOfBoundsException e) { }
        Thread.sleep(1);
        "abc".intern();
        try { Class.forName("no.Such"); } catch (ClassNotFoundException e) { }
    }
    static void work() throws Exception {
        System.out.println("caught " + caught(5));
        System.out.println("locked " + locked(5));
        System.out.println("virtual " + new Calls().virtualCall(21));
        System.out.println("later " + Later.value);
        Method m = Calls.class.getMethod("reflected", new Class[] { int.class });
        System.out.println("reflected " + m.invoke(null, new Object[] { new Integer(4) }));
        try { m.invoke(null, new Object[] { new Integer(-1) }); } catch (InvocationTargetException e) { System.out.println("reflected threw " + e.getTargetException().getClass().getName()); }
        natives();
        try { deepNative(3); } catch (RuntimeException e) { System.out.println("native threw " + e.getMessage()); }
    }
    static void deepNative(int n) { if (n == 0) throwFromNative(); else deepNative(n - 1); }
    static native void throwFromNative();
    static native void profile(boolean on);
    static native void awaitWorkerEnd();
    static native void joined();

    public static void main(String[] args) throws Exception {
        System.loadLibrary("CallGraph");
        profile(true);
        work();
        Thread t = new Thread("worker") { public void run() { try { work(); } catch (Exception e) { } } };
        t.start();
        t.join();
        awaitWorkerEnd();
        Thread u = new Thread("uncaught") { public void run() { depth(3); } };
        u.start();
        u.join();
        joined();
        profile(false);
        System.out.println("end");
    }
}
