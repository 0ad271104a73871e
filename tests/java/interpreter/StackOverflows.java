// options:
// options: -Xdebug

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;

/** Running out of stack is an ordinary exception, again and again, and leaves no monitor behind. */
public class StackOverflows {
    static final Object LOCK = new StackOverflows();

    /** Not loaded until a handler is searched for at the very end of the stack. */
    static class NeverThrown extends RuntimeException {}

    static int plain(int depth) {
        return plain(depth + 1) + 1;
    }

    synchronized void locked() {
        locked();
    }

    synchronized void lockedWithHandler() {
        try {
            lockedWithHandler();
        } catch (NeverThrown unexpected) {
            System.out.println("caught by the wrong clause");
        }
    }

    void inBlock() {
        synchronized (this) {
            inBlock();
        }
    }

    public static void throughNative(Method self) throws Throwable {
        try {
            self.invoke(null, new Object[] {self});
        } catch (InvocationTargetException wrapper) {
            throw wrapper.getTargetException();
        }
    }

    /** Goes on working, and overflowing, in the deepest frames. */
    static int persistent(int[] attemptsLeft) {
        try {
            return persistent(attemptsLeft);
        } catch (StackOverflowError overflow) {
            if (attemptsLeft[0]-- <= 0) throw overflow;
            return persistent(attemptsLeft) + new StringBuffer().append(1.5).length();
        }
    }

    static void recurse(int way) throws Throwable {
        StackOverflows lock = (StackOverflows) LOCK;
        if (way == 0) plain(0);
        if (way == 1) lock.locked();
        if (way == 2) lock.lockedWithHandler();
        if (way == 3) lock.inBlock();
        if (way == 4) throughNative(lock.getClass().getMethod("throughNative", new Class[] {Method.class}));
        if (way == 5) persistent(new int[] {20});
    }

    static void overflowEveryWay() {
        StringBuffer counts = new StringBuffer();
        for (int way = 0; way <= 5; way++) {
            int caught = 0;
            for (int round = 0; round < 3; round++) {
                try {
                    recurse(way);
                } catch (StackOverflowError expected) {
                    caught++;
                } catch (Throwable other) {
                    other.printStackTrace();
                }
            }
            counts.append(caught);
        }
        System.out.println(counts + (Thread.holdsLock(LOCK) ? " and the monitor is still held" : ""));
    }

    public static void main(String[] args) throws Exception {
        overflowEveryWay(); // expect: 333333
        Thread other = new Thread() {
            public void run() {
                overflowEveryWay(); // expect: 333333
            }
        };
        other.start();
        other.join();
    }
}
