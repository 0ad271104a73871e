// A profiler of the kind that vendors sell, loaded as -XrunTally: every event that counts calls, objects, threads,
// monitors and collections is on at once while four threads call, throw, allocate, contend and wait, and the main
// thread then asks for heap and monitor dumps. The agent keeps its counts in a thread-safe way and reports
// at the end of the run.
// options: -XrunTally
// options: -Xmx8m -XrunTally
// stress: no
// expect: workers done
// expect: dumps asked for: 0 0 0
// expect: 4 workers started and ended, their calls balanced at their ends: 4
// expect: the workers' waits: 40 begun, 40 ended
// expect: contended entries: as many entered as began to wait: true
// expect: collections: starts and finishes paired, never nested, used within total: true
// expect: objects allocated by the workers: at least 4000: true
// expect: heap dumps of levels 0 and 1 and a monitor dump delivered whole: 3
public class Tally extends Thread {
    static final Object shared = new Object();
    static int total;

    static native int[] requestDumps();

    static int deep(int depth, int value) {
        if (depth == 0) {
            if (value % 3 == 0) throw new IllegalStateException("three");
            return value;
        }
        return deep(depth - 1, value) + 1;
    }

    public void run() {
        Object own = new Object();
        Object[] kept = new Object[16];
        for (int i = 0; i < 1000; i++) {
            kept[i & 15] = new int[i & 63];
            try {
                deep(6, i);
            } catch (IllegalStateException expected) {
            }
            synchronized (shared) {
                total++;
                if (i % 100 == 0) Thread.yield();
            }
            if (i % 100 == 0) {
                synchronized (own) {
                    try {
                        own.wait(1);
                    } catch (InterruptedException e) {
                    }
                }
            }
        }
    }

    public static void main(String[] args) throws Exception {
        System.loadLibrary("Tally");
        Tally[] workers = new Tally[4];
        for (int i = 0; i < workers.length; i++) {
            workers[i] = new Tally();
            workers[i].setName("worker-" + i);
            workers[i].start();
        }
        for (int i = 0; i < workers.length; i++) workers[i].join();
        System.out.println(total == 4000 ? "workers done" : "workers counted " + total);
        int[] results = requestDumps();
        System.out.println("dumps asked for: " + results[0] + " " + results[1] + " " + results[2]);
    }
}
