package java.lang;

import java.util.ArrayList;
import sun.misc.Signal;
import sun.misc.SignalHandler;

/** The end of the machine's life: the shutdown hooks, and then the finalizers if they were asked for. */
final class Shutdown implements SignalHandler {
    /** A process that ends because of a signal reports this plus the signal's number. */
    private static final int SIGNAL_STATUS_BASE = 128;

    private static final Object stateLock = new Object();
    /** Held by the thread that runs the sequence. A second exit waits here until the first halts the machine. */
    private static final Object sequenceLock = new Object();

    static boolean finalizeOnExit;
    private static ArrayList hooks;
    private static boolean begun;
    private static boolean hooksFinished;

    private Shutdown() {}

    static void runHooksOnSignals() {
        Shutdown handler = new Shutdown();
        Signal.handleIfAllowed(new Signal("INT"), handler);
        Signal.handleIfAllowed(new Signal("TERM"), handler);
    }

    public void handle(Signal signal) { exit(SIGNAL_STATUS_BASE + signal.getNumber()); }

    static void addHook(Thread hook) {
        synchronized (stateLock) {
            checkNotBegun();
            if (hook.isAlive()) throw new IllegalArgumentException("Hook already running");
            if (hooks == null) hooks = new ArrayList();
            if (hooks.contains(hook)) throw new IllegalArgumentException("Hook previously registered");
            hooks.add(hook);
        }
    }

    static boolean removeHook(Thread hook) {
        synchronized (stateLock) {
            checkNotBegun();
            if (hook == null) throw new NullPointerException();
            return hooks != null && hooks.remove(hook);
        }
    }

    private static void checkNotBegun() {
        if (begun) throw new IllegalStateException("Shutdown in progress");
    }

    static void exit(int status) {
        if (hooksFinished && status != 0) halt(status);
        synchronized (sequenceLock) {
            try {
                shutdown();
            } finally {
                halt(status);
            }
        }
    }

    /** Runs the sequence once, without halting. The machine calls it when the last user thread has ended. */
    static void shutdown() {
        synchronized (sequenceLock) {
            synchronized (stateLock) {
                if (begun) return;
                begun = true;
            }
            if (hooks != null) runHooks((Thread[]) hooks.toArray(new Thread[hooks.size()]));
            hooksFinished = true;
            if (finalizeOnExit) runAllFinalizers();
            System.flushStandardStreams();
        }
    }

    private static void runHooks(Thread[] threads) {
        for (int i = 0; i < threads.length; i++) {
            try {
                threads[i].start();
            } catch (IllegalThreadStateException startedByTheProgram) {
                // It is waited for like the others.
            }
        }
        for (int i = 0; i < threads.length; i++) {
            while (threads[i].isAlive()) {
                try {
                    threads[i].join();
                } catch (InterruptedException ignored) {
                    // The shutdown cannot be called off.
                }
            }
        }
    }

    static void halt(int status) {
        try {
            System.flushStandardStreams();
        } finally {
            haltMachine(status);
        }
    }

    private static native void haltMachine(int status);

    private static native void runAllFinalizers();
}
