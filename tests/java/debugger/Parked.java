// Under the debugger agent Snapshot, which stops at checkpoint() as a stack-snapshot tool would: it suspends the
// other threads once they have settled, prints each one's state, stack and monitors, and resumes them. Asking which
// monitors a thread owns walks the heap with the world stopped, which must not go through JNI's checked functions.
// options: -Xdebug -XrunSnapshot:Parked.checkpoint
// options: -Xdebug -Xcheck:jni -XrunSnapshot:Parked.checkpoint
// options: -Xdebug -Xmx4m -Xcheck:jni -XrunSnapshot:Parked.checkpoint
// stress: no
// expect: breakpoint in Parked.checkpoint: 0
// expect: main running, at a breakpoint
// expect:   2 frames: Parked.checkpoint:38 Parked.main:50
// expect:   owns 1 monitors
// expect: parked-blocked blocked, suspended
// expect:   2 frames: Parked.blockOnHeld:35 Parked$3.run:44
// expect:   waits for a java.lang.Object that main owns
// expect: parked-sleeper sleeping, suspended
// expect:   3 frames: java.lang.Thread.sleep:native Parked.sleepLong:34 Parked$2.run:43
// expect: parked-spinner running, suspended
// expect:   2 frames: Parked.spin:36 Parked$4.run:45
// expect: parked-waiter waiting, suspended
// expect:   4 frames: java.lang.Object.wait:native java.lang.Object.wait:27 Parked.waitOnGate:33 Parked$1.run:42
// expect:   waits for a java.lang.Object
// expect: resumed: 0, each 0
// expect: checkpoint threads parked
// expect: stopped 1 times
public class Parked {
    static final Object gate = new Object(), held = new Object();
    static volatile boolean stop;
    static int ready;

    static synchronized void arrive() { ready++; }
    static synchronized int arrived() { return ready; }

    static void waitOnGate() throws InterruptedException { synchronized (gate) { arrive(); while (!stop) gate.wait(); } }
    static void sleepLong() { arrive(); try { Thread.sleep(60000); } catch (InterruptedException e) {} }
    static void blockOnHeld() { arrive(); synchronized (held) { stop = stop; } }
    static long spin() { long x = 0; arrive(); while (!stop) { x++; } return x; }

    static void checkpoint(String label) { System.out.println("checkpoint " + label); }

    public static void main(String[] args) throws Exception {
        Thread[] threads = {
            new Thread("parked-waiter") { public void run() { try { waitOnGate(); } catch (InterruptedException e) {} } },
            new Thread("parked-sleeper") { public void run() { sleepLong(); } },
            new Thread("parked-blocked") { public void run() { blockOnHeld(); } },
            new Thread("parked-spinner") { public void run() { spin(); } },
        };
        synchronized (held) {
            for (int i = 0; i < threads.length; i++) threads[i].start();
            while (arrived() < threads.length) Thread.sleep(5);
            checkpoint("threads parked");
        }
        stop = true;
        synchronized (gate) { gate.notifyAll(); }
        threads[1].interrupt();
        for (int i = 0; i < threads.length; i++) threads[i].join();
    }
}
