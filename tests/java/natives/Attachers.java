// Native threads attach at once, by name, some as daemons, call Java while collections run, and detach with frames
// still open; each attaches and detaches again many times, and a thread that is no longer attached has no env.
// options:
// options: -Xmx8m -Xcheck:jni
public class Attachers {
    static final int THREADS = 8, ROUNDS = 40;
    static int calls;

    /** Answers, for each native thread, how its rounds went: "ok" or what went wrong. */
    static native String[] attachAtOnce(int threads, int rounds);

    /** Called by each native thread: what it sees of itself as Java sees it. */
    static String whoAmI(int round) {
        synchronized (Attachers.class) {
            calls++;
        }
        Thread self = Thread.currentThread();
        StringBuffer garbage = new StringBuffer();
        for (int i = 0; i < 50; i++) garbage.append(new char[100]);
        return self.getName() + (self.isDaemon() ? " daemon" : "") + " " + round;
    }

    public static void main(String[] args) throws Exception {
        System.loadLibrary("Attachers");
        final boolean[] stop = {false};
        Thread churn = new Thread() {
            public void run() {
                Object[] keep = new Object[64];
                for (int i = 0; !stop[0]; i++) keep[i & 63] = new byte[1000];
            }
        };
        churn.start();
        String[] outcomes = attachAtOnce(THREADS, ROUNDS);
        stop[0] = true;
        churn.join();
        int good = 0;
        for (int i = 0; i < outcomes.length; i++) {
            if ("ok".equals(outcomes[i])) good++;
            else System.out.println("thread " + i + ": " + outcomes[i]);
        }
        System.out.println(good + " of " + THREADS + " threads attached and detached as asked"); // expect: 8 of 8 threads attached and detached as asked
        System.out.println("calls: " + calls); // expect: calls: 320
        Thread[] live = new Thread[Thread.activeCount() + 8];
        int count = Thread.enumerate(live);
        for (int i = 0; i < count; i++)
            if (live[i].getName().startsWith("native-")) System.out.println("still alive: " + live[i].getName());
    }
}
