public class ThreadStates extends Thread {
    static final Object gate = new Object();
    static int runs;

    public void run() {
        synchronized (gate) {
            runs++;
        }
    }

    // None of these requests may reach a thread that is not alive, or wait for it to start.
    void pester() {
        suspend();
        resume();
        interrupt();
        setPriority(MIN_PRIORITY);
        System.out.println(isAlive() + " " + isInterrupted() + " " + runs);
    }

    public static void main(String[] args) throws InterruptedException {
        ThreadStates thread = new ThreadStates();
        thread.pester(); // expect: false false 0
        synchronized (gate) {
            thread.start();
            try {
                thread.start();
            } catch (IllegalThreadStateException e) {
                System.out.println("running " + thread.isAlive()); // expect: running true
            }
        }
        thread.join();
        thread.start();
        thread.stop();
        thread.join();
        thread.pester(); // expect: false false 1
        ThreadStates stillborn = new ThreadStates();
        stillborn.stop();
        stillborn.start();
        stillborn.join();
        System.out.println("stopped before its start: " + stillborn.isAlive() + " " + runs);
        // expect: stopped before its start: false 1
        try {
            sleep(-1);
        } catch (IllegalArgumentException e) {
            System.out.println(e.getMessage()); // expect: timeout value is negative
        }
    }
}
