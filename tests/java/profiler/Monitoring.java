// A program under the monitoring agent JvmmiAgent: registrations and their limits, a refused thread creation, and the
// enumerations.
// options: -XrunJvmmiAgent
// stress: no
// expect: events -1, 22, 1000 and 1002 answer -1: 1
// expect: event 1001: enable 0, disable 0
// expect: a pair registered twice: 0 0; disabled twice: 0 0
// expect: without an env: -1; without a callback: -1
// expect: 255 registrations of GC start: 1; the 256th: -1
// expect: after disabling them, another: 0
// expect: java.lang.SecurityException: Thread creation refused by JVMMI agent.
// expect: the refused thread is not alive: true
// expect: with an allowing callback last, the thread runs
// expect: Definitions: 0, 7 items: Definitions Events Components Monitors Objects Threads SystemLocks
// expect: Definitions, at most 3: Definitions Events Components
// expect: Events: 0, 22 items, GC finish: heap_info
// expect: Components: 0, 8 items: lk dg st dc xm xe cl ci
// expect: Threads: 0, main among them: 1, named "main"
// expect: Threads, at most 1: 1
// expect: SystemLocks: 0, the thread queue's among them: 1
// expect: Monitors: 0, the held lock owned: 1
// expect: Objects: 0, int[][], java/lang/String[] and java/lang/String[][] named: 1
// expect: Objects, at most 5: 5
// expect: Objects with references: 20 items, references 1, the last one ends a record: 1
// expect: an unknown kind: -1, 0 items; a count of 0: 0, 0 items
// expect: JVM_SHUTDOWN: init done 1, GC start and finish paired 1, start records end in zeros 1, threads started and stopped 1, classes loaded 1
public class Monitoring {
    static native void checkRegistrations();

    static native void refuse(boolean on);

    static native void allowLast(boolean on);

    static native void enumerate(Object held);

    static Object[] kept = {new int[2][3], new String[] {"a"}, new String[][] {{"b"}}};

    public static void main(String[] args) throws Exception {
        System.loadLibrary("JvmmiAgent");
        checkRegistrations();
        Thread refused = new Thread("refused") {
            public void run() {
                System.out.println("the refused thread ran");
            }
        };
        refuse(true);
        try {
            refused.start();
        } catch (SecurityException e) {
            System.out.println(e);
        }
        System.out.println("the refused thread is not alive: " + !refused.isAlive());
        allowLast(true);
        Thread allowed = new Thread("allowed") {
            public void run() {
                System.out.println("with an allowing callback last, the thread runs");
            }
        };
        allowed.start();
        allowed.join();
        allowLast(false);
        refuse(false);
        System.gc();
        Object lock = new Object();
        synchronized (lock) {
            enumerate(lock);
        }
    }
}
