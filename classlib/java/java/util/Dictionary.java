package java.util;

/** A table of keys and values, neither of which may be null. */
public abstract class Dictionary {
    public abstract int size();

    public abstract boolean isEmpty();

    public abstract Enumeration keys();

    public abstract Enumeration elements();

    public abstract Object get(Object key);

    public abstract Object put(Object key, Object value);

    public abstract Object remove(Object key);
}
