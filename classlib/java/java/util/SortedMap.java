package java.util;

/** A map that keeps its keys in order. A view includes its lower bound and excludes its upper one. */
public interface SortedMap extends Map {
    Comparator comparator();

    SortedMap subMap(Object from, Object to);

    SortedMap headMap(Object to);

    SortedMap tailMap(Object from);

    Object firstKey();

    Object lastKey();
}
