package java.lang.ref;

/** Receives references whose referents have become unreachable. The machine reads {@code head} by position. */
public class ReferenceQueue {
    final Object lock = new Object();
    private volatile Node head;
    private Node tail;

    /** The link between one reference and its queue. The reference's own {@code next} belongs to the collector. */
    static final class Node {
        private final ReferenceQueue owner;
        final Reference reference;
        Node next;
        boolean used;
        volatile boolean queued;

        Node(ReferenceQueue owner, Reference reference) {
            this.owner = owner;
            this.reference = reference;
        }

        boolean isQueued() { return queued; }

        boolean enqueue() { return owner.append(this); }
    }

    public ReferenceQueue() {}

    /** A reference enters its queue at most once. */
    boolean append(Node node) {
        synchronized (lock) {
            if (node.used) return false;
            node.used = true;
            node.queued = true;
            if (head == null) {
                head = node;
            } else {
                tail.next = node;
            }
            tail = node;
            lock.notify();
            return true;
        }
    }

    boolean isEmpty() { return head == null; }

    public Reference poll() {
        if (head == null) return null;
        synchronized (lock) {
            Node first = head;
            if (first == null) return null;
            head = first.next;
            if (head == null) tail = null;
            first.next = null;
            first.queued = false;
            return first.reference;
        }
    }

    public Reference remove() throws InterruptedException { return remove(0); }

    public Reference remove(long millis) throws IllegalArgumentException, InterruptedException {
        if (millis < 0) throw new IllegalArgumentException("Negative timeout value");
        synchronized (lock) {
            long start = millis == 0 ? 0 : System.currentTimeMillis();
            for (long left = millis; head == null;) {
                lock.wait(left);
                if (millis == 0) continue;
                left = millis - (System.currentTimeMillis() - start);
                if (left <= 0) break;
            }
            return poll();
        }
    }
}
