package java.util;

/** A set that keeps its elements in order. A view includes its lower bound and excludes its upper one. */
public interface SortedSet extends Set {
    Comparator comparator();

    SortedSet subSet(Object from, Object to);

    SortedSet headSet(Object to);

    SortedSet tailSet(Object from);

    Object first();

    Object last();
}
