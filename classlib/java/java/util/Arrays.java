package java.util;

import java.io.Serializable;

/** Sorting, searching, filling and comparing of arrays. The language makes each element type need its own method. */
public class Arrays {
    /** This many elements are filled one by one; native copies double them from there. */
    private static final int FILL_SEED = 32;

    private Arrays() {}

    public static List asList(Object[] array) { return new ArrayView(array); }

    private static void checkRange(int from, int to, int length) {
        if (from > to) throw new IllegalArgumentException("fromIndex(" + from + ") > toIndex(" + to + ")");
        if (from < 0) throw new ArrayIndexOutOfBoundsException(from);
        if (to > length) throw new ArrayIndexOutOfBoundsException(to);
    }

    // Sorting

    public static void sort(Object[] array) { sort(array, 0, array.length, null); }

    public static void sort(Object[] array, int from, int to) { sort(array, from, to, null); }

    public static void sort(Object[] array, Comparator order) { sort(array, 0, array.length, order); }

    public static void sort(Object[] array, int from, int to, Comparator order) {
        checkRange(from, to, array.length);
        MergeSort.sort(array, from, to, order);
    }

    public static void sort(byte[] array) { sort(array, 0, array.length); }

    public static void sort(byte[] array, int from, int to) { sort(array, 'B', from, to, array.length); }

    public static void sort(char[] array) { sort(array, 0, array.length); }

    public static void sort(char[] array, int from, int to) { sort(array, 'C', from, to, array.length); }

    public static void sort(short[] array) { sort(array, 0, array.length); }

    public static void sort(short[] array, int from, int to) { sort(array, 'S', from, to, array.length); }

    public static void sort(int[] array) { sort(array, 0, array.length); }

    public static void sort(int[] array, int from, int to) { sort(array, 'I', from, to, array.length); }

    public static void sort(long[] array) { sort(array, 0, array.length); }

    public static void sort(long[] array, int from, int to) { sort(array, 'J', from, to, array.length); }

    public static void sort(float[] array) { sort(array, 0, array.length); }

    public static void sort(float[] array, int from, int to) { sort(array, 'F', from, to, array.length); }

    public static void sort(double[] array) { sort(array, 0, array.length); }

    public static void sort(double[] array, int from, int to) { sort(array, 'D', from, to, array.length); }

    private static void sort(Object array, char type, int from, int to, int length) {
        checkRange(from, to, length);
        sortPrimitives(array, type, from, to);
    }

    private static native void sortPrimitives(Object array, char type, int from, int to);

    // Searching. A key that is missing gives -1 minus the index at which it belongs.

    public static int binarySearch(Object[] array, Object key) { return binarySearch(array, key, null); }

    public static int binarySearch(Object[] array, Object key, Comparator order) {
        return Collections.binarySearch(asList(array), key, order);
    }

    public static int binarySearch(byte[] array, byte key) {
        int low = 0;
        for (int high = array.length - 1; low <= high;) {
            int middle = (low + high) >>> 1;
            if (array[middle] == key) return middle;
            if (array[middle] < key) low = middle + 1;
            else high = middle - 1;
        }
        return -low - 1;
    }

    public static int binarySearch(char[] array, char key) {
        int low = 0;
        for (int high = array.length - 1; low <= high;) {
            int middle = (low + high) >>> 1;
            if (array[middle] == key) return middle;
            if (array[middle] < key) low = middle + 1;
            else high = middle - 1;
        }
        return -low - 1;
    }

    public static int binarySearch(short[] array, short key) {
        int low = 0;
        for (int high = array.length - 1; low <= high;) {
            int middle = (low + high) >>> 1;
            if (array[middle] == key) return middle;
            if (array[middle] < key) low = middle + 1;
            else high = middle - 1;
        }
        return -low - 1;
    }

    public static int binarySearch(int[] array, int key) {
        int low = 0;
        for (int high = array.length - 1; low <= high;) {
            int middle = (low + high) >>> 1;
            if (array[middle] == key) return middle;
            if (array[middle] < key) low = middle + 1;
            else high = middle - 1;
        }
        return -low - 1;
    }

    public static int binarySearch(long[] array, long key) {
        int low = 0;
        for (int high = array.length - 1; low <= high;) {
            int middle = (low + high) >>> 1;
            if (array[middle] == key) return middle;
            if (array[middle] < key) low = middle + 1;
            else high = middle - 1;
        }
        return -low - 1;
    }

    public static int binarySearch(float[] array, float key) {
        int low = 0;
        for (int high = array.length - 1; low <= high;) {
            int middle = (low + high) >>> 1;
            int side = Float.compare(array[middle], key);
            if (side == 0) return middle;
            if (side < 0) low = middle + 1;
            else high = middle - 1;
        }
        return -low - 1;
    }

    public static int binarySearch(double[] array, double key) {
        int low = 0;
        for (int high = array.length - 1; low <= high;) {
            int middle = (low + high) >>> 1;
            int side = Double.compare(array[middle], key);
            if (side == 0) return middle;
            if (side < 0) low = middle + 1;
            else high = middle - 1;
        }
        return -low - 1;
    }

    // Filling

    /** Where the elements end that are filled one by one. */
    private static int seedEnd(int from, int to, int length) {
        checkRange(from, to, length);
        return to - from < FILL_SEED ? to : from + FILL_SEED;
    }

    private static void spreadSeed(Object array, int from, int to) {
        for (int filled = FILL_SEED, count; filled < to - from; filled += count) {
            count = Math.min(filled, to - from - filled);
            System.arraycopy(array, from, array, from + filled, count);
        }
    }

    public static void fill(Object[] array, Object value) { fill(array, 0, array.length, value); }

    public static void fill(Object[] array, int from, int to, Object value) {
        for (int i = from, end = seedEnd(from, to, array.length); i < end; i++) array[i] = value;
        spreadSeed(array, from, to);
    }

    public static void fill(boolean[] array, boolean value) { fill(array, 0, array.length, value); }

    public static void fill(boolean[] array, int from, int to, boolean value) {
        for (int i = from, end = seedEnd(from, to, array.length); i < end; i++) array[i] = value;
        spreadSeed(array, from, to);
    }

    public static void fill(byte[] array, byte value) { fill(array, 0, array.length, value); }

    public static void fill(byte[] array, int from, int to, byte value) {
        for (int i = from, end = seedEnd(from, to, array.length); i < end; i++) array[i] = value;
        spreadSeed(array, from, to);
    }

    public static void fill(char[] array, char value) { fill(array, 0, array.length, value); }

    public static void fill(char[] array, int from, int to, char value) {
        for (int i = from, end = seedEnd(from, to, array.length); i < end; i++) array[i] = value;
        spreadSeed(array, from, to);
    }

    public static void fill(short[] array, short value) { fill(array, 0, array.length, value); }

    public static void fill(short[] array, int from, int to, short value) {
        for (int i = from, end = seedEnd(from, to, array.length); i < end; i++) array[i] = value;
        spreadSeed(array, from, to);
    }

    public static void fill(int[] array, int value) { fill(array, 0, array.length, value); }

    public static void fill(int[] array, int from, int to, int value) {
        for (int i = from, end = seedEnd(from, to, array.length); i < end; i++) array[i] = value;
        spreadSeed(array, from, to);
    }

    public static void fill(long[] array, long value) { fill(array, 0, array.length, value); }

    public static void fill(long[] array, int from, int to, long value) {
        for (int i = from, end = seedEnd(from, to, array.length); i < end; i++) array[i] = value;
        spreadSeed(array, from, to);
    }

    public static void fill(float[] array, float value) { fill(array, 0, array.length, value); }

    public static void fill(float[] array, int from, int to, float value) {
        for (int i = from, end = seedEnd(from, to, array.length); i < end; i++) array[i] = value;
        spreadSeed(array, from, to);
    }

    public static void fill(double[] array, double value) { fill(array, 0, array.length, value); }

    public static void fill(double[] array, int from, int to, double value) {
        for (int i = from, end = seedEnd(from, to, array.length); i < end; i++) array[i] = value;
        spreadSeed(array, from, to);
    }

    // Comparing

    public static boolean equals(Object[] a, Object[] b) {
        if (a == null || b == null || a.length != b.length) return a == b;
        int i = a.length - 1;
        while (i >= 0 && Elements.equal(a[i], b[i])) i--;
        return i < 0;
    }

    public static boolean equals(boolean[] a, boolean[] b) {
        if (a == null || b == null || a.length != b.length) return a == b;
        int i = a.length - 1;
        while (i >= 0 && a[i] == b[i]) i--;
        return i < 0;
    }

    public static boolean equals(byte[] a, byte[] b) {
        if (a == null || b == null || a.length != b.length) return a == b;
        int i = a.length - 1;
        while (i >= 0 && a[i] == b[i]) i--;
        return i < 0;
    }

    public static boolean equals(char[] a, char[] b) {
        if (a == null || b == null || a.length != b.length) return a == b;
        int i = a.length - 1;
        while (i >= 0 && a[i] == b[i]) i--;
        return i < 0;
    }

    public static boolean equals(short[] a, short[] b) {
        if (a == null || b == null || a.length != b.length) return a == b;
        int i = a.length - 1;
        while (i >= 0 && a[i] == b[i]) i--;
        return i < 0;
    }

    public static boolean equals(int[] a, int[] b) {
        if (a == null || b == null || a.length != b.length) return a == b;
        int i = a.length - 1;
        while (i >= 0 && a[i] == b[i]) i--;
        return i < 0;
    }

    public static boolean equals(long[] a, long[] b) {
        if (a == null || b == null || a.length != b.length) return a == b;
        int i = a.length - 1;
        while (i >= 0 && a[i] == b[i]) i--;
        return i < 0;
    }

    public static boolean equals(float[] a, float[] b) {
        if (a == null || b == null || a.length != b.length) return a == b;
        int i = a.length - 1;
        while (i >= 0 && Float.compare(a[i], b[i]) == 0) i--;
        return i < 0;
    }

    public static boolean equals(double[] a, double[] b) {
        if (a == null || b == null || a.length != b.length) return a == b;
        int i = a.length - 1;
        while (i >= 0 && Double.compare(a[i], b[i]) == 0) i--;
        return i < 0;
    }

    /** A list of fixed size that reads and writes an array. */
    private static final class ArrayView extends AbstractList implements RandomAccess, Serializable {
        private final Object[] array;

        ArrayView(Object[] array) {
            if (array == null) throw new NullPointerException();
            this.array = array;
        }

        public int size() { return array.length; }

        public Object get(int index) { return array[index]; }

        public Object set(int index, Object element) {
            Object old = array[index];
            array[index] = element;
            return old;
        }

        public int indexOf(Object element) { return Elements.indexOf(element, array, 0, array.length); }

        public boolean contains(Object element) { return indexOf(element) >= 0; }

        public Object[] toArray() { return (Object[]) array.clone(); }
    }
}
