// options:
// options: -Xdebug

/** An exception releases the monitors of the synchronized methods that it leaves, and of no other. */
public class UnwindingMonitors {
    static final UnwindingMonitors OUTER = new UnwindingMonitors(), INNER = new UnwindingMonitors();

    static void show(String when) {
        System.out.println(when + " " + Thread.holdsLock(OUTER) + " " + Thread.holdsLock(INNER) + " "
                + Thread.holdsLock(UnwindingMonitors.class));
    }

    static synchronized long fail() {
        show("throwing");
        throw new IllegalStateException();
    }

    synchronized long passOn() {
        try {
            return fail();
        } catch (ArithmeticException unrelated) {
            return -1;
        }
    }

    synchronized double catchHere() {
        try {
            return INNER.passOn();
        } catch (IllegalStateException expected) {
            show("caught");
            return 2.5;
        }
    }

    public static void main(String[] args) throws Exception {
        System.out.println(OUTER.catchHere());
        // expect: throwing true true true
        // expect: caught true false false
        // expect: 2.5
        show("returned"); // expect: returned false false false
        Thread other = new Thread() {
            public void run() {
                OUTER.catchHere();
                // expect: throwing true true true
                // expect: caught true false false
            }
        };
        other.start();
        other.join();
    }
}
