package java.util;

import java.io.Serializable;

/** A list in an array that grows, safe for use by several threads. */
public class Vector extends AbstractList implements List, RandomAccess, Cloneable, Serializable {
    private static final long serialVersionUID = -2767605614048989439L;

    protected Object[] elementData;
    protected int elementCount;
    /** By how much the array grows; it doubles unless this is positive. */
    protected int capacityIncrement;

    public Vector() { this(10, 0); }

    public Vector(int capacity) { this(capacity, 0); }

    public Vector(int capacity, int capacityIncrement) {
        if (capacity < 0) throw new IllegalArgumentException("Illegal Capacity: " + capacity);
        elementData = new Object[capacity];
        this.capacityIncrement = capacityIncrement;
    }

    public Vector(Collection initial) {
        Object[] array = initial.toArray();
        elementCount = array.length;
        elementData = Elements.resize(array, elementCount, elementCount);
    }

    private ArrayIndexOutOfBoundsException badIndex(int index) {
        return new ArrayIndexOutOfBoundsException(index < 0 ? String.valueOf(index) : index + " >= " + elementCount);
    }

    // Size and capacity

    public int size() { return elementCount; }

    public boolean isEmpty() { return elementCount == 0; }

    public int capacity() { return elementData.length; }

    public synchronized void trimToSize() { elementData = Elements.resize(elementData, elementCount, elementCount); }

    public synchronized void ensureCapacity(int capacity) { reserve(capacity); }

    private void reserve(int capacity) {
        if (capacity <= elementData.length) return;
        int larger = elementData.length + (capacityIncrement > 0 ? capacityIncrement : elementData.length);
        elementData = Elements.resize(elementData, elementCount, Math.max(larger, capacity));
    }

    public synchronized void setSize(int size) {
        if (size < 0) throw badIndex(size);
        reserve(size);
        for (int i = size; i < elementCount; i++) elementData[i] = null;
        elementCount = size;
        modCount++;
    }

    // Reading

    public synchronized Object elementAt(int index) {
        if (index < elementCount) return elementData[index];
        throw badIndex(index);
    }

    public synchronized Object get(int index) {
        if (index < elementCount) return elementData[index];
        throw badIndex(index);
    }

    public synchronized Object firstElement() {
        if (elementCount == 0) throw new NoSuchElementException();
        return elementData[0];
    }

    public synchronized Object lastElement() {
        if (elementCount == 0) throw new NoSuchElementException();
        return elementData[elementCount - 1];
    }

    public boolean contains(Object element) { return indexOf(element, 0) >= 0; }

    public int indexOf(Object element) { return indexOf(element, 0); }

    public synchronized int indexOf(Object element, int from) {
        return Elements.indexOf(element, elementData, from, elementCount);
    }

    public synchronized int lastIndexOf(Object element) { return lastIndexOf(element, elementCount - 1); }

    public synchronized int lastIndexOf(Object element, int from) {
        if (from >= elementCount) throw badIndex(from);
        return Elements.lastIndexOf(element, elementData, from);
    }

    public synchronized void copyInto(Object[] target) { System.arraycopy(elementData, 0, target, 0, elementCount); }

    public synchronized Object[] toArray() { return Elements.resize(elementData, elementCount, elementCount); }

    public synchronized Object[] toArray(Object[] target) {
        return Elements.copyOut(elementData, elementCount, target);
    }

    public Enumeration elements() {
        return new Enumeration() {
            private int next;

            public boolean hasMoreElements() { return next < elementCount; }

            public Object nextElement() {
                synchronized (Vector.this) {
                    if (next < elementCount) return elementData[next++];
                }
                throw new NoSuchElementException("Vector Enumeration");
            }
        };
    }

    // Changing

    public synchronized Object set(int index, Object element) {
        if (index >= elementCount) throw badIndex(index);
        Object old = elementData[index];
        elementData[index] = element;
        return old;
    }

    public synchronized void setElementAt(Object element, int index) {
        if (index >= elementCount) throw badIndex(index);
        elementData[index] = element;
    }

    public synchronized boolean add(Object element) {
        append(element);
        return true;
    }

    public synchronized void addElement(Object element) { append(element); }

    private void append(Object element) {
        if (elementCount == elementData.length) reserve(elementCount + 1);
        elementData[elementCount++] = element;
        modCount++;
    }

    public void add(int index, Object element) { insertElementAt(element, index); }

    public synchronized void insertElementAt(Object element, int index) {
        openGap(index, 1);
        elementData[index] = element;
    }

    public synchronized boolean addAll(Collection added) { return insertAll(elementCount, added.toArray()); }

    public synchronized boolean addAll(int index, Collection added) { return insertAll(index, added.toArray()); }

    private boolean insertAll(int index, Object[] added) {
        openGap(index, added.length);
        System.arraycopy(added, 0, elementData, index, added.length);
        return added.length > 0;
    }

    private void openGap(int index, int length) {
        if (index < 0 || index > elementCount) throw badIndex(index);
        reserve(elementCount + length);
        System.arraycopy(elementData, index, elementData, index + length, elementCount - index);
        elementCount += length;
        modCount++;
    }

    public synchronized Object remove(int index) { return take(index); }

    public synchronized void removeElementAt(int index) { take(index); }

    final Object take(int index) {
        int last = elementCount - 1;
        if (index > last) throw badIndex(index);
        Object old = elementData[index];
        if (index < last) System.arraycopy(elementData, index + 1, elementData, index, last - index);
        elementData[last] = null;
        elementCount = last;
        modCount++;
        return old;
    }

    public boolean remove(Object element) { return removeElement(element); }

    public synchronized boolean removeElement(Object element) {
        int index = indexOf(element);
        if (index >= 0) removeElementAt(index);
        return index >= 0;
    }

    protected synchronized void removeRange(int from, int to) {
        if (from < 0 || from > to || to > elementCount) throw badIndex(from < 0 ? from : to);
        Elements.closeGap(elementData, from, to, elementCount);
        elementCount -= to - from;
        modCount++;
    }

    public synchronized void removeAllElements() { removeRange(0, elementCount); }

    public void clear() { removeAllElements(); }

    // The inherited operations, under the lock

    public synchronized boolean containsAll(Collection elements) { return super.containsAll(elements); }

    public synchronized boolean removeAll(Collection elements) { return super.removeAll(elements); }

    public synchronized boolean retainAll(Collection elements) { return super.retainAll(elements); }

    public synchronized boolean equals(Object other) { return super.equals(other); }

    public synchronized int hashCode() { return super.hashCode(); }

    public synchronized String toString() { return super.toString(); }

    public synchronized List subList(int from, int to) { return Synchronized.list(super.subList(from, to), this); }

    public synchronized Object clone() {
        try {
            Vector copy = (Vector) super.clone();
            copy.elementData = Elements.resize(elementData, elementCount, elementCount);
            return copy;
        } catch (CloneNotSupportedException impossible) {
            throw new InternalError();
        }
    }
}
