package java.util;

import java.io.Serializable;

/** A set made of the keys of a hash map. */
public class HashSet extends AbstractSet implements Set, Cloneable, Serializable {
    private static final Object PRESENT = Boolean.TRUE;

    private HashMap map;

    public HashSet() { map = new HashMap(); }

    public HashSet(int capacity) { map = new HashMap(capacity); }

    public HashSet(int capacity, float loadFactor) { map = new HashMap(capacity, loadFactor); }

    public HashSet(Collection initial) {
        map = new HashMap(HashMap.capacityFor(initial.size()));
        addAll(initial);
    }

    HashSet(HashMap map) { this.map = map; }

    public Iterator iterator() { return map.walk(AbstractMap.KEYS); }

    public int size() { return map.size; }

    public boolean isEmpty() { return map.size == 0; }

    public boolean contains(Object element) { return map.find(element) != null; }

    public boolean add(Object element) { return map.put(element, PRESENT) == null; }

    public boolean remove(Object element) { return map.remove(element) != null; }

    public void clear() { map.clear(); }

    public Object clone() {
        try {
            HashSet copy = (HashSet) super.clone();
            copy.map = (HashMap) map.clone();
            return copy;
        } catch (CloneNotSupportedException impossible) {
            throw new InternalError();
        }
    }
}
