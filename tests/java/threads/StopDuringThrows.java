/** A stop that comes while the target throws and catches again and again is neither lost nor caught as the other. */
public class StopDuringThrows extends Thread {
    static final RuntimeException PREPARED = new IllegalStateException();
    volatile boolean looping;
    Throwable ending;

    public void run() {
        try {
            looping = true;
            for (;;) {
                try {
                    throw PREPARED;
                } catch (IllegalStateException expected) {
                    if (expected != PREPARED) ending = expected;
                }
            }
        } catch (ThreadDeath death) {
            if (ending == null) ending = death;
        }
    }

    public static void main(String[] args) throws InterruptedException {
        int lost = 0, wrong = 0;
        for (int i = 0; i < 200; i++) {
            StopDuringThrows thread = new StopDuringThrows();
            thread.start();
            while (!thread.looping) Thread.sleep(1);
            thread.stop();
            thread.join(10000);
            if (thread.isAlive()) {
                lost++;
                break;
            }
            if (!(thread.ending instanceof ThreadDeath)) wrong++;
        }
        System.out.println(lost + " lost, " + wrong + " caught as another");
        // expect: 0 lost, 0 caught as another
        if (lost > 0) System.exit(1);
    }
}
