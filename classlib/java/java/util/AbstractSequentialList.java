package java.util;

/** A list made from {@code listIterator} and {@code size}. */
public abstract class AbstractSequentialList extends AbstractList {
    protected AbstractSequentialList() {}

    public abstract ListIterator listIterator(int index);

    public Iterator iterator() { return listIterator(); }

    private ListIterator before(int index) {
        ListIterator position = listIterator(index);
        if (!position.hasNext()) throw Elements.badIndex(index, size());
        return position;
    }

    public Object get(int index) { return before(index).next(); }

    public Object set(int index, Object element) {
        ListIterator position = before(index);
        Object old = position.next();
        position.set(element);
        return old;
    }

    public void add(int index, Object element) { listIterator(index).add(element); }

    public Object remove(int index) {
        ListIterator position = before(index);
        Object old = position.next();
        position.remove();
        return old;
    }
}
