// options:
// options: -Xdebug
public class ClassInitialization {
    static volatile boolean slowStarted;
    static int slowRuns;

    static class Slow {
        static int value = 1;

        static {
            slowRuns++;
            readSlow();
            slowStarted = true;
            try {
                Thread.sleep(300);
            } catch (InterruptedException e) {
                throw new Error();
            }
            value = 2;
        }

        static int get() {
            return value;
        }
    }

    // The initialiser runs these sites first. That must not let other threads through them early.
    static int readSlow() {
        return Slow.value * 10 + Slow.get();
    }

    static class Reader extends Thread {
        boolean interruptFirst;
        String seen;

        public void run() {
            if (interruptFirst) interrupt();
            seen = readSlow() + " " + isInterrupted();
        }
    }

    static int fail(Throwable cause) {
        if (cause instanceof Error) throw (Error) cause;
        throw (RuntimeException) cause;
    }

    static class Throwing {
        static int value = fail(new IllegalStateException("why"));
    }

    static class ThrowingError {
        static int value = fail(new OutOfMemoryError("as it is"));
    }

    static class Heir extends ThrowingError {
        static int own = note("Heir");
    }

    interface Above {
        int ABOVE = note("Above");
    }

    interface Below extends Above {
        int BELOW = note("Below");
    }

    static class Parent {
        static int parent = note("Parent");
    }

    static class Child extends Parent implements Above {
        static int child = note("Child");
    }

    static int note(String name) {
        System.out.println(name);
        return 0;
    }

    static void touch(int which) {
        try {
            System.out.println(which == 0 ? Throwing.value : Heir.own);
        } catch (Error e) {
            System.out.println(e + " / " + e.getCause());
        }
    }

    public static void main(String[] args) throws Exception {
        Reader[] readers = {new Reader(), new Reader(), new Reader()};
        readers[2].interruptFirst = true;
        readers[0].start();
        while (!slowStarted) Thread.yield();
        readers[1].start();
        readers[2].start();
        for (int i = 0; i < readers.length; i++) {
            readers[i].join();
            System.out.println(readers[i].seen);
        }
        // expect: 22 false
        // expect: 22 false
        // expect: 22 true
        System.out.println(slowRuns); // expect: 1

        touch(0); // expect: java.lang.ExceptionInInitializerError / java.lang.IllegalStateException: why
        touch(0); // expect: java.lang.NoClassDefFoundError: ClassInitialization$Throwing / null
        touch(1); // expect: java.lang.OutOfMemoryError: as it is / null
        touch(1); // expect: java.lang.NoClassDefFoundError: ClassInitialization$Heir / null

        int unused = Child.child + Below.BELOW;
        // expect: Parent
        // expect: Child
        // expect: Below
    }
}
