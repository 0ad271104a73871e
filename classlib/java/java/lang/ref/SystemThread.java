package java.lang.ref;

/** A daemon of the root group that must not be disturbed. */
abstract class SystemThread extends Thread {
    SystemThread(String name, int priority) {
        super(rootGroup(), name);
        setDaemon(true);
        setPriority(priority);
    }

    private static ThreadGroup rootGroup() {
        ThreadGroup group = Thread.currentThread().getThreadGroup();
        while (group.getParent() != null) group = group.getParent();
        return group;
    }

    /** An interrupt would raise an exception in a wait, and so allocate under a lock that the collector needs. */
    public void interrupt() {}

    public final void run() {
        while (true) {
            try {
                serveOne();
            } catch (Throwable stopped) {
                // The machine cannot do without this thread.
            }
        }
    }

    /** Waits for one piece of work and does it. Its frame then goes, and with it all references to the work. */
    abstract void serveOne() throws InterruptedException;
}
