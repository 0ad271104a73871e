// options: -Xss4m
// expect-status: 1
public class StackTraces {
    static class Special extends IllegalStateException {
        Special() {
            this("text");
        }

        Special(String message) {
            super(message);
        }
    }

    // Its constructor is a frame like any other in the trace of the exception that it makes.
    static class Nesting extends RuntimeException {
        Throwable inner = new RuntimeException();
    }

    static class Initialized {
        static Throwable made = new Throwable();
    }

    static Throwable fillAt(int depth, Throwable throwable) {
        return depth > 0 ? fillAt(depth - 1, throwable) : throwable.fillInStackTrace();
    }

    static void show(Throwable throwable) {
        StackTraceElement[] trace = throwable.getStackTrace();
        System.out.println(trace.length + " " + trace[0]);
    }

    public static void main(String[] args) {
        show(new Special()); // expect: 1 StackTraces.main(StackTraces.java:33)
        show(new Nesting().inner); // expect: 2 StackTraces$Nesting.<init>(StackTraces.java:16)
        show(Initialized.made); // expect: 2 StackTraces$Initialized.<clinit>(StackTraces.java:20)

        Throwable reused = new Throwable();
        show(fillAt(9998, reused)); // expect: 10000 StackTraces.fillAt(StackTraces.java:24)
        show(fillAt(1, reused)); // expect: 3 StackTraces.fillAt(StackTraces.java:24)
        System.out.println(reused.getStackTrace()[2]); // expect: StackTraces.main(StackTraces.java:39)
        show(fillAt(9998, new StackOverflowError())); // expect: 4096 StackTraces.fillAt(StackTraces.java:24)

        try {
            reused.notify();
        } catch (IllegalMonitorStateException e) {
            show(e); // expect: 2 java.lang.Object.notify(Native Method)
        }

        Copyable original = new Copyable();
        original.copy().fillInStackTrace();
        show(original); // expect: 1 StackTraces.main(StackTraces.java:49)

        throw new RuntimeException("x");
        // expect-error: Exception in thread "main" java.lang.RuntimeException: x
        // expect-error: 	at StackTraces.main(StackTraces.java:53)
    }

    static class Copyable extends Error implements Cloneable {
        Throwable copy() {
            try {
                return (Throwable) clone();
            } catch (CloneNotSupportedException e) {
                return null;
            }
        }
    }
}
