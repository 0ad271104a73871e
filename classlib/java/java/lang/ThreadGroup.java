package java.lang;

import java.util.ArrayList;
import java.util.List;

/**
 * A node in the tree of threads. The machine's debugging interface reads the fields by name, and expects both arrays
 * to be packed from index 0. A thread that holds the lock of a group never takes that of another.
 */
public class ThreadGroup {
    private static final int INITIAL_CAPACITY = 4;

    private final ThreadGroup parent;
    private final String name;
    private int maxPriority;
    private boolean daemon;
    private boolean destroyed;
    private int nthreads;
    private Thread[] threads = new Thread[INITIAL_CAPACITY];
    private int ngroups;
    private ThreadGroup[] groups = new ThreadGroup[INITIAL_CAPACITY];

    /** The root, which the machine creates before there is a current thread. */
    private ThreadGroup() {
        parent = null;
        name = "system";
        maxPriority = Thread.MAX_PRIORITY;
    }

    public ThreadGroup(String name) { this(Thread.currentThread().getThreadGroup(), name); }

    public ThreadGroup(ThreadGroup parent, String name) {
        this.parent = parent;
        this.name = name;
        maxPriority = parent.maxPriority;
        daemon = parent.daemon;
        parent.add(this);
    }

    public final String getName() { return name; }

    public final ThreadGroup getParent() { return parent; }

    public final int getMaxPriority() { return maxPriority; }

    public final boolean isDaemon() { return daemon; }

    public final void setDaemon(boolean on) {
        checkAccess();
        daemon = on;
    }

    public synchronized boolean isDestroyed() { return destroyed; }

    public final void setMaxPriority(int priority) {
        checkAccess();
        if (priority < Thread.MIN_PRIORITY || priority > Thread.MAX_PRIORITY) return;
        maxPriority = parent == null ? priority : Math.min(priority, parent.maxPriority);
        ThreadGroup[] children = groups(false);
        for (int i = 0; i < children.length; i++) children[i].setMaxPriority(priority);
    }

    public final boolean parentOf(ThreadGroup group) {
        while (group != null && group != this) group = group.parent;
        return group == this;
    }

    public final void checkAccess() {
        SecurityManager security = System.getSecurityManager();
        if (security != null) security.checkAccess(this);
    }

    // Membership

    synchronized void add(Thread thread) {
        if (destroyed) throw new IllegalThreadStateException();
        if (nthreads == threads.length) threads = (Thread[]) copyInto(new Thread[nthreads * 2], threads);
        threads[nthreads++] = thread;
    }

    private synchronized void add(ThreadGroup group) {
        if (destroyed) throw new IllegalThreadStateException();
        if (ngroups == groups.length) groups = (ThreadGroup[]) copyInto(new ThreadGroup[ngroups * 2], groups);
        groups[ngroups++] = group;
    }

    /** Takes out a thread or a subgroup. A daemon group goes with its last member. */
    void remove(Object member) {
        synchronized (this) {
            if (member instanceof Thread) {
                nthreads = removeFrom(threads, nthreads, member);
            } else {
                ngroups = removeFrom(groups, ngroups, member);
            }
            if (!daemon || nthreads > 0 || ngroups > 0 || destroyed) return;
            destroyed = true;
        }
        if (parent != null) parent.remove(this);
    }

    /**
     * Takes out of every group the threads that never ran and have the loader for their context: a group keeps its
     * members from their construction, and when a reset ends the use that made them, nothing else may.
     */
    static void forgetIdleThreads(ClassLoader loader) {
        ThreadGroup root = Thread.currentThread().getThreadGroup();
        while (root.parent != null) root = root.parent;
        root.forgetIdleMembers(loader);
        ThreadGroup[] below = root.groups(true);
        for (int i = 0; i < below.length; i++) below[i].forgetIdleMembers(loader);
    }

    private synchronized void forgetIdleMembers(ClassLoader loader) {
        for (int i = nthreads - 1; i >= 0; i--) {
            if (threads[i].isIdleWith(loader)) nthreads = removeFrom(threads, nthreads, threads[i]);
        }
    }

    private static Object[] copyInto(Object[] larger, Object[] members) {
        System.arraycopy(members, 0, larger, 0, members.length);
        return larger;
    }

    /** Answers the new count. */
    private static int removeFrom(Object[] members, int count, Object member) {
        for (int i = count - 1; i >= 0; i--) {
            if (members[i] != member) continue;
            System.arraycopy(members, i + 1, members, i, count - i - 1);
            members[count - 1] = null;
            return count - 1;
        }
        return count;
    }

    public final void destroy() {
        checkAccess();
        if (activeCount() > 0) throw new IllegalThreadStateException();
        synchronized (this) {
            if (destroyed) throw new IllegalThreadStateException();
            destroyed = true;
        }
        ThreadGroup[] children = groups(false);
        for (int i = 0; i < children.length; i++) children[i].destroy();
        if (parent != null) parent.remove(this);
    }

    // Snapshots of the members

    private ThreadGroup[] groups(boolean recurse) {
        List found = new ArrayList();
        collectSubgroups(found);
        for (int i = 0; recurse && i < found.size(); i++) ((ThreadGroup) found.get(i)).collectSubgroups(found);
        return (ThreadGroup[]) found.toArray(new ThreadGroup[found.size()]);
    }

    private synchronized void collectSubgroups(List found) {
        for (int i = 0; i < ngroups; i++) found.add(groups[i]);
    }

    private Thread[] liveThreads(boolean recurse) {
        List found = new ArrayList();
        collectLiveThreads(found);
        ThreadGroup[] below = recurse ? groups(true) : new ThreadGroup[0];
        for (int i = 0; i < below.length; i++) below[i].collectLiveThreads(found);
        return (Thread[]) found.toArray(new Thread[found.size()]);
    }

    private synchronized void collectLiveThreads(List found) {
        for (int i = 0; i < nthreads; i++) {
            if (threads[i].isAlive()) found.add(threads[i]);
        }
    }

    private static int copyWhatFits(Object[] members, Object[] target) {
        int count = Math.min(members.length, target.length);
        System.arraycopy(members, 0, target, 0, count);
        return count;
    }

    public int activeCount() { return liveThreads(true).length; }

    public int activeGroupCount() { return groups(true).length; }

    public int enumerate(Thread[] target) { return enumerate(target, true); }

    public int enumerate(Thread[] target, boolean recurse) { return copyWhatFits(liveThreads(recurse), target); }

    public int enumerate(ThreadGroup[] target) { return enumerate(target, true); }

    public int enumerate(ThreadGroup[] target, boolean recurse) { return copyWhatFits(groups(recurse), target); }

    // Operations on all threads

    /** The live threads, with the current one last, so that it deals with the others before it stops itself. */
    private Thread[] victims() {
        checkAccess();
        Thread[] all = liveThreads(true);
        Thread self = Thread.currentThread();
        if (removeFrom(all, all.length, self) < all.length) all[all.length - 1] = self;
        return all;
    }

    public final void interrupt() {
        Thread[] all = victims();
        for (int i = 0; i < all.length; i++) all[i].interrupt();
    }

    /** @deprecated See {@link Thread#stop()}. */
    public final void stop() {
        Thread[] all = victims();
        for (int i = 0; i < all.length; i++) all[i].stop();
    }

    /** @deprecated See {@link Thread#suspend}. */
    public final void suspend() {
        Thread[] all = victims();
        for (int i = 0; i < all.length; i++) all[i].suspend();
    }

    /** @deprecated See {@link Thread#suspend}. */
    public final void resume() {
        Thread[] all = victims();
        for (int i = 0; i < all.length; i++) all[i].resume();
    }

    /** Called by the machine on a thread that ends with an exception. */
    public void uncaughtException(Thread thread, Throwable thrown) {
        if (parent != null) {
            parent.uncaughtException(thread, thrown);
        } else if (!(thrown instanceof ThreadDeath)) {
            synchronized (System.err) {
                System.err.print("Exception in thread \"" + thread.getName() + "\" ");
                thrown.printStackTrace(System.err);
            }
        }
    }

    public void list() { list(""); }

    private void list(String indent) {
        System.out.println(indent + this);
        Thread[] members = liveThreads(false);
        for (int i = 0; i < members.length; i++) System.out.println(indent + "    " + members[i]);
        ThreadGroup[] children = groups(false);
        for (int i = 0; i < children.length; i++) children[i].list(indent + "    ");
    }

    public String toString() { return getClass().getName() + "[name=" + name + ",maxpri=" + maxPriority + ']'; }
}
