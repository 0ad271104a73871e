package java.util;

/** A stable sort of objects. A null comparator means their natural order. */
final class MergeSort {
    /** Runs up to this length are sorted by insertion. */
    private static final int SHORT_RUN = 7;

    private MergeSort() {}

    static void sort(Object[] array, int from, int to, Comparator order) {
        // In plain arrays of objects, because a store into an array of a narrower type has to be checked.
        int length = to - from;
        Object[] result = new Object[length];
        System.arraycopy(array, from, result, 0, length);
        sortInto(result, (Object[]) result.clone(), 0, length, order);
        System.arraycopy(result, 0, array, from, length);
    }

    /** Both arrays hold the same elements in the range at first; the two swap roles at every level. */
    private static void sortInto(Object[] target, Object[] spare, int from, int to, Comparator order) {
        if (to - from <= SHORT_RUN) {
            insertionSort(target, from, to, order);
            return;
        }
        int middle = (from + to) >>> 1;
        sortInto(spare, target, from, middle, order);
        sortInto(spare, target, middle, to, order);
        if (compare(spare[middle - 1], spare[middle], order) <= 0) {
            System.arraycopy(spare, from, target, from, to - from);
        } else {
            merge(spare, from, middle, to, target, order);
        }
    }

    static int compare(Object a, Object b, Comparator order) {
        return order == null ? ((Comparable) a).compareTo(b) : order.compare(a, b);
    }

    private static void insertionSort(Object[] array, int from, int to, Comparator order) {
        for (int i = from + 1; i < to; i++) {
            Object moving = array[i];
            int hole = i;
            for (; hole > from; hole--) {
                Object before = array[hole - 1];
                int side = order == null ? ((Comparable) before).compareTo(moving) : order.compare(before, moving);
                if (side <= 0) break;
                array[hole] = before;
            }
            array[hole] = moving;
        }
    }

    private static void merge(Object[] runs, int from, int middle, int to, Object[] target, Comparator order) {
        int left = from;
        int right = middle;
        int out = from;
        Object a = runs[left];
        Object b = runs[right];
        while (true) {
            if ((order == null ? ((Comparable) a).compareTo(b) : order.compare(a, b)) <= 0) {
                target[out++] = a;
                if (++left == middle) break;
                a = runs[left];
            } else {
                target[out++] = b;
                if (++right == to) break;
                b = runs[right];
            }
        }
        System.arraycopy(runs, left < middle ? left : right, target, out, to - out);
    }
}
