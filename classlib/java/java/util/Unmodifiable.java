package java.util;

import java.io.Serializable;

/** The views of collections that refuse every change, also through their iterators, entries and further views. */
final class Unmodifiable {
    private Unmodifiable() {}

    static UnsupportedOperationException refusal() { return new UnsupportedOperationException(); }

    static List list(List base) {
        return base instanceof RandomAccess ? new RandomAccessView(base) : new ListView(base);
    }

    static class Walk implements Iterator {
        final Iterator base;

        Walk(Iterator base) {
            if (base == null) throw new NullPointerException();
            this.base = base;
        }

        public boolean hasNext() { return base.hasNext(); }

        public Object next() { return base.next(); }

        public void remove() { throw refusal(); }
    }

    static final class ListWalk extends Walk implements ListIterator {
        private final ListIterator position;

        ListWalk(ListIterator base) {
            super(base);
            position = base;
        }

        public boolean hasPrevious() { return position.hasPrevious(); }

        public Object previous() { return position.previous(); }

        public int nextIndex() { return position.nextIndex(); }

        public int previousIndex() { return position.previousIndex(); }

        public void set(Object element) { throw refusal(); }

        public void add(Object element) { throw refusal(); }
    }

    static class CollectionView implements Collection, Serializable {
        final Collection base;

        CollectionView(Collection base) {
            if (base == null) throw new NullPointerException();
            this.base = base;
        }

        public int size() { return base.size(); }

        public boolean isEmpty() { return base.isEmpty(); }

        public boolean contains(Object element) { return base.contains(element); }

        public boolean containsAll(Collection elements) { return base.containsAll(elements); }

        public Object[] toArray() { return base.toArray(); }

        public Object[] toArray(Object[] target) { return base.toArray(target); }

        public String toString() { return base.toString(); }

        public Iterator iterator() { return new Walk(base.iterator()); }

        public boolean add(Object element) { throw refusal(); }

        public boolean remove(Object element) { throw refusal(); }

        public boolean addAll(Collection elements) { throw refusal(); }

        public boolean removeAll(Collection elements) { throw refusal(); }

        public boolean retainAll(Collection elements) { throw refusal(); }

        public void clear() { throw refusal(); }
    }

    static class SetView extends CollectionView implements Set {
        SetView(Set base) { super(base); }

        public boolean equals(Object other) { return other == this || base.equals(other); }

        public int hashCode() { return base.hashCode(); }
    }

    static final class SortedSetView extends SetView implements SortedSet {
        private final SortedSet set;

        SortedSetView(SortedSet base) {
            super(base);
            set = base;
        }

        public Comparator comparator() { return set.comparator(); }

        public Object first() { return set.first(); }

        public Object last() { return set.last(); }

        public SortedSet subSet(Object from, Object to) { return new SortedSetView(set.subSet(from, to)); }

        public SortedSet headSet(Object to) { return new SortedSetView(set.headSet(to)); }

        public SortedSet tailSet(Object from) { return new SortedSetView(set.tailSet(from)); }
    }

    static class ListView extends CollectionView implements List {
        private final List list;

        ListView(List base) {
            super(base);
            list = base;
        }

        public boolean equals(Object other) { return other == this || list.equals(other); }

        public int hashCode() { return list.hashCode(); }

        public Object get(int index) { return list.get(index); }

        public int indexOf(Object element) { return list.indexOf(element); }

        public int lastIndexOf(Object element) { return list.lastIndexOf(element); }

        public ListIterator listIterator() { return new ListWalk(list.listIterator()); }

        public ListIterator listIterator(int index) { return new ListWalk(list.listIterator(index)); }

        public List subList(int from, int to) { return list(list.subList(from, to)); }

        public Object set(int index, Object element) { throw refusal(); }

        public void add(int index, Object element) { throw refusal(); }

        public Object remove(int index) { throw refusal(); }

        public boolean addAll(int index, Collection elements) { throw refusal(); }
    }

    static final class RandomAccessView extends ListView implements RandomAccess {
        RandomAccessView(List base) { super(base); }
    }

    static class MapView implements Map, Serializable {
        final Map base;

        MapView(Map base) {
            if (base == null) throw new NullPointerException();
            this.base = base;
        }

        public int size() { return base.size(); }

        public boolean isEmpty() { return base.isEmpty(); }

        public boolean containsKey(Object key) { return base.containsKey(key); }

        public boolean containsValue(Object value) { return base.containsValue(value); }

        public Object get(Object key) { return base.get(key); }

        public String toString() { return base.toString(); }

        public boolean equals(Object other) { return other == this || base.equals(other); }

        public int hashCode() { return base.hashCode(); }

        public Set keySet() { return new SetView(base.keySet()); }

        public Collection values() { return new CollectionView(base.values()); }

        public Set entrySet() { return new SetView(new Entries(base.entrySet())); }

        public Object put(Object key, Object value) { throw refusal(); }

        public Object remove(Object key) { throw refusal(); }

        public void putAll(Map other) { throw refusal(); }

        public void clear() { throw refusal(); }
    }

    static final class SortedMapView extends MapView implements SortedMap {
        private final SortedMap map;

        SortedMapView(SortedMap base) {
            super(base);
            map = base;
        }

        public Comparator comparator() { return map.comparator(); }

        public Object firstKey() { return map.firstKey(); }

        public Object lastKey() { return map.lastKey(); }

        public SortedMap subMap(Object from, Object to) { return new SortedMapView(map.subMap(from, to)); }

        public SortedMap headMap(Object to) { return new SortedMapView(map.headMap(to)); }

        public SortedMap tailMap(Object from) { return new SortedMapView(map.tailMap(from)); }
    }

    /** Hands out copies of a map's entries. */
    static final class Entries extends AbstractSet {
        private final Set base;

        Entries(Set base) { this.base = base; }

        public int size() { return base.size(); }

        public boolean contains(Object entry) {
            return entry instanceof Map.Entry && base.contains(new FrozenEntry((Map.Entry) entry));
        }

        public Iterator iterator() {
            return new Walk(base.iterator()) {
                public Object next() { return new FrozenEntry((Map.Entry) super.next()); }
            };
        }
    }

    static final class FrozenEntry extends MapEntry {
        FrozenEntry(Map.Entry entry) {
            key = entry.getKey();
            value = entry.getValue();
        }

        public Object setValue(Object newValue) { throw refusal(); }
    }
}
