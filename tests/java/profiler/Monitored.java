// A program of two threads under the profiler agent: a contended Java monitor and raw monitor, a sleep, and the
// monitor dump of a lock that one thread owns while another waits to enter it and a third waits to be notified.
// options: -XrunJvmpiAgent:monitors
// stress: no
// expect: MONITOR_DUMP read to its end: 1, the lock found: 1, raw monitors listed: 1, the agent's among them: 1, a status for each trace: 1
// expect: MONITOR_DUMP of the lock: owned by main once: 1, the worker waits to enter: 1, the waiter to be told: 1
// expect: worker has the lock
// expect: MONITOR_WAIT on no object by main, timeout 20
// expect: MONITOR_WAITED on no object by main, slept at least 20 ms: 1
// expect: worker has the raw monitor
// expect: MONITOR_CONTENDED_ENTER of the lock by the worker: 1
// expect: MONITOR_CONTENDED_ENTERED of the lock by the worker: 1
// expect: MONITOR_CONTENDED_EXIT of the lock by main: 1
// expect: RAW_MONITOR_CONTENDED_ENTER "profiler lock" by the worker: 1
// expect: RAW_MONITOR_CONTENDED_ENTERED "profiler lock" by the worker: 1
// expect: RAW_MONITOR_CONTENDED_EXIT "profiler lock" by main: 1
public class Monitored {
    static final Object lock = new Object();
    static boolean waiterReady;

    static native void watch(Object lock);

    static native void awaitContention(int count);

    static native void awaitWorkerBlocked();

    static native void enterAgentLock();

    static native void exitAgentLock();

    static native void monitorDump();

    static native void report();

    public static void main(String[] args) throws Exception {
        System.loadLibrary("JvmpiAgent");
        Thread waiter = new Thread("waiting") {
            public void run() {
                synchronized (lock) {
                    waiterReady = true;
                    try {
                        lock.wait();
                    } catch (InterruptedException e) {
                    }
                }
            }
        };
        waiter.setDaemon(true);
        waiter.start();
        while (true) {
            synchronized (lock) {
                if (waiterReady) break;
            }
            Thread.sleep(1);
        }
        Thread worker = new Thread("worker") {
            public void run() {
                synchronized (lock) {
                    System.out.println("worker has the lock");
                }
            }
        };
        watch(lock);
        synchronized (lock) {
            worker.start();
            enterAgentLock();
            monitorDump();
            exitAgentLock();
        }
        worker.join();
        Thread.sleep(20);
        Thread rawWorker = new Thread("worker") {
            public void run() {
                enterAgentLock();
                System.out.println("worker has the raw monitor");
                exitAgentLock();
            }
        };
        enterAgentLock();
        rawWorker.start();
        awaitContention(1);
        awaitWorkerBlocked();
        exitAgentLock();
        rawWorker.join();
        report();
    }
}
