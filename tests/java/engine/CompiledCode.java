// The compiler probe library gives some of these methods compiled bodies: their Java bodies here never run. What it
// prints at its start, and its command channel through Compiler.compileClasses, show the link from the library's side.
// options: -Djava.compiler=CompilerProbe -Dcom.kyx.jit.bad=y -Dcom.kyx.jitx=y -Xcompactgc
// stress: no
// expect: compiler probe: link blocks 062d0003 and 02001001
// expect: compiler probe: the words checked hold
// expect: compiler probe: property com.kyx.jit.bad=y
// expect-error: The JIT property com.kyx.jit.bad value y is not recognized as a valid JIT property
public class CompiledCode {
    public abstract static class Shape {}

    static strictfp final class Strict {
        int value = 7;

        int get() {
            return value;
        }

        int caller() {
            return get();
        }
    }

    static int add(int a, int b) {
        return -1;
    }

    static void empty() {}

    static int fail(int x) {
        return x;
    }

    static int catchCallee() {
        try {
            return thrower(1);
        } catch (IllegalStateException e) {
            return -1;
        }
    }

    static int thrower(int x) {
        throw new IllegalStateException("thrown by interpreted code " + x);
    }

    static int twice(int x) {
        return 2 * x;
    }

    static int callJava(int x) {
        return -1;
    }

    static void viaInterface(Runnable r) {
        r.run();
    }

    static int survive() {
        return -1;
    }

    static int collect(int unused) {
        System.gc();
        return 0;
    }

    static int grow(int words) {
        return -1;
    }

    static double halve(double x) {
        return -1;
    }

    static float third(float x) {
        return -1;
    }

    public void instanceMethod() {}

    public static void staticMethod() {}

    // Never runs: it only puts the entries that the commands use into the constant pool.
    static void sites() {
        new CompiledCode().instanceMethod();
        staticMethod();
        int[][] grid = new int[3][4];
    }

    static void command(String command) {
        try {
            Compiler.compileClasses(command);
            System.out.println(command + ": nothing raised");
        } catch (Throwable e) {
            System.out.println(command + ": " + e);
        }
    }

    public static void main(String[] args) {
        System.out.println(Compiler.compileClass(String.class)); // expect: true
        try {
            Compiler.compileClasses(null);
        } catch (NullPointerException e) {
            System.out.println("compileClasses(null): " + e); // expect: compileClasses(null): java.lang.NullPointerException
        }

        System.out.println("add(2, 3) = " + add(2, 3)); // expect: add(2, 3) = 5
        empty();
        try {
            fail(1);
        } catch (IllegalStateException e) {
            System.out.println("caught from compiled code: " + e.getMessage()); // expect: caught from compiled code: thrown by compiled code
            System.out.println(e.getStackTrace()[0]); // expect: CompiledCode.fail(CompiledCode.java(Compiled Code))
            System.out.println(e.getStackTrace()[1]); // expect: CompiledCode.main(CompiledCode.java:110)
            e.printStackTrace(System.out);
            // expect: java.lang.IllegalStateException: thrown by compiled code
            // expect: 	at CompiledCode.fail(CompiledCode.java(Compiled Code))
            // expect: 	at CompiledCode.main(CompiledCode.java:110)
        }
        System.out.println("caught inside compiled code, by handler " + catchCallee()); // expect: caught inside compiled code, by handler 1
        System.out.println("callJava(20) = " + callJava(20)); // expect: callJava(20) = 41
        viaInterface(new Runnable() {
            public void run() {
                System.out.println("run through an interface call"); // expect: run through an interface call
            }
        });

        Object[] garbage = new Object[2000];
        for (int i = 0; i < garbage.length; i++) garbage[i] = new int[i % 50];
        for (int i = 0; i < garbage.length; i += 2) garbage[i] = null;
        System.out.println("kept across a collection: " + survive()); // expect: kept across a collection: 499500

        // A floating result is used at once, and after a further call.
        double half = halve(5.0) + 1.0;
        System.out.println("halve(5.0) + 1.0 = " + half + ", third(1.5f) * 2 = " + third(1.5f) * 2
                           + ", then " + halve(half));
        // expect: halve(5.0) + 1.0 = 3.5, third(1.5f) * 2 = 1.0, then 1.75
        System.out.println("grow by 100 words: " + grow(100)); // expect: grow by 100 words: 1
        int[] tooMuch = {-1, 1 << 30};
        for (int i = 0; i < tooMuch.length; i++) {
            int words = tooMuch[i];
            try {
                grow(words);
            } catch (StackOverflowError e) {
                System.out.println("grow by " + words + " words: " + e); // expect: grow by -1 words: java.lang.StackOverflowError
            }
        }
        // expect: grow by 1073741824 words: java.lang.StackOverflowError
        // Its frames, and those of the calls into Java between them, fill several chunks of the Java stack.
        System.out.println("nested compiled calls: " + nest(300)); // expect: nested compiled calls: 300
        // A stack within its limit may grow past it at once: 200000 words are twice the default limit.
        System.out.println("grow by 200000 words: " + grow(200000)); // expect: grow by 200000 words: 1

        command("method instanceMethod static"); // expect: method instanceMethod static: java.lang.IncompatibleClassChangeError: CompiledCodemethod instanceMethod()V used to be static
        command("method staticMethod instance"); // expect: method staticMethod instance: java.lang.IncompatibleClassChangeError: CompiledCodemethod staticMethod()V did not used to be static
        command("method staticMethod static"); // expect: method staticMethod static: nothing raised
        command("store out"); // expect: store out: java.lang.IllegalAccessError: java.lang.System
        command("new CompiledCode$Shape"); // expect: new CompiledCode$Shape: java.lang.InstantiationError: CompiledCode$Shape
        command("arrays 3 -1"); // expect: arrays 3 -1: java.lang.NegativeArraySizeException
        command("arrays 2 3");
        // expect: an array of 2 arrays
        // expect: arrays 2 3: nothing raised

        command("unhook"); // expect: unhook: nothing raised
        try {
            add(1, 1);
        } catch (InternalError e) {
            System.out.println(e); // expect: java.lang.InternalError: Error! Compiled methods not supported
        }
        command("hook"); // expect: hook: nothing raised
        System.out.println("add(1, 1) = " + add(1, 1)); // expect: add(1, 1) = 2

        // The inliner takes in a getter called from its own strict class once the library clears the active word.
        command("active 0"); // expect: active 0: nothing raised
        Strict strict = new Strict();
        int sum = strict.get();
        for (int i = 0; i < 3; i++) sum += strict.caller();
        System.out.println("sum " + sum); // expect: sum 28
        command("opcode CompiledCode$Strict caller 1");
        // expect: CompiledCode$Strict.caller at 1: getfield_quick
        // expect: opcode CompiledCode$Strict caller 1: nothing raised
        System.out.println("again " + strict.caller()); // expect: again 7

        // A fault in the library's own code that its signal hook deals with, and the program goes on.
        command("fault");
        // expect: loaded 42 after the fault
        // expect: fault: nothing raised

        // A counting entry runs the call while the countdown lasts, and asks the compiler once it is used up; the
        // probe's answer is two more calls. Six calls from a countdown of 1 ask three times, through the Java invoker
        // and through a native's entry stub alike.
        command("count counted 1"); // expect: count counted 1: nothing raised
        int total = 0;
        for (int i = 0; i < 6; i++) total += counted(i);
        System.out.println("counted " + total); // expect: counted 21
        command("requests");
        // expect: 3 compile requests for counted
        // expect: requests: nothing raised
        command("count countedNative 1"); // expect: count countedNative 1: nothing raised
        total = 0;
        for (int i = 0; i < 6; i++) total += countedNative();
        System.out.println("counted " + total); // expect: counted 21
        command("requests");
        // expect: 3 compile requests for countedNative
        // expect: requests: nothing raised
    }

    static int counted(int x) {
        int next = x;
        return next + 1;
    }

    static native int countedNative();

    // Compiled, it calls nestInJava(depth - 1) until depth is 0, and answers how deep it went. Its locals make its frame
    // larger than those of the calls into Java between, so that it is also the one to find a chunk full.
    static int nest(int depth) {
        long a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0, i = 0, j = 0;
        return -1;
    }

    static int nestInJava(int depth) {
        return nest(depth);
    }
}
