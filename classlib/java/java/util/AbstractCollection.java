package java.util;

/** A collection made from {@code iterator} and {@code size}, and from {@code add} if it can grow. */
public abstract class AbstractCollection implements Collection {
    protected AbstractCollection() {}

    public abstract Iterator iterator();

    public abstract int size();

    public boolean isEmpty() { return size() == 0; }

    public boolean contains(Object element) { return advanceTo(element, iterator()); }

    private static boolean advanceTo(Object element, Iterator walk) {
        while (walk.hasNext()) {
            Object candidate = walk.next();
            if (element == null ? candidate == null : element.equals(candidate)) return true;
        }
        return false;
    }

    // The size is only a guess: a weak map may lose entries meanwhile.
    public Object[] toArray() {
        Object[] array = new Object[size()];
        int count = 0;
        for (Iterator walk = iterator(); walk.hasNext(); count++) {
            if (count == array.length) array = Elements.resize(array, count, count * 2 + 1);
            array[count] = walk.next();
        }
        return count == array.length ? array : Elements.resize(array, count, count);
    }

    public Object[] toArray(Object[] target) {
        Object[] elements = toArray();
        return Elements.copyOut(elements, elements.length, target);
    }

    public boolean add(Object element) { throw new UnsupportedOperationException(); }

    public boolean remove(Object element) {
        Iterator walk = iterator();
        if (!advanceTo(element, walk)) return false;
        walk.remove();
        return true;
    }

    public boolean containsAll(Collection elements) {
        for (Iterator walk = elements.iterator(); walk.hasNext();) {
            if (!contains(walk.next())) return false;
        }
        return true;
    }

    public boolean addAll(Collection elements) {
        boolean changed = false;
        for (Iterator walk = elements.iterator(); walk.hasNext();) changed |= add(walk.next());
        return changed;
    }

    public boolean removeAll(Collection elements) { return removeWhere(elements, true); }

    public boolean retainAll(Collection elements) { return removeWhere(elements, false); }

    private boolean removeWhere(Collection elements, boolean contained) {
        if (elements == null) throw new NullPointerException();
        boolean changed = false;
        for (Iterator walk = iterator(); walk.hasNext();) {
            if (elements.contains(walk.next()) != contained) continue;
            walk.remove();
            changed = true;
        }
        return changed;
    }

    public void clear() {
        for (Iterator walk = iterator(); walk.hasNext(); walk.remove()) walk.next();
    }

    public String toString() {
        StringBuffer text = new StringBuffer("[");
        for (Iterator walk = iterator(); walk.hasNext();) {
            Object element = walk.next();
            text.append(element == this ? "(this Collection)" : element);
            if (walk.hasNext()) text.append(", ");
        }
        return text.append(']').toString();
    }
}
