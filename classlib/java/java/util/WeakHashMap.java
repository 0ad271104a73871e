package java.util;

import java.lang.ref.ReferenceQueue;
import java.lang.ref.WeakReference;

/** A hash map that does not keep its keys alive, and loses an entry when its key is collected. */
public class WeakHashMap extends ProxyKeyMap implements Map {
    private final ReferenceQueue collected = new ReferenceQueue();

    public WeakHashMap() { super(new HashMap()); }

    public WeakHashMap(int capacity) { super(new HashMap(capacity)); }

    public WeakHashMap(int capacity, float loadFactor) { super(new HashMap(capacity, loadFactor)); }

    public WeakHashMap(Map initial) {
        this();
        putAll(initial);
    }

    StandIn standIn(Object key, boolean kept) { return kept ? (StandIn) new WeakKey(key, collected) : new Probe(key); }

    void purge() {
        for (Object key; (key = collected.poll()) != null;) {
            HashMap.Node node = map.find(key);
            if (node != null) discard(node);
        }
    }

    /** Equal only to itself: searches are made with a {@link Probe}. */
    private static final class WeakKey extends WeakReference implements StandIn {
        private final int hash;

        WeakKey(Object key, ReferenceQueue queue) {
            super(key, queue);
            hash = key.hashCode();
        }

        public int hashCode() { return hash; }
    }

    private static final class Probe implements StandIn {
        private final Object key;

        Probe(Object key) { this.key = key; }

        public Object get() { return key; }

        public int hashCode() { return key.hashCode(); }

        public boolean equals(Object kept) {
            Object other = ((WeakKey) kept).get();
            return other == key || other != null && key.equals(other);
        }
    }
}
