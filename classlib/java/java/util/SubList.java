package java.util;

/** A view of part of a list. It is stale once the list changes its size in any other way than through the view. */
class SubList extends AbstractList {
    private final AbstractList whole;
    private final int offset;
    private int size;

    static final class WithRandomAccess extends SubList implements RandomAccess {
        WithRandomAccess(AbstractList whole, int from, int to) { super(whole, from, to); }
    }

    SubList(AbstractList whole, int from, int to) {
        if (from < 0) throw new IndexOutOfBoundsException("fromIndex = " + from);
        if (to > whole.size()) throw new IndexOutOfBoundsException("toIndex = " + to);
        if (from > to) throw new IllegalArgumentException("fromIndex(" + from + ") > toIndex(" + to + ")");
        this.whole = whole;
        offset = from;
        size = to - from;
        modCount = whole.modCount;
    }

    public int size() {
        if (whole.modCount != modCount) throw new ConcurrentModificationException();
        return size;
    }

    /** The index in the whole list, for one that must lie below {@code limit}. */
    private int translate(int index, int limit) {
        if (index < 0 || index >= limit) throw Elements.badIndex(index, size);
        return offset + index;
    }

    private void grewBy(int change) {
        size += change;
        modCount = whole.modCount;
    }

    public Object get(int index) { return whole.get(translate(index, size())); }

    public Object set(int index, Object element) { return whole.set(translate(index, size()), element); }

    public void add(int index, Object element) {
        whole.add(translate(index, size() + 1), element);
        grewBy(1);
    }

    public Object remove(int index) {
        Object removed = whole.remove(translate(index, size()));
        grewBy(-1);
        return removed;
    }

    public boolean addAll(Collection elements) { return addAll(size, elements); }

    public boolean addAll(int index, Collection elements) {
        int count = elements.size();
        whole.addAll(translate(index, size() + 1), elements);
        grewBy(count);
        return count > 0;
    }

    protected void removeRange(int from, int to) {
        whole.removeRange(translate(from, size() + 1), offset + to);
        grewBy(from - to);
    }
}
