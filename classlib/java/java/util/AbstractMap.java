package java.util;

/** A map made from {@code entrySet}, and from {@code put} if it can grow. */
public abstract class AbstractMap implements Map {
    // What a walk over the entries yields.
    static final int KEYS = 0;
    static final int VALUES = 1;
    static final int ENTRIES = 2;

    private transient Set keyView;
    private transient Collection valueView;

    protected AbstractMap() {}

    public abstract Set entrySet();

    /** The maps of this package have quicker ways. */
    Iterator walk(final int part) {
        final Iterator entries = entrySet().iterator();
        return new Iterator() {
            public boolean hasNext() { return entries.hasNext(); }

            public Object next() {
                Entry entry = (Entry) entries.next();
                return part == KEYS ? entry.getKey() : entry.getValue();
            }

            public void remove() { entries.remove(); }
        };
    }

    private static Entry advanceTo(Object key, Iterator entries) {
        while (entries.hasNext()) {
            Entry entry = (Entry) entries.next();
            if (Elements.equal(key, entry.getKey())) return entry;
        }
        return null;
    }

    public int size() { return entrySet().size(); }

    public boolean isEmpty() { return size() == 0; }

    public boolean containsKey(Object key) { return advanceTo(key, entrySet().iterator()) != null; }

    public boolean containsValue(Object value) {
        for (Iterator values = walk(VALUES); values.hasNext();) {
            if (Elements.equal(value, values.next())) return true;
        }
        return false;
    }

    public Object get(Object key) {
        Entry entry = advanceTo(key, entrySet().iterator());
        return entry == null ? null : entry.getValue();
    }

    public Object put(Object key, Object value) { throw new UnsupportedOperationException(); }

    public Object remove(Object key) {
        Iterator entries = entrySet().iterator();
        Entry entry = advanceTo(key, entries);
        if (entry == null) return null;
        Object old = entry.getValue();
        entries.remove();
        return old;
    }

    public void putAll(Map other) { copy(other, this); }

    static void copy(Map source, Map target) {
        for (Iterator entries = source.entrySet().iterator(); entries.hasNext();) {
            Entry entry = (Entry) entries.next();
            target.put(entry.getKey(), entry.getValue());
        }
    }

    public void clear() { entrySet().clear(); }

    public Set keySet() {
        if (keyView == null) keyView = new KeyView(this);
        return keyView;
    }

    public Collection values() {
        if (valueView == null) valueView = new ValueView(this);
        return valueView;
    }

    public boolean equals(Object other) { return other == this || sameEntries(this, other); }

    /** Whether another object is a map that holds the same entries as this one. */
    static boolean sameEntries(Map map, Object other) {
        if (!(other instanceof Map) || ((Map) other).size() != map.size()) return false;
        try {
            for (Iterator entries = map.entrySet().iterator(); entries.hasNext();) {
                if (!holds((Map) other, (Entry) entries.next())) return false;
            }
            return true;
        } catch (ClassCastException foreignKey) {
            return false;
        } catch (NullPointerException foreignKey) {
            return false;
        }
    }

    static boolean holds(Map map, Entry entry) {
        Object value = map.get(entry.getKey());
        return Elements.equal(entry.getValue(), value) && (value != null || map.containsKey(entry.getKey()));
    }

    public int hashCode() {
        int hash = 0;
        for (Iterator entries = entrySet().iterator(); entries.hasNext();) hash += entries.next().hashCode();
        return hash;
    }

    public String toString() { return describe(this); }

    static String describe(Map map) {
        StringBuffer text = new StringBuffer("{");
        for (Iterator entries = map.entrySet().iterator(); entries.hasNext();) {
            Entry entry = (Entry) entries.next();
            text.append(entry.getKey() == map ? "(this Map)" : entry.getKey()).append('=');
            text.append(entry.getValue() == map ? "(this Map)" : entry.getValue());
            if (entries.hasNext()) text.append(", ");
        }
        return text.append('}').toString();
    }

    protected Object clone() throws CloneNotSupportedException {
        AbstractMap copy = (AbstractMap) super.clone();
        copy.keyView = null;
        copy.valueView = null;
        return copy;
    }

    static final class KeyView extends AbstractSet {
        private final AbstractMap map;

        KeyView(AbstractMap map) { this.map = map; }

        public Iterator iterator() { return map.walk(KEYS); }

        public int size() { return map.size(); }

        public boolean isEmpty() { return map.isEmpty(); }

        public boolean contains(Object key) { return map.containsKey(key); }

        public boolean remove(Object key) {
            if (!map.containsKey(key)) return false;
            map.remove(key);
            return true;
        }

        public void clear() { map.clear(); }
    }

    static final class ValueView extends AbstractCollection {
        private final AbstractMap map;

        ValueView(AbstractMap map) { this.map = map; }

        public Iterator iterator() { return map.walk(VALUES); }

        public int size() { return map.size(); }

        public boolean contains(Object value) { return map.containsValue(value); }

        public void clear() { map.clear(); }
    }

    /** The entry set of a map that has its own {@link #walk}, {@code size} and {@code clear}. */
    static final class EntryView extends AbstractSet {
        private final AbstractMap map;

        EntryView(AbstractMap map) { this.map = map; }

        public Iterator iterator() { return map.walk(ENTRIES); }

        public int size() { return map.size(); }

        public boolean contains(Object entry) { return entry instanceof Entry && holds(map, (Entry) entry); }

        public boolean remove(Object entry) {
            if (!contains(entry)) return false;
            map.remove(((Entry) entry).getKey());
            return true;
        }

        public void clear() { map.clear(); }
    }
}
