package java.util;

import java.io.Serializable;

/**
 * A map in a table of chains whose length is a power of two. A call costs the interpreter as much as a short search,
 * so {@code get} and {@code put} each have their own.
 */
public class HashMap extends AbstractMap implements Map, Cloneable, Serializable {
    static final int DEFAULT_CAPACITY = 16;
    static final float DEFAULT_LOAD_FACTOR = 0.75f;
    private static final int MAX_CAPACITY = 1 << 28;

    static class Node extends MapEntry {
        /** The key's hash code with its upper half folded in, since only the low bits choose the chain. */
        int hash;
        Node next;
    }

    Node[] table;
    int size;
    /** Counts the changes of size, by which iterators notice that they are stale. */
    int modCount;
    private int threshold;
    private final float loadFactor;

    public HashMap() { this(DEFAULT_CAPACITY, DEFAULT_LOAD_FACTOR); }

    public HashMap(int capacity) { this(capacity, DEFAULT_LOAD_FACTOR); }

    public HashMap(int capacity, float loadFactor) {
        if (capacity < 0) throw new IllegalArgumentException("Illegal initial capacity: " + capacity);
        if (!(loadFactor > 0)) throw new IllegalArgumentException("Illegal load factor: " + loadFactor);
        this.loadFactor = loadFactor;
        int length = capacity < DEFAULT_CAPACITY ? 1 : DEFAULT_CAPACITY;
        while (length < capacity && length < MAX_CAPACITY) length *= 2;
        table = new Node[length];
        threshold = (int) (length * loadFactor);
    }

    public HashMap(Map initial) {
        this();
        insertAll(initial);
    }

    /** Does not go through {@code put}, which a subclass may have overridden and not yet be ready for. */
    final void insertAll(Map source) {
        for (Iterator entries = source.entrySet().iterator(); entries.hasNext();) {
            Entry entry = (Entry) entries.next();
            Node node = find(entry.getKey());
            if (node == null) node = insert(entry.getKey(), hashOf(entry.getKey()));
            node.value = entry.getValue();
        }
    }

    private static int hashOf(Object key) {
        int hash = key == null ? 0 : key.hashCode();
        return hash ^ hash >>> 16;
    }

    public int size() { return size; }

    public boolean isEmpty() { return size == 0; }

    public boolean containsKey(Object key) { return find(key) != null; }

    final Node find(Object key) {
        int hash = key == null ? 0 : key.hashCode();
        hash ^= hash >>> 16;
        Node[] chains = table;
        Node node = chains[hash & chains.length - 1];
        while (node != null && (node.hash != hash || node.key != key && (key == null || !key.equals(node.key)))) {
            node = node.next;
        }
        return node;
    }

    public Object get(Object key) {
        int hash = key == null ? 0 : key.hashCode();
        hash ^= hash >>> 16;
        Node[] chains = table;
        for (Node node = chains[hash & chains.length - 1]; node != null; node = node.next) {
            if (node.hash == hash && (node.key == key || key != null && key.equals(node.key))) return node.value;
        }
        return null;
    }

    public Object put(Object key, Object value) {
        int hash = key == null ? 0 : key.hashCode();
        hash ^= hash >>> 16;
        Node[] chains = table;
        for (Node node = chains[hash & chains.length - 1]; node != null; node = node.next) {
            if (node.hash == hash && (node.key == key || key != null && key.equals(node.key))) {
                Object old = node.value;
                node.value = value;
                return old;
            }
        }
        insert(key, hash).value = value;
        return null;
    }

    /** Adds a node for a key that has none. */
    Node insert(Object key, int hash) { return link(new Node(), key, hash); }

    final Node link(Node node, Object key, int hash) {
        if (size >= threshold) grow();
        Node[] chains = table;
        int index = hash & chains.length - 1;
        node.key = key;
        node.hash = hash;
        node.next = chains[index];
        chains[index] = node;
        size++;
        modCount++;
        return node;
    }

    final void grow() {
        Node[] old = table;
        if (old.length == MAX_CAPACITY) return;
        Node[] chains = new Node[old.length * 2];
        int mask = chains.length - 1;
        for (int i = old.length - 1; i >= 0; i--) {
            for (Node node = old[i], following; node != null; node = following) {
                following = node.next;
                int index = node.hash & mask;
                node.next = chains[index];
                chains[index] = node;
            }
        }
        table = chains;
        threshold = (int) (chains.length * loadFactor);
    }

    public Object remove(Object key) {
        Node node = find(key);
        if (node == null) return null;
        unlink(node);
        return node.value;
    }

    void unlink(Node node) {
        int index = node.hash & table.length - 1;
        Node before = table[index];
        if (before == node) {
            table[index] = node.next;
        } else {
            while (before.next != node) before = before.next;
            before.next = node.next;
        }
        size--;
        modCount++;
    }

    public void clear() {
        if (size > 0) reset();
    }

    /** Empties the map without touching the nodes, which a clone shares with its original at first. */
    void reset() {
        table = new Node[table.length];
        size = 0;
        modCount++;
    }

    public Set entrySet() { return new EntryView(this); }

    /** The node that a walk meets after the given one; for null, the first. */
    Node successor(Node node) {
        if (node != null && node.next != null) return node.next;
        Node[] chains = table;
        for (int i = node == null ? 0 : (node.hash & chains.length - 1) + 1; i < chains.length; i++) {
            if (chains[i] != null) return chains[i];
        }
        return null;
    }

    Iterator walk(int part) { return new Walk(this, part); }

    public Object clone() {
        try {
            HashMap copy = (HashMap) super.clone();
            copy.reset();
            for (Node node = successor(null); node != null; node = successor(node)) {
                copy.insert(node.key, node.hash).value = node.value;
            }
            return copy;
        } catch (CloneNotSupportedException impossible) {
            throw new InternalError();
        }
    }

    private static final class Walk implements Iterator {
        private final HashMap map;
        private final int part;
        private Node next;
        private Node current;
        private int expectedModCount;

        Walk(HashMap map, int part) {
            this.map = map;
            this.part = part;
            next = map.size == 0 ? null : map.successor(null);
            expectedModCount = map.modCount;
        }

        public boolean hasNext() { return next != null; }

        public Object next() {
            Node node = next;
            if (map.modCount != expectedModCount) throw new ConcurrentModificationException();
            if (node == null) throw new NoSuchElementException();
            current = node;
            next = map.successor(node);
            return part == KEYS ? node.key : part == VALUES ? node.value : node;
        }

        public void remove() {
            if (current == null) throw new IllegalStateException();
            if (map.modCount != expectedModCount) throw new ConcurrentModificationException();
            map.unlink(current);
            current = null;
            expectedModCount = map.modCount;
        }
    }
}
