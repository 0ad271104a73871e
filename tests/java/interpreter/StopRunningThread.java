// options:
// options: -Xdebug

/**
 * Thread.stop reaches a thread in every kind of endless loop, also in loops of calls and of natives, and also when it
 * comes at once after the start, before the thread may have begun to run. A lost stop leaves the join waiting. The
 * trace test runs this with the calls traced.
 */
public class StopRunningThread extends Thread {
    static final RuntimeException PREPARED = new IllegalStateException();
    static final int KINDS = 8;
    final int kind;
    volatile boolean looping;
    Throwable ending;

    StopRunningThread(int kind) {
        this.kind = kind;
    }

    static int depth(int n) {
        return n == 0 ? 0 : 1 + depth(n - 1);
    }

    static void nothing() {}

    void loop() {
        looping = true;
        if (kind == 0) for (;;) {}
        if (kind == 1) for (int i = 0; i >= 0; i = i & 0xFFFF) i++;
        if (kind == 2) while (ending == null) {}
        if (kind == 3) for (;;) {
            depth(50);
            Thread.yield();
        }
        if (kind == 4) for (;;) Thread.yield();
        if (kind == 5) for (;;) nothing();
        if (kind == 6) for (;;) depth(3);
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
        for (int kind = 0; kind < KINDS; kind++) {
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
        // expect: java.lang.ThreadDeath
        // expect: java.lang.ThreadDeath
        // expect: java.lang.ThreadDeath
        // expect: java.lang.ThreadDeath

        for (int kind = 0; kind < KINDS; kind++) {
            for (int i = 0; i < 50; i++) {
                StopRunningThread thread = new StopRunningThread(kind);
                thread.start();
                thread.stop();
                thread.join();
            }
        }
        System.out.println("stopped before or while looping"); // expect: stopped before or while looping
    }
}
