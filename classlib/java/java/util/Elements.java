package java.util;

import java.lang.reflect.Array;

/** Small operations that the collections share, on elements that may be null and on arrays of them. */
final class Elements {
    private Elements() {}

    static boolean equal(Object a, Object b) { return a == b || a != null && a.equals(b); }

    static int hash(Object element) { return element == null ? 0 : element.hashCode(); }

    /** The first position from {@code from} and before {@code to} that holds the element, or -1. */
    static int indexOf(Object element, Object[] array, int from, int to) {
        for (int i = from; i < to; i++) {
            if (element == null ? array[i] == null : element.equals(array[i])) return i;
        }
        return -1;
    }

    /** The last position up to and including {@code from} that holds the element, or -1. */
    static int lastIndexOf(Object element, Object[] array, int from) {
        for (int i = from; i >= 0; i--) {
            if (element == null ? array[i] == null : element.equals(array[i])) return i;
        }
        return -1;
    }

    /** A new array of the given capacity, with the first {@code count} elements. */
    static Object[] resize(Object[] array, int count, int capacity) {
        if (capacity < 0) throw new OutOfMemoryError("list too long");
        Object[] copy = new Object[capacity];
        System.arraycopy(array, 0, copy, 0, count);
        return copy;
    }

    /** Delivers the first {@code count} elements as {@link Collection#toArray(Object[])} does. */
    static Object[] copyOut(Object[] elements, int count, Object[] target) {
        if (target.length < count) target = (Object[]) Array.newInstance(target.getClass().getComponentType(), count);
        System.arraycopy(elements, 0, target, 0, count);
        if (target.length > count) target[count] = null;
        return target;
    }

    /** Removes the elements from {@code from} and before {@code to} among the first {@code count}. */
    static void closeGap(Object[] array, int from, int to, int count) {
        if (to < count) System.arraycopy(array, to, array, from, count - to);
        for (int i = count - (to - from); i < count; i++) array[i] = null;
    }

    static IndexOutOfBoundsException badIndex(int index, int size) {
        return new IndexOutOfBoundsException("Index: " + index + ", Size: " + size);
    }
}
