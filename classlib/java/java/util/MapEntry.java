package java.util;

/** A key and its value: the root of the entries of this package's maps. */
class MapEntry implements Map.Entry {
    Object key;
    Object value;

    public Object getKey() { return key; }

    public Object getValue() { return value; }

    public Object setValue(Object newValue) {
        Object old = value;
        value = newValue;
        return old;
    }

    static MapEntry of(Object key, Object value) {
        MapEntry entry = new MapEntry();
        entry.key = key;
        entry.value = value;
        return entry;
    }

    public boolean equals(Object other) {
        return other instanceof Map.Entry && Elements.equal(getKey(), ((Map.Entry) other).getKey())
            && Elements.equal(getValue(), ((Map.Entry) other).getValue());
    }

    public int hashCode() { return Elements.hash(getKey()) ^ Elements.hash(getValue()); }

    public String toString() { return getKey() + "=" + getValue(); }
}
