/** However many threads first use a class at once, one runs its initialiser and all see the outcome. */
public class InitializesOnce extends Thread {
    static final int THREADS = 8;
    static int arrived, slowRuns, failingRuns, sawValue, sawInitializerError, sawNoClassDef;

    static synchronized void awaitOthers() throws InterruptedException {
        if (++arrived == THREADS) InitializesOnce.class.notifyAll();
        while (arrived < THREADS) InitializesOnce.class.wait();
    }

    static class Slow {
        static int value;
        static {
            slowRuns++;
            linger();
            value = Slow.value + 42;
        }
    }

    static class Failing {
        static int value;
        static {
            failingRuns++;
            linger();
            if (value == 0) throw new IllegalStateException("cannot");
        }
    }

    static class BelowFailing extends Failing {}

    static void linger() {
        for (int i = 0; i < 200; i++) Thread.yield();
    }

    public void run() {
        try {
            awaitOthers();
            int value = Slow.value;
            synchronized (InitializesOnce.class) { if (value == 42) sawValue++; }
            Failing.value++;
        } catch (ExceptionInInitializerError e) {
            synchronized (InitializesOnce.class) { if (e.getException().getMessage().equals("cannot")) sawInitializerError++; }
        } catch (NoClassDefFoundError e) {
            synchronized (InitializesOnce.class) { sawNoClassDef++; }
        } catch (InterruptedException e) {
            e.printStackTrace();
        }
    }

    public static void main(String[] args) throws Exception {
        Class.forName("InitializesOnce$Slow", false, InitializesOnce.class.getClassLoader()).getDeclaredMethods();
        Object unused = new Slow[1];
        System.out.println(slowRuns); // expect: 0

        Thread[] threads = new Thread[THREADS];
        for (int i = 0; i < THREADS; i++) (threads[i] = new InitializesOnce()).start();
        for (int i = 0; i < THREADS; i++) threads[i].join();
        System.out.println(slowRuns + " " + sawValue); // expect: 1 8
        System.out.println(failingRuns + " " + sawInitializerError + " " + sawNoClassDef); // expect: 1 1 7
        try {
            new BelowFailing();
        } catch (NoClassDefFoundError e) {
            System.out.println("no subclass either"); // expect: no subclass either
        }
    }
}
