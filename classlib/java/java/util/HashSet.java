package java.util;

import java.io.Serializable;

/** A set made of the keys of a hash map. */
public class HashSet extends AbstractSet implements Set, Cloneable, Serializable {
    private static final Object PRESENT = Boolean.TRUE;

    private transient HashMap map;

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

    private static final long serialVersionUID = -5024744406713321676L;

    /** The stored form: the capacity and load factor of the map, the size, then the elements. */
    private void writeObject(java.io.ObjectOutputStream out) throws java.io.IOException {
        out.defaultWriteObject();
        out.writeInt(map.capacity());
        out.writeFloat(map.loadFactor());
        out.writeInt(map.size());
        for (Iterator elements = map.keySet().iterator(); elements.hasNext();) out.writeObject(elements.next());
    }

    private void readObject(java.io.ObjectInputStream in) throws java.io.IOException, ClassNotFoundException {
        in.defaultReadObject();
        int capacity = in.readInt();
        float loadFactor = in.readFloat();
        int count = in.readInt();
        if (capacity < 0 || !(loadFactor > 0) || count < 0) {
            throw new java.io.InvalidObjectException("Illegal capacity, load factor or size");
        }
        capacity = Math.min(capacity, 1 << 16);
        map = this instanceof LinkedHashSet ? new LinkedHashMap(capacity, loadFactor) : new HashMap(capacity, loadFactor);
        for (int i = 0; i < count; i++) map.put(in.readObject(), Boolean.TRUE);
    }
}
