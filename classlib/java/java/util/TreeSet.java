package java.util;

import java.io.Serializable;

/** A sorted set made of the keys of a tree map, or of a range of one. */
public class TreeSet extends AbstractSet implements SortedSet, Cloneable, Serializable {
    private static final Object PRESENT = Boolean.TRUE;

    private transient SortedMap map;

    public TreeSet() { map = new TreeMap(); }

    public TreeSet(Comparator comparator) { map = new TreeMap(comparator); }

    public TreeSet(Collection initial) {
        this();
        addAll(initial);
    }

    public TreeSet(SortedSet initial) {
        this(initial.comparator());
        addAll(initial);
    }

    private static TreeSet viewOf(SortedMap range) {
        TreeSet view = new TreeSet();
        view.map = range;
        return view;
    }

    public Iterator iterator() { return map.keySet().iterator(); }

    public int size() { return map.size(); }

    public boolean isEmpty() { return map.isEmpty(); }

    public boolean contains(Object element) { return map.containsKey(element); }

    public boolean add(Object element) { return map.put(element, PRESENT) == null; }

    public boolean remove(Object element) { return map.remove(element) != null; }

    public void clear() { map.clear(); }

    public Comparator comparator() { return map.comparator(); }

    public Object first() { return map.firstKey(); }

    public Object last() { return map.lastKey(); }

    public SortedSet subSet(Object from, Object to) { return viewOf(map.subMap(from, to)); }

    public SortedSet headSet(Object to) { return viewOf(map.headMap(to)); }

    public SortedSet tailSet(Object from) { return viewOf(map.tailMap(from)); }

    public Object clone() {
        try {
            TreeSet copy = (TreeSet) super.clone();
            copy.map = new TreeMap(map);
            return copy;
        } catch (CloneNotSupportedException impossible) {
            throw new InternalError();
        }
    }

    private static final long serialVersionUID = -2479143000061671589L;

    /** The stored form: the comparator, the size, then the elements in order. */
    private void writeObject(java.io.ObjectOutputStream out) throws java.io.IOException {
        out.defaultWriteObject();
        out.writeObject(map.comparator());
        out.writeInt(map.size());
        for (Iterator elements = map.keySet().iterator(); elements.hasNext();) out.writeObject(elements.next());
    }

    private void readObject(java.io.ObjectInputStream in) throws java.io.IOException, ClassNotFoundException {
        in.defaultReadObject();
        Object comparator = in.readObject();
        if (comparator != null && !(comparator instanceof Comparator)) {
            throw new java.io.InvalidObjectException("not a comparator: " + comparator.getClass().getName());
        }
        map = new TreeMap((Comparator) comparator);
        int count = in.readInt();
        if (count < 0) throw new java.io.InvalidObjectException("negative size: " + count);
        for (int i = 0; i < count; i++) map.put(in.readObject(), Boolean.TRUE);
    }
}
