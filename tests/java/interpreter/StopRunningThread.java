// options:
// options: -Xdebug

/** Thread.stop reaches a thread in every kind of endless loop. */
public class StopRunningThread extends Thread {
    static final RuntimeException PREPARED = new IllegalStateException();
    final int kind;
    volatile boolean looping;
    Throwable ending;

    StopRunningThread(int kind) {
        this.kind = kind;
    }

    void loop() {
        looping = true;
        if (kind == 0) for (;;) {}
        if (kind == 1) for (int i = 0; i >= 0; i = i & 0xFFFF) i++;
        if (kind == 2) while (ending == null) {}
        for (;;) {
            try {
                throw PREPARED;
            } catch (IllegalStateException expected) {
            }
        }
    }

    public void run() {
        try {
            loop();
        } catch (ThreadDeath death) {
            ending = death;
        }
    }

    public static void main(String[] args) throws Exception {
        for (int kind = 0; kind < 4; kind++) {
            StopRunningThread thread = new StopRunningThread(kind);
            thread.start();
            while (!thread.looping) Thread.sleep(1);
            Thread.sleep(5);
            thread.stop();
            thread.join();
            System.out.println(thread.ending);
        }
        // expect: java.lang.ThreadDeath
        // expect: java.lang.ThreadDeath
        // expect: java.lang.ThreadDeath
        // expect: java.lang.ThreadDeath
    }
}
