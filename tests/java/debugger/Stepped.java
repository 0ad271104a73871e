// Under the debugger agent Stepper: four threads hit one breakpoint and one field watch at once, a thread is stepped
// through a call, and the main thread suspends and resumes the others while they run, reading their frames.
// options: -Xdebug -XrunStepper
// options: -Xdebug -Xmx8m -XrunStepper
// stress: no
// expect: breakpoint hits 2000, the argument read from each frame, called from run: true
// expect: watched writes 2000, each with the value written: true
// expect: the stepped thread stepped through target to its return, forward: true
// expect: 50 rounds of four suspended threads, each resumed: true
// expect: the workers' results: true
public class Stepped extends Thread {
    static final int CALLS = 500;
    static int modified;
    boolean right = true;

    static native boolean suspendRepeatedly(Thread[] threads, int rounds);
    static native void report();

    static int target(int n) {
        int doubled = n * 2;
        modified = doubled;
        return doubled + 1;
    }

    public void run() {
        for (int i = 0; i < CALLS; i++) {
            if (target(i) != 2 * i + 1) right = false;
            if (i % 50 == 0) Thread.yield();
        }
    }

    public static void main(String[] args) throws Exception {
        System.loadLibrary("Stepper");
        Stepped[] workers = new Stepped[4];
        for (int i = 0; i < workers.length; i++) {
            workers[i] = new Stepped();
            workers[i].setName("worker-" + i);
        }
        for (int i = 0; i < workers.length; i++) workers[i].start();
        boolean suspended = suspendRepeatedly(workers, 50);
        boolean right = true;
        for (int i = 0; i < workers.length; i++) {
            workers[i].join();
            right &= workers[i].right;
        }
        report();
        System.out.println("50 rounds of four suspended threads, each resumed: " + suspended);
        System.out.println("the workers' results: " + right);
    }
}
