package java.util;

/** A hash set that also keeps its elements in the order in which they were added. */
public class LinkedHashSet extends HashSet {
    private static final long serialVersionUID = -2851667679971038690L;

    public LinkedHashSet() { super(new LinkedHashMap()); }

    public LinkedHashSet(int capacity) { super(new LinkedHashMap(capacity)); }

    public LinkedHashSet(int capacity, float loadFactor) { super(new LinkedHashMap(capacity, loadFactor)); }

    public LinkedHashSet(Collection initial) {
        this();
        addAll(initial);
    }
}
