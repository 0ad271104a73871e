package java.util;

/** The view of a {@link TreeMap} between two keys. */
final class TreeRange extends AbstractMap implements SortedMap {
    /** Stands for a missing bound, since null may be a key. */
    private static final Object OPEN = new Object();

    private final TreeMap map;
    private final Object from;
    private final Object to;

    TreeRange(TreeMap map) { this(map, OPEN, OPEN); }

    private TreeRange(TreeMap map, Object from, Object to) {
        if (from != OPEN && to != OPEN && map.compare(from, to) > 0) {
            throw new IllegalArgumentException("fromKey > toKey");
        }
        this.map = map;
        this.from = from;
        this.to = to;
    }

    private boolean includes(Object key) {
        return (from == OPEN || map.compare(key, from) >= 0) && (to == OPEN || map.compare(key, to) < 0);
    }

    private TreeMap.Node first() { return from == OPEN ? map.firstNode() : map.ceiling(from); }

    /** The first node beyond the range, or null. */
    private TreeMap.Node end() { return to == OPEN ? null : map.ceiling(to); }

    public Comparator comparator() { return map.comparator(); }

    public boolean isEmpty() { return first() == end(); }

    public int size() {
        int count = 0;
        for (TreeMap.Node node = first(), end = end(); node != end; node = TreeMap.successor(node)) count++;
        return count;
    }

    public boolean containsKey(Object key) { return includes(key) && map.containsKey(key); }

    public Object get(Object key) { return includes(key) ? map.get(key) : null; }

    public Object put(Object key, Object value) {
        if (!includes(key)) throw new IllegalArgumentException("key out of range");
        return map.put(key, value);
    }

    public Object remove(Object key) { return includes(key) ? map.remove(key) : null; }

    public void clear() {
        for (Iterator keys = walk(KEYS); keys.hasNext(); keys.remove()) keys.next();
    }

    public Object firstKey() { return TreeMap.keyOf(isEmpty() ? null : first()); }

    public Object lastKey() { return TreeMap.keyOf(isEmpty() ? null : map.predecessor(end())); }

    public Set entrySet() { return new EntryView(this); }

    Iterator walk(int part) { return new TreeMap.Walk(map, part, first(), end()); }

    public SortedMap subMap(Object low, Object high) { return new TreeRange(map, asBound(low), asBound(high)); }

    public SortedMap headMap(Object high) { return new TreeRange(map, from, asBound(high)); }

    public SortedMap tailMap(Object low) { return new TreeRange(map, asBound(low), to); }

    private Object asBound(Object key) {
        map.compare(key, key); // A key of the wrong type is refused now, and not at the view's first use.
        if (includes(key) || to != OPEN && map.compare(key, to) == 0) return key;
        throw new IllegalArgumentException("key out of range");
    }
}
