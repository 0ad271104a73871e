package java.util;

/** A hash map in which each key is represented by a stand-in, which decides how the key is held and compared. */
abstract class ProxyKeyMap extends AbstractMap {
    interface StandIn {
        /** Null if the key is gone. */
        Object get();
    }

    /** What the stand-ins hold for the key null. */
    private static final Object NULL_KEY = new Object();

    HashMap map;

    ProxyKeyMap(HashMap map) { this.map = map; }

    /** For a subclass whose instance is read from a stream, which makes the map itself. */
    ProxyKeyMap() { this(new HashMap()); }

    /** A stand-in for a key that is not null; one that is not {@code kept} is only compared. */
    abstract StandIn standIn(Object key, boolean kept);

    /** Drops the entries whose keys are gone. */
    void purge() {}

    private Object probe(Object key) { return standIn(key == null ? NULL_KEY : key, false); }

    public int size() {
        purge();
        return map.size;
    }

    public boolean containsKey(Object key) { return map.containsKey(probe(key)); }

    public Object get(Object key) { return map.get(probe(key)); }

    public Object put(Object key, Object value) {
        purge();
        HashMap.Node node = map.find(probe(key));
        return node != null ? node.setValue(value) : map.put(standIn(key == null ? NULL_KEY : key, true), value);
    }

    public Object remove(Object key) {
        purge();
        return map.remove(probe(key));
    }

    public void clear() { map.clear(); }

    public Set entrySet() { return new EntryView(this); }

    /** Takes out a node whose key is gone, which no iterator counts as a change. */
    final void discard(HashMap.Node node) {
        map.unlink(node);
        map.modCount--;
    }

    Iterator walk(int part) { return new Walk(part); }

    /** Holds the keys of the current and the next node, so that neither can be purged. */
    private final class Walk implements Iterator {
        private final int part;
        private int expectedModCount = map.modCount;
        private HashMap.Node next;
        private Object nextKey;
        private HashMap.Node current;
        private Object currentKey;

        Walk(int part) {
            this.part = part;
            advance();
        }

        private void advance() {
            do {
                next = map.successor(next);
                nextKey = next == null ? null : ((StandIn) next.key).get();
            } while (next != null && nextKey == null);
        }

        public boolean hasNext() { return next != null; }

        public Object next() {
            if (map.modCount != expectedModCount) throw new ConcurrentModificationException();
            if (next == null) throw new NoSuchElementException();
            current = next;
            currentKey = nextKey;
            advance();
            Object key = currentKey == NULL_KEY ? null : currentKey;
            return part == KEYS ? key : part == VALUES ? current.value : new NodeEntry(key, current);
        }

        public void remove() {
            if (current == null) throw new IllegalStateException();
            if (map.modCount != expectedModCount) throw new ConcurrentModificationException();
            map.unlink(current);
            current = null;
            expectedModCount = map.modCount;
        }
    }

    private static final class NodeEntry extends MapEntry {
        private final HashMap.Node node;

        NodeEntry(Object key, HashMap.Node node) {
            this.key = key;
            this.node = node;
        }

        public Object getValue() { return node.value; }

        public Object setValue(Object newValue) { return node.setValue(newValue); }
    }
}
