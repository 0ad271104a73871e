package java.util;

import java.io.Serializable;

/**
 * A hash map without nulls, safe for use by several threads. The machine initialises it before it can run code, and
 * runs {@link #put} itself to fill the system properties.
 *
 * <p>Old programs print these tables and rely on the order in which their entries come out, so the table keeps the
 * layout that they were written against: a key's own hash code, taken modulo a capacity that starts at 11, chooses its
 * chain; a new entry goes to the head of its chain; a full table grows to twice its capacity and one, taking the chains
 * from the last to the first; and every walk goes from the last chain to the first.
 */
public class Hashtable extends Dictionary implements Map, Cloneable, Serializable {
    private static final int DEFAULT_CAPACITY = 11;
    private static final float DEFAULT_LOAD_FACTOR = 0.75f;

    private static final class Entry extends MapEntry {
        final int hash;
        Entry next;

        Entry(int hash, Object key, Object value, Entry next) {
            this.hash = hash;
            this.key = key;
            this.value = value;
            this.next = next;
        }

        public Object setValue(Object newValue) {
            if (newValue == null) throw new NullPointerException();
            return super.setValue(newValue);
        }

        /** A copy of the chain from this entry on, in the same order. */
        Entry copyChain() {
            Entry head = new Entry(hash, key, value, null);
            for (Entry from = next, to = head; from != null; from = from.next) {
                to = to.next = new Entry(from.hash, from.key, from.value, null);
            }
            return head;
        }
    }

    private transient Entry[] table;
    private transient int count;
    private int threshold;
    private final float loadFactor;
    /** Counts the changes of size and the rehashes, by which iterators notice that they are stale. */
    private transient int modCount;
    private transient boolean hashing;

    public Hashtable() { this(DEFAULT_CAPACITY, DEFAULT_LOAD_FACTOR); }

    public Hashtable(int capacity) { this(capacity, DEFAULT_LOAD_FACTOR); }

    public Hashtable(int capacity, float loadFactor) {
        if (capacity < 0) throw new IllegalArgumentException("Illegal Capacity: " + capacity);
        if (!(loadFactor > 0)) throw new IllegalArgumentException("Illegal Load: " + loadFactor);
        if (capacity == 0) capacity = 1;
        this.loadFactor = loadFactor;
        table = new Entry[capacity];
        threshold = (int) (capacity * loadFactor);
    }

    public Hashtable(Map initial) {
        this(Math.max(2 * initial.size(), DEFAULT_CAPACITY), DEFAULT_LOAD_FACTOR);
        putAll(initial);
    }

    private static int indexOf(int hash, int length) { return (hash & 0x7FFFFFFF) % length; }

    private Entry find(Object key) {
        int hash = key.hashCode();
        for (Entry entry = table[indexOf(hash, table.length)]; entry != null; entry = entry.next) {
            if (entry.hash == hash && entry.key.equals(key)) return entry;
        }
        return null;
    }

    public int size() { return count; }

    public boolean isEmpty() { return count == 0; }

    public synchronized Object get(Object key) {
        if (key == null) throw new NullPointerException();
        Entry entry = find(key);
        return entry == null ? null : entry.value;
    }

    public synchronized Object put(Object key, Object value) {
        if (key == null || value == null) throw new NullPointerException();
        Entry entry = find(key);
        if (entry != null) return entry.setValue(value);
        if (count >= threshold) rehash();
        int hash = key.hashCode();
        int index = indexOf(hash, table.length);
        table[index] = new Entry(hash, key, value, table[index]);
        count++;
        modCount++;
        return null;
    }

    public synchronized Object remove(Object key) {
        if (key == null) throw new NullPointerException();
        Entry entry = find(key);
        if (entry == null) return null;
        unlink(entry);
        return entry.value;
    }

    private void unlink(Entry entry) {
        int index = indexOf(entry.hash, table.length);
        Entry before = table[index];
        if (before == entry) {
            table[index] = entry.next;
        } else {
            while (before.next != entry) before = before.next;
            before.next = entry.next;
        }
        count--;
        modCount++;
    }

    public synchronized boolean containsKey(Object key) {
        if (key == null) throw new NullPointerException();
        return find(key) != null;
    }

    public synchronized boolean contains(Object value) {
        if (value == null) throw new NullPointerException();
        for (Entry entry = successor(null); entry != null; entry = successor(entry)) {
            if (entry.value.equals(value)) return true;
        }
        return false;
    }

    public boolean containsValue(Object value) { return contains(value); }

    public synchronized void putAll(Map other) { AbstractMap.copy(other, this); }

    public synchronized void clear() {
        for (int i = 0; i < table.length; i++) table[i] = null;
        count = 0;
        modCount++;
    }

    /** Grows to twice the capacity and one, taking the chains from the last and each entry to the head of its new one. */
    protected synchronized void rehash() {
        Entry[] old = table;
        Entry[] chains = new Entry[old.length * 2 + 1];
        for (int i = old.length - 1; i >= 0; i--) {
            for (Entry entry = old[i], following; entry != null; entry = following) {
                following = entry.next;
                int index = indexOf(entry.hash, chains.length);
                entry.next = chains[index];
                chains[index] = entry;
            }
        }
        table = chains;
        threshold = (int) (chains.length * loadFactor);
        modCount++;
    }

    /** The entry that a walk meets after the given one; for null, the first. A walk goes from the last chain down. */
    private Entry successor(Entry entry) {
        if (entry != null && entry.next != null) return entry.next;
        int i = entry == null ? table.length - 1 : indexOf(entry.hash, table.length) - 1;
        for (; i >= 0; i--) {
            if (table[i] != null) return table[i];
        }
        return null;
    }

    public synchronized Enumeration keys() { return new Survey(AbstractMap.KEYS); }

    public synchronized Enumeration elements() { return new Survey(AbstractMap.VALUES); }

    synchronized boolean isGone(Entry entry) { return find(entry.key) != entry; }

    /** Unlike an iterator it tolerates changes: it yields those of the first entries that are still in the table. */
    private final class Survey implements Enumeration {
        private final int part;
        private final int firstModCount = modCount;
        private final Entry[] entries = new Entry[count];
        private int next;
        /** The next entry was announced, and is delivered even if it has been removed since. */
        private boolean promised;

        Survey(int part) {
            this.part = part;
            Entry entry = null;
            for (int i = 0; i < entries.length; i++) entries[i] = entry = successor(entry);
        }

        public boolean hasMoreElements() {
            if (!promised && modCount != firstModCount) {
                while (next < entries.length && isGone(entries[next])) next++;
            }
            return promised = next < entries.length;
        }

        public Object nextElement() {
            if (!promised && !hasMoreElements()) throw new NoSuchElementException("Hashtable Enumerator");
            promised = false;
            Entry entry = entries[next++];
            return part == AbstractMap.KEYS ? entry.key : entry.value;
        }
    }

    /** An iterator over the live table, which fails once the table changes by any other means. */
    private final class Walk implements Iterator {
        private final int part;
        private Entry next;
        private Entry current;
        private int expectedModCount;

        Walk(int part) {
            this.part = part;
            synchronized (Hashtable.this) {
                next = successor(null);
                expectedModCount = modCount;
            }
        }

        public boolean hasNext() { return next != null; }

        public Object next() {
            synchronized (Hashtable.this) {
                if (modCount != expectedModCount) throw new ConcurrentModificationException();
                if (next == null) throw new NoSuchElementException();
                current = next;
                next = successor(current);
            }
            return part == AbstractMap.KEYS ? current.key : part == AbstractMap.VALUES ? current.value : current;
        }

        public void remove() {
            if (current == null) throw new IllegalStateException();
            synchronized (Hashtable.this) {
                if (modCount != expectedModCount) throw new ConcurrentModificationException();
                unlink(current);
                current = null;
                expectedModCount = modCount;
            }
        }
    }

    public Set keySet() {
        return new Synchronized.SetView(new AbstractSet() {
            public Iterator iterator() { return new Walk(AbstractMap.KEYS); }

            public int size() { return count; }

            public boolean contains(Object key) { return containsKey(key); }

            public boolean remove(Object key) { return Hashtable.this.remove(key) != null; }

            public void clear() { Hashtable.this.clear(); }
        }, this);
    }

    public Collection values() {
        return new Synchronized.CollectionView(new AbstractCollection() {
            public Iterator iterator() { return new Walk(AbstractMap.VALUES); }

            public int size() { return count; }

            public boolean contains(Object value) { return Hashtable.this.contains(value); }

            public void clear() { Hashtable.this.clear(); }
        }, this);
    }

    public Set entrySet() {
        return new Synchronized.SetView(new AbstractSet() {
            public Iterator iterator() { return new Walk(AbstractMap.ENTRIES); }

            public int size() { return count; }

            public boolean contains(Object entry) {
                return entry instanceof Map.Entry && AbstractMap.holds(Hashtable.this, (Map.Entry) entry);
            }

            public boolean remove(Object entry) {
                if (!contains(entry)) return false;
                Hashtable.this.remove(((Map.Entry) entry).getKey());
                return true;
            }

            public void clear() { Hashtable.this.clear(); }
        }, this);
    }

    public synchronized boolean equals(Object other) { return other == this || AbstractMap.sameEntries(this, other); }

    /**
     * A table that holds itself counts as 0 inside its own hash code, as it did for the programs of 1.1 that build
     * such tables, where the sum of its entries would recurse without end.
     */
    public synchronized int hashCode() {
        if (hashing) return 0;
        hashing = true;
        try {
            int hash = 0;
            for (Entry entry = successor(null); entry != null; entry = successor(entry)) hash += entry.hashCode();
            return hash;
        } finally {
            hashing = false;
        }
    }

    public synchronized String toString() { return AbstractMap.describe(this); }

    public synchronized Object clone() {
        try {
            Hashtable copy = (Hashtable) super.clone();
            copy.table = new Entry[table.length];
            for (int i = 0; i < table.length; i++) copy.table[i] = table[i] == null ? null : table[i].copyChain();
            copy.modCount = 0;
            copy.hashing = false;
            return copy;
        } catch (CloneNotSupportedException impossible) {
            throw new InternalError();
        }
    }

    private static final long serialVersionUID = 1421746759512286392L;

    /** The stored form: the threshold and load factor, then the length of the table, the count, and each key and value. */
    private synchronized void writeObject(java.io.ObjectOutputStream out) throws java.io.IOException {
        out.defaultWriteObject();
        out.writeInt(table.length);
        out.writeInt(count);
        for (Iterator entries = entrySet().iterator(); entries.hasNext();) {
            Map.Entry entry = (Map.Entry) entries.next();
            out.writeObject(entry.getKey());
            out.writeObject(entry.getValue());
        }
    }

    private void readObject(java.io.ObjectInputStream in) throws java.io.IOException, ClassNotFoundException {
        in.defaultReadObject();
        if (!(loadFactor > 0)) throw new java.io.InvalidObjectException("Illegal Load: " + loadFactor);
        in.readInt();
        int entries = in.readInt();
        if (entries < 0) throw new java.io.InvalidObjectException("negative count: " + entries);
        table = new Entry[DEFAULT_CAPACITY];
        threshold = (int) (DEFAULT_CAPACITY * loadFactor);
        count = 0;
        for (int i = 0; i < entries; i++) {
            Object key = in.readObject();
            Object value = in.readObject();
            if (key == null || value == null) throw new java.io.StreamCorruptedException("null key or value in a Hashtable");
            put(key, value);
        }
    }
}
