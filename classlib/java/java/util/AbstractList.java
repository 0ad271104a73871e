package java.util;

/** A list made from {@code get} and {@code size}, and from the positional changes that it supports. */
public abstract class AbstractList extends AbstractCollection implements List {
    /** Counts the changes of size, by which iterators and views notice that they are stale. */
    protected transient int modCount;

    protected AbstractList() {}

    public abstract Object get(int index);

    public Object set(int index, Object element) { throw new UnsupportedOperationException(); }

    public void add(int index, Object element) { throw new UnsupportedOperationException(); }

    public Object remove(int index) { throw new UnsupportedOperationException(); }

    public boolean add(Object element) {
        add(size(), element);
        return true;
    }

    public boolean addAll(int index, Collection elements) {
        ListIterator position = listIterator(index);
        Object[] added = elements.toArray();
        for (int i = 0; i < added.length; i++) position.add(added[i]);
        return added.length > 0;
    }

    public int indexOf(Object element) {
        for (ListIterator walk = listIterator(); walk.hasNext();) {
            if (Elements.equal(element, walk.next())) return walk.previousIndex();
        }
        return -1;
    }

    public int lastIndexOf(Object element) {
        for (ListIterator walk = listIterator(size()); walk.hasPrevious();) {
            if (Elements.equal(element, walk.previous())) return walk.nextIndex();
        }
        return -1;
    }

    public void clear() { removeRange(0, size()); }

    protected void removeRange(int from, int to) {
        ListIterator walk = listIterator(from);
        for (int i = from; i < to; i++) {
            walk.next();
            walk.remove();
        }
    }

    public Iterator iterator() { return new Cursor(this, 0); }

    public ListIterator listIterator() { return listIterator(0); }

    public ListIterator listIterator(int index) {
        if (index < 0 || index > size()) throw Elements.badIndex(index, size());
        return new Cursor(this, index);
    }

    public List subList(int from, int to) {
        if (this instanceof RandomAccess) return new SubList.WithRandomAccess(this, from, to);
        return new SubList(this, from, to);
    }

    public boolean equals(Object other) {
        if (other == this) return true;
        if (!(other instanceof List)) return false;
        Iterator mine = iterator();
        Iterator theirs = ((List) other).iterator();
        while (mine.hasNext() && theirs.hasNext()) {
            if (!Elements.equal(mine.next(), theirs.next())) return false;
        }
        return !mine.hasNext() && !theirs.hasNext();
    }

    public int hashCode() {
        int hash = 1;
        for (Iterator walk = iterator(); walk.hasNext();) hash = 31 * hash + Elements.hash(walk.next());
        return hash;
    }

    /** Walks a list by index. */
    static class Cursor implements ListIterator {
        private final AbstractList list;
        int next;
        /** The index of the element that {@code set} and {@code remove} would affect, or -1. */
        int current = -1;
        int expectedModCount;

        Cursor(AbstractList list, int index) {
            this.list = list;
            next = index;
            expectedModCount = list.modCount;
        }

        private void checkFresh() {
            if (list.modCount != expectedModCount) throw new ConcurrentModificationException();
        }

        private Object visit(int index) {
            checkFresh();
            try {
                Object element = list.get(index);
                current = index;
                return element;
            } catch (IndexOutOfBoundsException pastTheEnd) {
                checkFresh();
                throw new NoSuchElementException();
            }
        }

        public boolean hasNext() { return next != list.size(); }

        public Object next() {
            Object element = visit(next);
            next++;
            return element;
        }

        public boolean hasPrevious() { return next != 0; }

        public Object previous() {
            Object element = visit(next - 1);
            next--;
            return element;
        }

        public int nextIndex() { return next; }

        public int previousIndex() { return next - 1; }

        public void remove() {
            if (current < 0) throw new IllegalStateException();
            checkFresh();
            list.remove(current);
            next = current;
            current = -1;
            expectedModCount = list.modCount;
        }

        public void set(Object element) {
            if (current < 0) throw new IllegalStateException();
            checkFresh();
            list.set(current, element);
            expectedModCount = list.modCount;
        }

        public void add(Object element) {
            checkFresh();
            list.add(next, element);
            next++;
            current = -1;
            expectedModCount = list.modCount;
        }
    }
}
