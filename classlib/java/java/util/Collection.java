package java.util;

/** A group of elements. */
public interface Collection {
    int size();

    boolean isEmpty();

    boolean contains(Object element);

    Iterator iterator();

    Object[] toArray();

    Object[] toArray(Object[] target);

    boolean add(Object element);

    boolean remove(Object element);

    boolean containsAll(Collection elements);

    boolean addAll(Collection elements);

    boolean removeAll(Collection elements);

    boolean retainAll(Collection elements);

    void clear();

    boolean equals(Object other);

    int hashCode();
}
