package java.util;

import java.io.Serializable;

/** A hash map without nulls, safe for use by several threads. The machine initialises it before it can run code. */
public class Hashtable extends Dictionary implements Map, Cloneable, Serializable {
    private HashMap map;
    private transient boolean hashing;

    public Hashtable() { map = new HashMap(); }

    public Hashtable(int capacity) { map = new HashMap(capacity); }

    public Hashtable(int capacity, float loadFactor) { map = new HashMap(capacity, loadFactor); }

    public Hashtable(Map initial) {
        this();
        putAll(initial);
    }

    public int size() { return map.size; }

    public boolean isEmpty() { return map.size == 0; }

    public synchronized Object get(Object key) {
        if (key == null) throw new NullPointerException();
        return map.get(key);
    }

    public synchronized Object put(Object key, Object value) {
        if (key == null || value == null) throw new NullPointerException();
        return map.put(key, value);
    }

    public synchronized Object remove(Object key) {
        if (key == null) throw new NullPointerException();
        return map.remove(key);
    }

    public synchronized boolean containsKey(Object key) {
        if (key == null) throw new NullPointerException();
        return map.find(key) != null;
    }

    public synchronized boolean contains(Object value) {
        if (value == null) throw new NullPointerException();
        return map.containsValue(value);
    }

    public boolean containsValue(Object value) { return contains(value); }

    public synchronized void putAll(Map other) { AbstractMap.copy(other, this); }

    public synchronized void clear() { map.clear(); }

    protected synchronized void rehash() {
        map.grow();
        map.modCount++;
    }

    public synchronized Enumeration keys() { return new Survey(AbstractMap.KEYS); }

    public synchronized Enumeration elements() { return new Survey(AbstractMap.VALUES); }

    synchronized boolean isGone(HashMap.Node node) { return map.find(node.key) != node; }

    /** Unlike an iterator it tolerates changes: it yields those of the first entries that are still in the table. */
    private final class Survey implements Enumeration {
        private final int part;
        private final int firstModCount = map.modCount;
        private final HashMap.Node[] nodes = new HashMap.Node[map.size];
        private int next;
        /** The next node was announced, and is delivered even if it has been removed since. */
        private boolean promised;

        Survey(int part) {
            this.part = part;
            HashMap.Node node = null;
            for (int i = 0; i < nodes.length; i++) nodes[i] = node = map.successor(node);
        }

        public boolean hasMoreElements() {
            if (!promised && map.modCount != firstModCount) {
                while (next < nodes.length && isGone(nodes[next])) next++;
            }
            return promised = next < nodes.length;
        }

        public Object nextElement() {
            if (!promised && !hasMoreElements()) throw new NoSuchElementException("Hashtable Enumerator");
            promised = false;
            HashMap.Node node = nodes[next++];
            return part == AbstractMap.KEYS ? node.key : node.value;
        }
    }

    public Set keySet() { return new Synchronized.SetView(map.keySet(), this); }

    public Collection values() { return new Synchronized.CollectionView(map.values(), this); }

    public Set entrySet() { return new Synchronized.SetView(map.entrySet(), this); }

    public synchronized boolean equals(Object other) { return other == this || map.equals(other); }

    /**
     * A table that holds itself counts as 0 inside its own hash code, as it did for the programs of 1.1 that build
     * such tables, where the sum of its entries would recurse without end.
     */
    public synchronized int hashCode() {
        if (hashing) return 0;
        hashing = true;
        try {
            return map.hashCode();
        } finally {
            hashing = false;
        }
    }

    public synchronized String toString() { return AbstractMap.describe(this); }

    public synchronized Object clone() {
        try {
            Hashtable copy = (Hashtable) super.clone();
            copy.map = (HashMap) map.clone();
            return copy;
        } catch (CloneNotSupportedException impossible) {
            throw new InternalError();
        }
    }
}
