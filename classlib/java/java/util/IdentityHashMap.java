package java.util;

import java.io.Serializable;

/** A hash map that compares keys and values by identity. */
public class IdentityHashMap extends ProxyKeyMap implements Map, Serializable, Cloneable {
    public IdentityHashMap() { super(new HashMap()); }

    public IdentityHashMap(int expectedSize) { super(new HashMap(expectedSize)); }

    public IdentityHashMap(Map initial) {
        this();
        putAll(initial);
    }

    StandIn standIn(Object key, boolean kept) { return new Identity(key); }

    public boolean containsValue(Object value) {
        for (Iterator values = walk(VALUES); values.hasNext();) {
            if (values.next() == value) return true;
        }
        return false;
    }

    public boolean equals(Object other) {
        if (!(other instanceof Map) || ((Map) other).size() != size()) return false;
        for (Iterator entries = ((Map) other).entrySet().iterator(); entries.hasNext();) {
            Entry entry = (Entry) entries.next();
            if (get(entry.getKey()) != entry.getValue() || !containsKey(entry.getKey())) return false;
        }
        return true;
    }

    public int hashCode() {
        int hash = 0;
        for (Iterator entries = walk(ENTRIES); entries.hasNext();) {
            Entry entry = (Entry) entries.next();
            hash += System.identityHashCode(entry.getKey()) ^ System.identityHashCode(entry.getValue());
        }
        return hash;
    }

    public Object clone() {
        try {
            IdentityHashMap copy = (IdentityHashMap) super.clone();
            copy.map = (HashMap) map.clone();
            return copy;
        } catch (CloneNotSupportedException impossible) {
            throw new InternalError();
        }
    }

    private static final class Identity implements StandIn {
        private final Object key;

        Identity(Object key) { this.key = key; }

        public Object get() { return key; }

        public int hashCode() { return System.identityHashCode(key); }

        public boolean equals(Object other) { return ((Identity) other).key == key; }
    }

    private static final long serialVersionUID = 8188218128353913216L;

    /** The stored form of the period: the size, and after it the size again, then each key and value. */
    private static final java.io.ObjectStreamField[] serialPersistentFields = {
        new java.io.ObjectStreamField("size", Integer.TYPE)};

    private void writeObject(java.io.ObjectOutputStream out) throws java.io.IOException {
        java.io.ObjectOutputStream.PutField fields = out.putFields();
        fields.put("size", size());
        out.writeFields();
        out.writeInt(size());
        for (Iterator entries = entrySet().iterator(); entries.hasNext();) {
            Entry entry = (Entry) entries.next();
            out.writeObject(entry.getKey());
            out.writeObject(entry.getValue());
        }
    }

    private void readObject(java.io.ObjectInputStream in) throws java.io.IOException, ClassNotFoundException {
        in.readFields();
        int count = in.readInt();
        if (count < 0) throw new java.io.InvalidObjectException("Illegal mappings count: " + count);
        map = new HashMap();
        for (int i = 0; i < count; i++) {
            Object key = in.readObject();
            put(key, in.readObject());
        }
    }
}
