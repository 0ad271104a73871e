package java.util;

import java.io.Serializable;

/** Algorithms on collections, and views that restrict them. */
public class Collections {
    public static final List EMPTY_LIST = new Copies(0, null);
    public static final Set EMPTY_SET = new SmallSet(EMPTY_LIST);
    public static final Map EMPTY_MAP = new SmallMap(EMPTY_SET);

    private static final Comparator REVERSE_ORDER = new ReverseComparator();

    private Collections() {}

    /** Most algorithms work on an array and write it back, which takes linear time for every kind of list. */
    private static void store(Object[] elements, List list) {
        ListIterator position = list.listIterator();
        for (int i = 0; i < elements.length; i++) {
            position.next();
            position.set(elements[i]);
        }
    }

    // Order

    public static void sort(List list) { sort(list, null); }

    public static void sort(List list, Comparator order) {
        if (list.getClass() == ArrayList.class) {
            Arrays.sort(((ArrayList) list).elements, 0, list.size(), order);
        } else {
            Object[] elements = list.toArray();
            Arrays.sort(elements, order);
            store(elements, list);
        }
    }

    public static int binarySearch(List list, Object key) { return binarySearch(list, key, null); }

    public static int binarySearch(List list, Object key, Comparator order) {
        if (!(list instanceof RandomAccess)) list = Arrays.asList(list.toArray());
        int low = 0;
        for (int high = list.size() - 1; low <= high;) {
            int middle = (low + high) >>> 1;
            int side = MergeSort.compare(list.get(middle), key, order);
            if (side == 0) return middle;
            if (side < 0) {
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        return -low - 1;
    }

    public static Object min(Collection elements) { return min(elements, null); }

    public static Object min(Collection elements, Comparator order) { return extreme(elements, order, true); }

    public static Object max(Collection elements) { return max(elements, null); }

    public static Object max(Collection elements, Comparator order) { return extreme(elements, order, false); }

    private static Object extreme(Collection elements, Comparator order, boolean least) {
        Iterator walk = elements.iterator();
        Object best = walk.next();
        while (walk.hasNext()) {
            Object candidate = walk.next();
            int side = MergeSort.compare(candidate, best, order);
            if (least ? side < 0 : side > 0) best = candidate;
        }
        return best;
    }

    public static Comparator reverseOrder() { return REVERSE_ORDER; }

    // Rearranging

    public static void reverse(List list) {
        Object[] elements = list.toArray();
        for (int low = 0, high = elements.length - 1; low < high; low++, high--) swap(elements, low, high);
        store(elements, list);
    }

    public static void shuffle(List list) { shuffle(list, new Random()); }

    public static void shuffle(List list, Random random) {
        Object[] elements = list.toArray();
        for (int last = elements.length - 1; last > 0; last--) swap(elements, last, random.nextInt(last + 1));
        store(elements, list);
    }

    public static void swap(List list, int i, int j) { list.set(i, list.set(j, list.get(i))); }

    private static void swap(Object[] elements, int i, int j) {
        Object kept = elements[i];
        elements[i] = elements[j];
        elements[j] = kept;
    }

    public static void rotate(List list, int distance) {
        Object[] elements = list.toArray();
        int size = elements.length;
        if (size == 0) return;
        int shift = (distance % size + size) % size;
        Object[] rotated = new Object[size];
        System.arraycopy(elements, 0, rotated, shift, size - shift);
        System.arraycopy(elements, size - shift, rotated, 0, shift);
        store(rotated, list);
    }

    public static void fill(List list, Object element) { store(nCopies(list.size(), element).toArray(), list); }

    public static void copy(List target, List source) {
        if (source.size() > target.size()) throw new IndexOutOfBoundsException("Source does not fit in dest");
        store(source.toArray(), target);
    }

    public static boolean replaceAll(List list, Object old, Object replacement) {
        boolean found = false;
        for (ListIterator position = list.listIterator(); position.hasNext();) {
            if (!Elements.equal(old, position.next())) continue;
            position.set(replacement);
            found = true;
        }
        return found;
    }

    // Searching

    public static int indexOfSubList(List source, List target) {
        Object[] whole = source.toArray();
        Object[] part = target.toArray();
        for (int start = 0; start <= whole.length - part.length; start++) {
            if (occursAt(start, whole, part)) return start;
        }
        return -1;
    }

    public static int lastIndexOfSubList(List source, List target) {
        Object[] whole = source.toArray();
        Object[] part = target.toArray();
        for (int start = whole.length - part.length; start >= 0; start--) {
            if (occursAt(start, whole, part)) return start;
        }
        return -1;
    }

    private static boolean occursAt(int start, Object[] whole, Object[] part) {
        for (int i = 0; i < part.length; i++) {
            if (!Elements.equal(part[i], whole[start + i])) return false;
        }
        return true;
    }

    // Views

    public static Collection unmodifiableCollection(Collection base) { return new Unmodifiable.CollectionView(base); }

    public static Set unmodifiableSet(Set base) { return new Unmodifiable.SetView(base); }

    public static SortedSet unmodifiableSortedSet(SortedSet base) { return new Unmodifiable.SortedSetView(base); }

    public static List unmodifiableList(List base) { return Unmodifiable.list(base); }

    public static Map unmodifiableMap(Map base) { return new Unmodifiable.MapView(base); }

    public static SortedMap unmodifiableSortedMap(SortedMap base) { return new Unmodifiable.SortedMapView(base); }

    public static Collection synchronizedCollection(Collection base) {
        return new Synchronized.CollectionView(base, null);
    }

    public static Set synchronizedSet(Set base) { return new Synchronized.SetView(base, null); }

    public static SortedSet synchronizedSortedSet(SortedSet base) { return new Synchronized.SortedSetView(base, null); }

    public static List synchronizedList(List base) { return Synchronized.list(base, null); }

    public static Map synchronizedMap(Map base) { return new Synchronized.MapView(base, null); }

    public static SortedMap synchronizedSortedMap(SortedMap base) { return new Synchronized.SortedMapView(base, null); }

    // Fixed collections and conversions

    public static List nCopies(int count, Object element) {
        if (count < 0) throw new IllegalArgumentException("List length = " + count);
        return new Copies(count, element);
    }

    public static List singletonList(Object element) { return new Copies(1, element); }

    public static Set singleton(Object element) { return new SmallSet(singletonList(element)); }

    public static Map singletonMap(Object key, Object value) {
        return unmodifiableMap(new SmallMap(singleton(MapEntry.of(key, value))));
    }

    public static Enumeration enumeration(Collection elements) {
        final Iterator walk = elements.iterator();
        return new Enumeration() {
            public boolean hasMoreElements() { return walk.hasNext(); }

            public Object nextElement() { return walk.next(); }
        };
    }

    public static ArrayList list(Enumeration elements) {
        ArrayList list = new ArrayList();
        while (elements.hasMoreElements()) list.add(elements.nextElement());
        return list;
    }

    /** Its name and version are those that streams written by programs of the period name. */
    private static final class ReverseComparator implements Comparator, Serializable {
        private static final long serialVersionUID = 7207038068494060240L;

        public int compare(Object a, Object b) { return ((Comparable) b).compareTo(a); }

        private Object readResolve() { return REVERSE_ORDER; }
    }

    private static final class Copies extends AbstractList implements RandomAccess, Serializable {
        private final int count;
        private final Object element;

        Copies(int count, Object element) {
            this.count = count;
            this.element = element;
        }

        public int size() { return count; }

        public Object get(int index) {
            if (index < 0 || index >= count) throw Elements.badIndex(index, count);
            return element;
        }
    }

    private static final class SmallSet extends AbstractSet implements Serializable {
        private final List elements;

        SmallSet(List elements) { this.elements = elements; }

        public int size() { return elements.size(); }

        public Iterator iterator() { return elements.iterator(); }
    }

    private static final class SmallMap extends AbstractMap implements Serializable {
        private final Set entries;

        SmallMap(Set entries) { this.entries = entries; }

        public Set entrySet() { return entries; }
    }
}
