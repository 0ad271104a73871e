package java.lang.ref;

/** Moves the references that the collector has handed over into their queues. The machine knows the thread's name. */
final class ReferenceHandler extends SystemThread {
    ReferenceHandler() { super("Reference Handler", MAX_PRIORITY); }

    void serveOne() throws InterruptedException {
        synchronized (Reference.lock) {
            while (Reference.pending == null) Reference.lock.wait();
            takePending();
        }
        try {
            ReferenceQueue.Node node = Reference.processing.queue;
            if (node != null) node.enqueue();
        } finally {
            Reference.processing = null;
        }
    }

    private static void takePending() {
        Reference first = Reference.pending;
        Reference.processing = first;
        Reference.pending = first.next == first ? null : first.next;
        first.next = first;
    }

    static boolean isIdle() {
        synchronized (Reference.lock) {
            return Reference.pending == null && Reference.processing == null;
        }
    }
}
