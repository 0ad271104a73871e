package java.lang;

import java.security.AccessControlContext;
import java.security.AccessController;
import java.util.Map;

/**
 * A thread of execution.
 *
 * <p>The machine knows the instance fields by position, and sets some of them before it runs a constructor on the
 * object of the main thread or of an attaching one: keep their order, and give none an initialiser.
 */
public class Thread implements Runnable {
    public static final int MIN_PRIORITY = 1;
    public static final int NORM_PRIORITY = 5;
    public static final int MAX_PRIORITY = 10;

    private static final int MAX_NANOS = 999999;

    private static int nextNumber;

    private char[] name;
    private int priority;
    private int unusedWord2;
    private int unusedWord3;
    /** The machine's record of the running thread. This and the next field belong to the machine. */
    private long nativeLink;
    private boolean singleStep;
    private boolean daemon;
    /** This and the next field belong to the machine. */
    private boolean counted;
    private boolean started;
    private Runnable target;
    /** Null once the thread has ended. */
    private ThreadGroup group;
    private ClassLoader contextClassLoader;
    private AccessControlContext inheritedAccessControlContext;
    Map locals;
    Map inheritableLocals;
    private long stackSize;

    public Thread() { init(null, null, nextName(), 0); }

    public Thread(Runnable target) { init(null, target, nextName(), 0); }

    public Thread(ThreadGroup group, Runnable target) { init(group, target, nextName(), 0); }

    public Thread(String name) { init(null, null, name, 0); }

    public Thread(ThreadGroup group, String name) { init(group, null, name, 0); }

    public Thread(Runnable target, String name) { init(null, target, name, 0); }

    public Thread(ThreadGroup group, Runnable target, String name) { init(group, target, name, 0); }

    public Thread(ThreadGroup group, Runnable target, String name, long stackSize) {
        init(group, target, name, stackSize);
    }

    private static synchronized String nextName() { return "Thread-" + nextNumber++; }

    /** The machine calls this in place of a constructor for the main thread, which is then its own parent. */
    private void init(ThreadGroup group, Runnable target, String name, long stackSize) {
        Thread parent = currentThread();
        this.name = name.toCharArray();
        this.group = group != null ? group : parent.group;
        this.target = target;
        this.stackSize = stackSize < 0 ? 0 : stackSize > Integer.MAX_VALUE ? Integer.MAX_VALUE : stackSize;
        if (parent == this) {
            contextClassLoader = ClassLoader.systemLoader;
        } else {
            inheritFrom(parent);
        }
        // The group is what keeps the object of a system thread from being collected.
        this.group.add(this);
    }

    private void inheritFrom(Thread parent) {
        int ceiling = group.getMaxPriority();
        priority = parent.priority < ceiling ? parent.priority : ceiling;
        daemon = parent.daemon;
        contextClassLoader = parent.contextClassLoader;
        // Before the application's loader exists, no frame can have a protection domain.
        if (ClassLoader.systemLoader != null) inheritedAccessControlContext = AccessController.getContext();
        if (parent.inheritableLocals != null) {
            inheritableLocals = InheritableThreadLocal.valuesForChild(parent.inheritableLocals);
        }
    }

    /** Whether the thread has never run, and would run with this context loader. */
    boolean isIdleWith(ClassLoader loader) { return contextClassLoader == loader && !isAlive(); }

    void forgetThreadLocals() {
        locals = null;
        inheritableLocals = null;
    }

    /** Called by the machine on the ending thread. */
    private void __KyxThread_exit() {
        group.remove(this);
        group = null;
        target = null;
        locals = null;
        inheritableLocals = null;
        inheritedAccessControlContext = null;
    }

    public static native Thread currentThread();

    public static native void yield();

    public static native void sleep(long millis) throws InterruptedException;

    public static void sleep(long millis, int nanos) throws InterruptedException {
        sleep(roundUpToMillis(millis, nanos));
    }

    /** Checks a time-out, and rounds it so that it is never cut short. */
    static long roundUpToMillis(long millis, int nanos) {
        if (millis < 0) throw new IllegalArgumentException("timeout value is negative");
        if (nanos < 0 || nanos > MAX_NANOS) throw new IllegalArgumentException("nanosecond timeout value out of range");
        return nanos > 0 && millis < Long.MAX_VALUE ? millis + 1 : millis;
    }

    public synchronized native void start();

    public void run() {
        if (target != null) target.run();
    }

    public final native boolean isAlive();

    public final void join() throws InterruptedException { join(0); }

    public final void join(long millis, int nanos) throws InterruptedException { join(roundUpToMillis(millis, nanos)); }

    // The machine notifies a thread's object as the thread ends.
    public final synchronized void join(long millis) throws InterruptedException {
        if (millis < 0) throw new IllegalArgumentException("timeout value is negative");
        if (millis == 0) {
            while (isAlive()) wait();
            return;
        }
        long start = System.currentTimeMillis();
        for (long left = millis; left > 0 && isAlive(); left = millis - (System.currentTimeMillis() - start)) {
            wait(left);
        }
    }

    public void interrupt() {
        if (this != currentThread()) checkAccess();
        postInterrupt();
    }

    private native void postInterrupt();

    public static boolean interrupted() { return currentThread().testInterrupt(true); }

    public boolean isInterrupted() { return testInterrupt(false); }

    private native boolean testInterrupt(boolean clear);

    /** @deprecated The victim gives up its monitors with their data in any state. */
    public final void stop() { stop(new ThreadDeath()); }

    /** @deprecated The victim gives up its monitors with their data in any state. */
    public final void stop(Throwable throwable) {
        if (throwable == null) throw new NullPointerException();
        checkAccess();
        synchronized (this) {
            // A thread stopped before it starts must never run, and the machine starts no thread marked as started.
            if (!started) {
                started = true;
                return;
            }
        }
        postException(throwable);
        resumeNow();
    }

    private native void postException(Throwable throwable);

    /** @deprecated A suspended thread keeps its monitors. */
    public final void suspend() {
        checkAccess();
        suspendNow();
    }

    private native void suspendNow();

    /** @deprecated See {@link #suspend}. */
    public final void resume() {
        checkAccess();
        resumeNow();
    }

    private native void resumeNow();

    /** @deprecated Meaningful only for a suspended thread. */
    public native int countStackFrames();

    public final void setPriority(int newPriority) {
        checkAccess();
        if (newPriority < MIN_PRIORITY || newPriority > MAX_PRIORITY) throw new IllegalArgumentException();
        ThreadGroup owner = group;
        if (owner == null) return;
        int ceiling = owner.getMaxPriority();
        priority = newPriority < ceiling ? newPriority : ceiling;
        applyPriority(priority);
    }

    private native void applyPriority(int priority);

    public final int getPriority() { return priority; }

    public final void setName(String name) {
        checkAccess();
        this.name = name.toCharArray();
    }

    public final String getName() { return new String(name); }

    public final ThreadGroup getThreadGroup() { return group; }

    // The machine counts user threads by this field, so it must not change while a start is under way.
    public final synchronized void setDaemon(boolean on) {
        checkAccess();
        if (isAlive()) throw new IllegalThreadStateException();
        daemon = on;
    }

    public final boolean isDaemon() { return daemon; }

    public final void checkAccess() {
        SecurityManager security = System.getSecurityManager();
        if (security != null) security.checkAccess(this);
    }

    public ClassLoader getContextClassLoader() { return contextClassLoader; }

    public void setContextClassLoader(ClassLoader loader) { contextClassLoader = loader; }

    public static native boolean holdsLock(Object object);

    public static int activeCount() { return currentThread().group.activeCount(); }

    public static int enumerate(Thread[] threads) { return currentThread().group.enumerate(threads); }

    public static void dumpStack() { new Exception("Stack trace").printStackTrace(); }

    public String toString() {
        ThreadGroup owner = group;
        return "Thread[" + getName() + ',' + priority + ',' + (owner == null ? "" : owner.getName()) + ']';
    }
}
