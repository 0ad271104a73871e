package java.util;

import java.io.ObjectOutputStream;
import java.io.ObjectInputStream;
import java.io.IOException;
import java.io.Serializable;

/** A list in an array that grows. */
public class ArrayList extends AbstractList implements List, RandomAccess, Cloneable, Serializable {
    transient Object[] elements;
    int size;

    public ArrayList() { elements = new Object[10]; }

    public ArrayList(int capacity) {
        if (capacity < 0) throw new IllegalArgumentException("Illegal Capacity: " + capacity);
        elements = new Object[capacity];
    }

    public ArrayList(Collection initial) {
        // What a collection answers may be an array of a narrower type.
        Object[] array = initial.toArray();
        size = array.length;
        elements = Elements.resize(array, size, size);
    }

    public void trimToSize() { elements = Elements.resize(elements, size, size); }

    public void ensureCapacity(int capacity) {
        if (capacity <= elements.length) return;
        int larger = elements.length + (elements.length >> 1) + 4;
        elements = Elements.resize(elements, size, larger > capacity ? larger : capacity);
    }

    public int size() { return size; }

    public boolean isEmpty() { return size == 0; }

    public boolean contains(Object element) { return Elements.indexOf(element, elements, 0, size) >= 0; }

    public int indexOf(Object element) { return Elements.indexOf(element, elements, 0, size); }

    public int lastIndexOf(Object element) { return Elements.lastIndexOf(element, elements, size - 1); }

    public Object[] toArray() { return Elements.resize(elements, size, size); }

    public Object[] toArray(Object[] target) { return Elements.copyOut(elements, size, target); }

    // The array itself refuses a negative index.
    public Object get(int index) {
        if (index < size) return elements[index];
        throw Elements.badIndex(index, size);
    }

    public Object set(int index, Object element) {
        if (index >= size) throw Elements.badIndex(index, size);
        Object old = elements[index];
        elements[index] = element;
        return old;
    }

    public boolean add(Object element) {
        int index = size;
        if (index == elements.length) ensureCapacity(index + 1);
        elements[index] = element;
        size = index + 1;
        modCount++;
        return true;
    }

    public void add(int index, Object element) {
        openGap(index, 1);
        elements[index] = element;
    }

    public boolean addAll(Collection added) { return insertAll(size, added.toArray()); }

    public boolean addAll(int index, Collection added) { return insertAll(index, added.toArray()); }

    private boolean insertAll(int index, Object[] added) {
        openGap(index, added.length);
        System.arraycopy(added, 0, elements, index, added.length);
        return added.length > 0;
    }

    private void openGap(int index, int length) {
        if (index < 0 || index > size) throw Elements.badIndex(index, size);
        ensureCapacity(size + length);
        if (index < size) System.arraycopy(elements, index, elements, index + length, size - index);
        size += length;
        modCount++;
    }

    public Object remove(int index) {
        int last = size - 1;
        if (index > last) throw Elements.badIndex(index, size);
        Object[] array = elements;
        Object old = array[index];
        if (index < last) System.arraycopy(array, index + 1, array, index, last - index);
        array[last] = null;
        size = last;
        modCount++;
        return old;
    }

    public boolean remove(Object element) {
        int index = Elements.indexOf(element, elements, 0, size);
        if (index >= 0) remove(index);
        return index >= 0;
    }

    protected void removeRange(int from, int to) {
        if (from < 0 || from > to || to > size) throw Elements.badIndex(from < 0 ? from : to, size);
        Elements.closeGap(elements, from, to, size);
        size -= to - from;
        modCount++;
    }

    public Iterator iterator() { return new Walk(this); }

    public Object clone() {
        try {
            ArrayList copy = (ArrayList) super.clone();
            copy.elements = Elements.resize(elements, size, size);
            return copy;
        } catch (CloneNotSupportedException impossible) {
            throw new InternalError();
        }
    }

    /** Reads the array directly, sparing two calls for each element. */
    private static final class Walk extends Cursor {
        private final ArrayList owner;

        Walk(ArrayList owner) {
            super(owner, 0);
            this.owner = owner;
        }

        public boolean hasNext() { return next != owner.size; }

        public Object next() {
            ArrayList list = owner;
            int index = next;
            if (list.modCount != expectedModCount) throw new ConcurrentModificationException();
            if (index >= list.size) throw new NoSuchElementException();
            current = index;
            next = index + 1;
            return list.elements[index];
        }
    }

    private static final long serialVersionUID = 8683452581122892189L;

    /** The stored form: the size, then the length of the array and the elements. */
    private void writeObject(ObjectOutputStream out) throws IOException {
        out.defaultWriteObject();
        out.writeInt(elements.length);
        for (int i = 0; i < size; i++) out.writeObject(elements[i]);
    }

    /** The array grows as the elements arrive, whatever length the stream claims. */
    private void readObject(ObjectInputStream in) throws IOException, ClassNotFoundException {
        in.defaultReadObject();
        in.readInt();
        int count = size;
        if (count < 0) throw new java.io.InvalidObjectException("negative size: " + count);
        elements = new Object[Math.min(Math.max(count, 1), 4096)];
        size = 0;
        for (int i = 0; i < count; i++) add(in.readObject());
    }
}
