package java.util;

import java.io.Serializable;

/** A hash map without nulls, safe for use by several threads. The machine initialises it before it can run code. */
public class Hashtable extends Dictionary implements Map, Cloneable, Serializable {
    private HashMap map;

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

    // An enumeration, unlike an iterator, tolerates changes of the table: it reads a copy.

    public synchronized Enumeration keys() { return snapshot(true); }

    public synchronized Enumeration elements() { return snapshot(false); }

    private Enumeration snapshot(boolean keys) {
        Vector copy = new Vector(map.size);
        for (HashMap.Node node = map.successor(null); node != null; node = map.successor(node)) {
            copy.elementData[copy.elementCount++] = keys ? node.key : node.value;
        }
        return copy.elements();
    }

    public Set keySet() { return new Synchronized.SetView(map.keySet(), this); }

    public Collection values() { return new Synchronized.CollectionView(map.values(), this); }

    public Set entrySet() { return new Synchronized.SetView(map.entrySet(), this); }

    public synchronized boolean equals(Object other) { return other == this || map.equals(other); }

    public synchronized int hashCode() { return map.hashCode(); }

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
