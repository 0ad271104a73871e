package java.lang.ref;

/**
 * A reference that the collector may clear or report. The collector knows the three fields by position and the statics
 * by name; it hands references over by linking them through {@code next} into {@code pending}.
 */
public abstract class Reference {
    /**
     * Guards {@code pending}. The collector enters it while it holds the heap, so whoever holds it must not allocate,
     * load a class or raise an exception.
     */
    static final Object lock = new Object();
    /** The last reference of the list points to itself. */
    static Reference pending;
    /** The reference that has left {@code pending} and has not yet reached its queue. */
    static volatile Reference processing;

    static {
        new ReferenceHandler().start();
    }

    Object referent;
    /** Its place in its queue, made in advance so that enqueueing needs no memory; null without a queue. */
    final ReferenceQueue.Node queue;
    /** Belongs to the collector. Once it is non-null, the reference is never handed over again. */
    Reference next;

    // Not public: the collector can deal only with the kinds of reference in this package.
    Reference(Object referent, ReferenceQueue queue) {
        this.referent = referent;
        this.queue = queue == null ? null : new ReferenceQueue.Node(queue, this);
    }

    public Object get() { return referent; }

    public void clear() { referent = null; }

    public boolean isEnqueued() { return queue != null && queue.isQueued(); }

    public boolean enqueue() { return queue != null && queue.enqueue(); }
}
