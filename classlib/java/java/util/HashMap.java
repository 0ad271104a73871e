package java.util;

import java.io.ObjectOutputStream;
import java.io.ObjectInputStream;
import java.io.IOException;
import java.io.Serializable;

/**
 * A map in a table of chains whose length is a power of two. A call costs the interpreter as much as a short search,
 * so {@code get} and {@code put} each have their own.
 *
 * <p>Old programs print these maps and rely on the order in which their entries come out, so the table keeps the
 * layout that they were written against: the hash is spread as in {@link #hashOf}, a new entry goes to the head of its
 * chain, the table doubles once an addition finds it at its threshold, and a walk goes from the last chain to the
 * first.
 */
public class HashMap extends AbstractMap implements Map, Cloneable, Serializable {
    static final int DEFAULT_CAPACITY = 16;
    static final float DEFAULT_LOAD_FACTOR = 0.75f;
    private static final int MAX_CAPACITY = 1 << 28;

    static class Node extends MapEntry {
        /** The key's spread hash code, since only the low bits choose the chain. */
        int hash;
        Node next;
    }

    transient Node[] table;
    transient int size;
    /** Counts the changes of size, by which iterators notice that they are stale. */
    transient int modCount;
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
        this(capacityFor(initial.size()));
        insertAll(initial);
    }

    /** The capacity with which a copy of a collection of this size starts. */
    static int capacityFor(int count) { return Math.max((int) (count / DEFAULT_LOAD_FACTOR) + 1, DEFAULT_CAPACITY); }

    /** Does not go through {@code put}, which a subclass may have overridden and not yet be ready for. */
    final void insertAll(Map source) {
        for (Iterator entries = source.entrySet().iterator(); entries.hasNext();) {
            Entry entry = (Entry) entries.next();
            Node node = find(entry.getKey());
            if (node == null) node = insert(entry.getKey(), hashOf(entry.getKey()));
            node.value = entry.getValue();
        }
    }

    /** Mixes the high bits of a hash code into the low ones, which alone choose the chain. */
    static int hashOf(Object key) {
        int hash = key == null ? 0 : key.hashCode();
        hash += ~(hash << 9);
        hash ^= hash >>> 14;
        hash += hash << 4;
        return hash ^ hash >>> 10;
    }

    public int size() { return size; }

    public boolean isEmpty() { return size == 0; }

    public boolean containsKey(Object key) { return find(key) != null; }

    final Node find(Object key) {
        int hash = hashOf(key);
        Node[] chains = table;
        Node node = chains[hash & chains.length - 1];
        while (node != null && (node.hash != hash || node.key != key && (key == null || !key.equals(node.key)))) {
            node = node.next;
        }
        return node;
    }

    public Object get(Object key) {
        int hash = key == null ? 0 : key.hashCode();
        hash += ~(hash << 9); // as in hashOf
        hash ^= hash >>> 14;
        hash += hash << 4;
        hash ^= hash >>> 10;
        Node[] chains = table;
        for (Node node = chains[hash & chains.length - 1]; node != null; node = node.next) {
            if (node.hash == hash && (node.key == key || key != null && key.equals(node.key))) return node.value;
        }
        return null;
    }

    public Object put(Object key, Object value) {
        int hash = key == null ? 0 : key.hashCode();
        hash += ~(hash << 9); // as in hashOf
        hash ^= hash >>> 14;
        hash += hash << 4;
        hash ^= hash >>> 10;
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

    /** The table doubles after an addition that found it at its threshold, not before. */
    final Node link(Node node, Object key, int hash) {
        Node[] chains = table;
        int index = hash & chains.length - 1;
        node.key = key;
        node.hash = hash;
        node.next = chains[index];
        chains[index] = node;
        modCount++;
        if (size++ >= threshold) resize(chains.length * 2);
        return node;
    }

    /** Moves the chains from the first to the last, each node to the head of its new chain. */
    private void resize(int length) {
        Node[] old = table;
        if (old.length == MAX_CAPACITY) {
            threshold = Integer.MAX_VALUE;
            return;
        }
        Node[] chains = new Node[length];
        int mask = length - 1;
        for (int i = 0; i < old.length; i++) {
            for (Node node = old[i], following; node != null; node = following) {
                following = node.next;
                int index = node.hash & mask;
                node.next = chains[index];
                chains[index] = node;
            }
        }
        table = chains;
        threshold = (int) (length * loadFactor);
    }

    /** Makes room for all the incoming entries at once when they would pass the threshold. */
    public void putAll(Map other) {
        int incoming = other.size();
        if (incoming > threshold) {
            int wanted = Math.min((int) (incoming / loadFactor + 1), MAX_CAPACITY);
            int length = table.length;
            while (length < wanted) length *= 2;
            if (length > table.length) resize(length);
        }
        super.putAll(other);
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

    /** The node that a walk meets after the given one; for null, the first. A walk goes from the last chain down. */
    Node successor(Node node) {
        if (node != null && node.next != null) return node.next;
        Node[] chains = table;
        for (int i = node == null ? chains.length - 1 : (node.hash & chains.length - 1) - 1; i >= 0; i--) {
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

    private static final long serialVersionUID = 362498820763181265L;

    /** The stored form: the load factor and threshold, then the number of chains, the size, and each key and value. */
    private void writeObject(ObjectOutputStream out) throws IOException {
        out.defaultWriteObject();
        out.writeInt(table.length);
        out.writeInt(size);
        for (Iterator entries = entrySet().iterator(); entries.hasNext();) {
            Entry entry = (Entry) entries.next();
            out.writeObject(entry.getKey());
            out.writeObject(entry.getValue());
        }
    }

    /** The table grows with the entries read, whatever the stream says of its chains. */
    private void readObject(ObjectInputStream in) throws IOException, ClassNotFoundException {
        in.defaultReadObject();
        if (!(loadFactor > 0)) throw new java.io.InvalidObjectException("Illegal load factor: " + loadFactor);
        in.readInt();
        int count = in.readInt();
        if (count < 0) throw new java.io.InvalidObjectException("Illegal mappings count: " + count);
        table = new Node[DEFAULT_CAPACITY];
        threshold = (int) (DEFAULT_CAPACITY * loadFactor);
        size = 0;
        prepareForEntries();
        for (int i = 0; i < count; i++) {
            Object key = in.readObject();
            Object value = in.readObject();
            Node node = find(key);
            if (node == null) node = insert(key, hashOf(key));
            node.value = value;
        }
    }

    /** A map being read gets its entries after this, which a subclass uses to make what its entries need. */
    void prepareForEntries() {}

    int capacity() { return table.length; }

    float loadFactor() { return loadFactor; }
}
