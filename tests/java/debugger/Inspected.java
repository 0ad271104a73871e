// A program under the agent Inspector, which stops it in probe() to read and write its callers' locals of every
// type, follows method entries and exits while they are switched on, and drives thread control from check(). While
// the agent handles the preparation of Raced, another thread tries to initialise the class, and must wait.
// options: -Xdebug -XrunInspector
// stress: no
// expect: CLASS_PREPARE LInspected;
// expect: SetBreakpoint probe: 0
// expect: BREAKPOINT probe, top frame probe at 0
// expect: caller locals, location above 0: 1
// expect: frames 3, outermost caller 31
// expect: locals: max 11, int 7, long 1099511627776, float 1.5, double -2.25
// expect: locals: object "obj", array of 2, boolean 1, char x
// expect: errors: slot max 35, slot -1 35, long at last slot 35, int as object 34, null result 100
// expect: set: 0 0 0 0 0 0 0
// expect: METHOD_EXIT probe, frame names it 1
// expect: METHOD_EXIT locals, frame names it 1
// expect: 42 -5 0.25 1.0E100 changed null 2 true y
// expect: METHOD_ENTRY <init>, frame names it 1
// expect: METHOD_EXIT <init>, frame names it 1
// expect: METHOD_ENTRY instance, frame names it 1
// expect: METHOD_ENTRY probe, frame names it 1
// expect: BREAKPOINT probe, top frame probe at 0
// expect: caller instance, location above 0: 0
// expect: frames 3, outermost caller 31
// expect: instance locals: this is Inspected 1, byte -3, short 300
// expect: inst 5 300 Inspected
// expect: EXCEPTION in throwShared at 3, caught in main at 60
// expect: EXCEPTION_CATCH in main, exception 1
// expect: caught shared
// expect: EXCEPTION in throwShared at 3, caught in main at 60
// expect: EXCEPTION_CATCH in main, exception 1
// expect: caught shared
// expect: CLASS_PREPARE LInspected$1;
// expect: unstarted: status 0, suspend 0
// expect: null: status -1, suspend 0
// expect: sleeper: status 2, suspend 0
// expect: suspend 0, again 14
// expect: suspended sleeper: status 2, suspend 1
// expect: suspended sleeper: 2 frames, top sleep at -1, its local 32
// expect: resume 0, again 13
// expect: unstarted: suspend 10, resume 10, frames 10, interrupt 0
// expect: list with a null: 10, results 0 -1
// expect: resume list: 0, result 0
// expect: contended monitor of a running thread: 13
// expect: info: sleeper, priority 5, daemon 0, group 1
// expect: RunDebugThread priority 0: 12, started thread: 10
// expect: sleeper interrupted
// expect: interrupt 0
// expect: CLASS_PREPARE LInspected$2;
// expect: EXCEPTION in thrower at 26, caught in (none) at 0
// expect: uncaught: class 0, location 0
// expect: THREAD_END dying
// expect: CLASS_PREPARE LInspected$3;
// expect: CLASS_PREPARE LInspected$Raced;
// expect: initialised by another thread before the event's end: 0
// expect: Raced initialised once
// expect: end
// expect-error: Exception in thread "dying" java.lang.IllegalStateException: uncaught in thread
public class Inspected {

    static void probe() { }

    static String locals(int i, long l, float f, double d, Object o, String s) {
        int[] arr = { 1, 2 };
        boolean flag = true;
        char c = 'x';
        probe();
        return i + " " + l + " " + f + " " + d + " " + o + " " + s + " " + arr.length + " " + flag + " " + c;
    }

    String instance(byte b, short sh) {
        probe();
        return "inst " + b + " " + sh + " " + this.getClass().getName();
    }

    static void thrower(Object marker) {
        throw new IllegalStateException("uncaught " + marker);
    }

    static RuntimeException shared = new RuntimeException("shared");

    static void throwShared() { throw shared; }

    public static void main(String[] args) throws Exception {
        System.loadLibrary("Inspector");
        System.out.println(locals(7, 1L << 40, 1.5f, -2.25, "obj", "str"));
        System.out.println(new Inspected().instance((byte) -3, (short) 300));
        for (int k = 0; k < 2; k++) {
            try { throwShared(); } catch (RuntimeException e) { System.out.println("caught " + e.getMessage()); }
        }
        final Object lock = new Object();
        Thread sleeper = new Thread("sleeper") {
            public void run() {
                try { Thread.sleep(60000); } catch (InterruptedException e) { System.out.println("sleeper interrupted"); }
            }
        };
        sleeper.start();
        int interrupted = check(sleeper, new Thread("unstarted"));
        sleeper.join();
        System.out.println("interrupt " + interrupted);
        Thread dying = new Thread("dying") { public void run() { thrower("in thread"); } };
        dying.start();
        dying.join();
        race();
        System.out.println("end");
    }

    static native int check(Thread running, Thread unstarted);

    static native void awaitPreparation();

    static native void initialising();

    static class Raced {
        static int initialisations;
        static { initialising(); initialisations++; }
        static int count() { return initialisations; }
    }

    // Both this thread and another initialise Raced. The other starts once the agent has heard of the class's
    // preparation, which this thread reports while it links the class.
    static void race() throws InterruptedException {
        Thread other = new Thread("initialiser") {
            public void run() { awaitPreparation(); Raced.count(); }
        };
        other.start();
        int count = Raced.count();
        other.join();
        System.out.println("Raced initialised " + (count == 1 ? "once" : count + " times"));
    }
}
