package java.util;

/** A function from keys to values. */
public interface Map {
    /** One key with its value. */
    interface Entry {
        Object getKey();

        Object getValue();

        Object setValue(Object value);

        boolean equals(Object other);

        int hashCode();
    }

    int size();

    boolean isEmpty();

    boolean containsKey(Object key);

    boolean containsValue(Object value);

    Object get(Object key);

    Object put(Object key, Object value);

    Object remove(Object key);

    void putAll(Map other);

    void clear();

    Set keySet();

    Collection values();

    Set entrySet();

    boolean equals(Object other);

    int hashCode();
}
