// options:
// options: -Xcheck:jni
/** A stop that native code clears has been delivered: the exceptions that the thread throws later do not bring it back. */
public class StopClearedByNative extends Thread {
    static final RuntimeException PREPARED = new IllegalStateException();
    static volatile boolean inNative;
    String outcome = "stopped after all";

    static native boolean swallowStop();

    public void run() {
        boolean swallowed = swallowStop();
        for (int i = 0; i < 1000; i++) {
            try {
                throw PREPARED;
            } catch (IllegalStateException expected) {
            }
        }
        outcome = "swallowed " + (swallowed ? "a ThreadDeath" : "something else") + ", went on";
    }

    public static void main(String[] args) throws InterruptedException {
        System.loadLibrary("StopClearedByNative");
        StopClearedByNative thread = new StopClearedByNative();
        thread.start();
        while (!inNative) Thread.sleep(1);
        thread.stop();
        thread.join();
        System.out.println(thread.outcome); // expect: swallowed a ThreadDeath, went on
    }
}
