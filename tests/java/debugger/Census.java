// Under the debugger agent Censor: while 200 short threads start and end, twenty at a time, the agent's own debug
// thread lists every thread again and again, asks each for its name and state, and suspends, counts the frames of
// and resumes one in turn. The start and end events of the short threads pair up, and each call answers either
// success or that the thread has ended or is not suspended.
// options: -Xdebug -XrunCensor
// options: -Xdebug -Xmx8m -XrunCensor
// stress: no
// expect: short threads done: 200
// expect: starts 200, ends 200
// expect: calls with other answers: 0
// expect: the census went round many times: true
public class Census {
    static native void finish();

    public static void main(String[] args) throws Exception {
        System.loadLibrary("Censor");
        final int[] done = {0};
        for (int batch = 0; batch < 10; batch++) {
            Thread[] threads = new Thread[20];
            for (int i = 0; i < threads.length; i++) {
                threads[i] = new Thread("short-" + batch + "-" + i) {
                    public void run() {
                        StringBuffer text = new StringBuffer();
                        for (int j = 0; j < 200; j++) text.append(j);
                        synchronized (done) {
                            done[0]++;
                        }
                    }
                };
                threads[i].start();
            }
            for (int i = 0; i < threads.length; i++) threads[i].join();
        }
        System.out.println("short threads done: " + done[0]);
        finish();
    }
}
