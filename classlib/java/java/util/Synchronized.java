package java.util;

import java.io.Serializable;

/**
 * The views of collections that hold a lock during every call. A view given no lock is its own, and shares it with its
 * further views. Iterators are not guarded: their user must hold the lock.
 */
final class Synchronized {
    private Synchronized() {}

    static List list(List base, Object lock) {
        return base instanceof RandomAccess ? new RandomAccessView(base, lock) : new ListView(base, lock);
    }

    static class CollectionView implements Collection, Serializable {
        final Collection base;
        final Object lock;

        CollectionView(Collection base, Object lock) {
            if (base == null) throw new NullPointerException();
            this.base = base;
            this.lock = lock != null ? lock : this;
        }

        public Iterator iterator() { return base.iterator(); }

        public int size() { synchronized (lock) { return base.size(); } }

        public boolean isEmpty() { synchronized (lock) { return base.isEmpty(); } }

        public boolean contains(Object element) { synchronized (lock) { return base.contains(element); } }

        public boolean containsAll(Collection elements) { synchronized (lock) { return base.containsAll(elements); } }

        public Object[] toArray() { synchronized (lock) { return base.toArray(); } }

        public Object[] toArray(Object[] target) { synchronized (lock) { return base.toArray(target); } }

        public String toString() { synchronized (lock) { return base.toString(); } }

        public boolean add(Object element) { synchronized (lock) { return base.add(element); } }

        public boolean remove(Object element) { synchronized (lock) { return base.remove(element); } }

        public boolean addAll(Collection elements) { synchronized (lock) { return base.addAll(elements); } }

        public boolean removeAll(Collection elements) { synchronized (lock) { return base.removeAll(elements); } }

        public boolean retainAll(Collection elements) { synchronized (lock) { return base.retainAll(elements); } }

        public void clear() { synchronized (lock) { base.clear(); } }
    }

    static class SetView extends CollectionView implements Set {
        SetView(Set base, Object lock) { super(base, lock); }

        public boolean equals(Object other) { synchronized (lock) { return other == this || base.equals(other); } }

        public int hashCode() { synchronized (lock) { return base.hashCode(); } }
    }

    static final class SortedSetView extends SetView implements SortedSet {
        private final SortedSet set;

        SortedSetView(SortedSet base, Object lock) {
            super(base, lock);
            set = base;
        }

        public Comparator comparator() { synchronized (lock) { return set.comparator(); } }

        public Object first() { synchronized (lock) { return set.first(); } }

        public Object last() { synchronized (lock) { return set.last(); } }

        public SortedSet subSet(Object from, Object to) {
            synchronized (lock) { return new SortedSetView(set.subSet(from, to), lock); }
        }

        public SortedSet headSet(Object to) { synchronized (lock) { return new SortedSetView(set.headSet(to), lock); } }

        public SortedSet tailSet(Object from) {
            synchronized (lock) { return new SortedSetView(set.tailSet(from), lock); }
        }
    }

    static class ListView extends CollectionView implements List {
        private final List list;

        ListView(List base, Object lock) {
            super(base, lock);
            list = base;
        }

        public ListIterator listIterator() { return list.listIterator(); }

        public ListIterator listIterator(int index) { return list.listIterator(index); }

        public boolean equals(Object other) { synchronized (lock) { return other == this || list.equals(other); } }

        public int hashCode() { synchronized (lock) { return list.hashCode(); } }

        public Object get(int index) { synchronized (lock) { return list.get(index); } }

        public int indexOf(Object element) { synchronized (lock) { return list.indexOf(element); } }

        public int lastIndexOf(Object element) { synchronized (lock) { return list.lastIndexOf(element); } }

        public Object set(int index, Object element) { synchronized (lock) { return list.set(index, element); } }

        public void add(int index, Object element) { synchronized (lock) { list.add(index, element); } }

        public Object remove(int index) { synchronized (lock) { return list.remove(index); } }

        public boolean addAll(int index, Collection elements) {
            synchronized (lock) { return list.addAll(index, elements); }
        }

        public List subList(int from, int to) { synchronized (lock) { return list(list.subList(from, to), lock); } }
    }

    static final class RandomAccessView extends ListView implements RandomAccess {
        RandomAccessView(List base, Object lock) { super(base, lock); }
    }

    static class MapView implements Map, Serializable {
        final Map base;
        final Object lock;

        MapView(Map base, Object lock) {
            if (base == null) throw new NullPointerException();
            this.base = base;
            this.lock = lock != null ? lock : this;
        }

        public int size() { synchronized (lock) { return base.size(); } }

        public boolean isEmpty() { synchronized (lock) { return base.isEmpty(); } }

        public boolean containsKey(Object key) { synchronized (lock) { return base.containsKey(key); } }

        public boolean containsValue(Object value) { synchronized (lock) { return base.containsValue(value); } }

        public Object get(Object key) { synchronized (lock) { return base.get(key); } }

        public String toString() { synchronized (lock) { return base.toString(); } }

        public Object put(Object key, Object value) { synchronized (lock) { return base.put(key, value); } }

        public Object remove(Object key) { synchronized (lock) { return base.remove(key); } }

        public void putAll(Map other) { synchronized (lock) { base.putAll(other); } }

        public void clear() { synchronized (lock) { base.clear(); } }

        public boolean equals(Object other) { synchronized (lock) { return other == this || base.equals(other); } }

        public int hashCode() { synchronized (lock) { return base.hashCode(); } }

        public Set keySet() { synchronized (lock) { return new SetView(base.keySet(), lock); } }

        public Set entrySet() { synchronized (lock) { return new SetView(base.entrySet(), lock); } }

        public Collection values() { synchronized (lock) { return new CollectionView(base.values(), lock); } }
    }

    static final class SortedMapView extends MapView implements SortedMap {
        private final SortedMap map;

        SortedMapView(SortedMap base, Object lock) {
            super(base, lock);
            map = base;
        }

        public Comparator comparator() { synchronized (lock) { return map.comparator(); } }

        public Object firstKey() { synchronized (lock) { return map.firstKey(); } }

        public Object lastKey() { synchronized (lock) { return map.lastKey(); } }

        public SortedMap subMap(Object from, Object to) {
            synchronized (lock) { return new SortedMapView(map.subMap(from, to), lock); }
        }

        public SortedMap headMap(Object to) { synchronized (lock) { return new SortedMapView(map.headMap(to), lock); } }

        public SortedMap tailMap(Object from) {
            synchronized (lock) { return new SortedMapView(map.tailMap(from), lock); }
        }
    }
}
