package java.lang.ref;

/**
 * The record of an object that has a finalizer. Records stay in a list, which keeps them reachable, until the finalizer
 * has been started. The machine knows the two links by position and the statics by name.
 */
final class Finalizer extends FinalReference {
    /** How long runFinalization waits for a finalizer that makes no headway: it may be waiting for the caller. */
    private static final int PATIENCE_MILLIS = 2000;

    private static final ReferenceQueue queue = new ReferenceQueue();
    /** Guards both lists. */
    private static final Object lock = new Object();
    private static Finalizer unfinalized;
    /** The records that a reset of the machine has set aside for {@link #runAppFinalizers}. */
    private static Finalizer unfinalizedApp;
    /** The record that the finalizer thread is working on. */
    private static volatile Finalizer processing;

    static {
        new FinalizerThread().start();
    }

    /** The record itself once it has left its list. */
    private Finalizer next;
    private Finalizer prev;

    private Finalizer(Object object) { super(object, queue); }

    /** Called by the machine as it allocates the object, before any constructor. */
    static void register(Object object) {
        Finalizer record = new Finalizer(object);
        synchronized (lock) {
            record.next = unfinalized;
            if (unfinalized != null) unfinalized.prev = record;
            unfinalized = record;
        }
    }

    /** False if another thread was first. */
    private boolean unlink() {
        synchronized (lock) {
            if (next == this) return false;
            if (unfinalized == this) unfinalized = next;
            if (unfinalizedApp == this) unfinalizedApp = next;
            if (prev != null) prev.next = next;
            if (next != null) next.prev = prev;
            next = this;
            prev = null;
            return true;
        }
    }

    private void runFinalizer() {
        if (!unlink()) return;
        try {
            if (referent != null) invokeFinalize(referent);
        } catch (Throwable ignored) {
            // The language has a finalizer's exception dropped.
        }
        referent = null;
    }

    private static native void invokeFinalize(Object object) throws Throwable;

    private static final class FinalizerThread extends SystemThread {
        FinalizerThread() { super("Finalizer", MAX_PRIORITY - 2); }

        void serveOne() throws InterruptedException { finalizeNext(); }
    }

    static void finalizeNext() throws InterruptedException {
        synchronized (queue.lock) {
            processing = (Finalizer) queue.remove();
        }
        try {
            processing.runFinalizer();
        } finally {
            processing = null;
        }
    }

    /** Behind Runtime.runFinalization: waits until the finalizer thread has dealt with all that has been found. */
    static void runFinalization() {
        if (Thread.currentThread() instanceof FinalizerThread) return;
        boolean interrupted = false;
        int watched = 0;
        for (int stalled = 0; stalled < PATIENCE_MILLIS && !(ReferenceHandler.isIdle() && isIdle()); stalled++) {
            // Compared by hash code: a reference from here would keep the record's object alive.
            int current = System.identityHashCode(processing);
            if (current != watched) stalled = 0;
            watched = current;
            try {
                Thread.sleep(1);
            } catch (InterruptedException interrupt) {
                interrupted = true;
            }
        }
        if (interrupted) Thread.currentThread().interrupt();
    }

    private static boolean isIdle() {
        synchronized (queue.lock) {
            return processing == null && queue.isEmpty();
        }
    }

    /** Called by the machine, and at shutdown on request: finalizes every object, reachable or not. */
    static void runFinalizersOnExit() {
        // Only what exists now, or a finalizer that creates finalizable objects would never let the machine end.
        Finalizer[] records;
        synchronized (lock) {
            int count = 0;
            for (Finalizer record = unfinalized; record != null; record = record.next) count++;
            records = new Finalizer[count];
            for (Finalizer record = unfinalized; count > 0; record = record.next) records[--count] = record;
        }
        for (int i = records.length - 1; i >= 0; i--) {
            if (!isHeldBySystem(records[i].referent)) records[i].runFinalizer();
        }
    }

    /** The finalizer of a loader pulls its classes from under the threads that may still be running them. */
    private static boolean isHeldBySystem(Object object) {
        return object != null && object.getClass().getName().equals("java.lang.ClassLoader$Finalizer");
    }

    /**
     * Called by the machine during a reset, with all other threads stopped. A loader's finalizer takes its classes
     * away, which the finalizers of their objects may still need, so the use's loaders are finalized last.
     */
    static void runAppFinalizers() {
        Finalizer loaders = setLoadersAside();
        while (unfinalizedApp != null) unfinalizedApp.runFinalizer();
        while (loaders != null) {
            Finalizer first = loaders;
            loaders = first.next;
            first.runFinalizer();
        }
    }

    /** Moves the records of the loaders from the use's list to a list of their own, and answers that. */
    private static Finalizer setLoadersAside() {
        synchronized (lock) {
            Finalizer loaders = null;
            for (Finalizer record = unfinalizedApp, next; record != null; record = next) {
                next = record.next;
                if (!isHeldBySystem(record.referent)) continue;
                if (unfinalizedApp == record) unfinalizedApp = next;
                if (record.prev != null) record.prev.next = next;
                if (next != null) next.prev = record.prev;
                record.prev = null;
                record.next = loaders;
                if (loaders != null) loaders.prev = record;
                loaders = record;
            }
            return loaders;
        }
    }
}
