package java.util;

/** A collection whose elements have positions. */
public interface List extends Collection {
    boolean addAll(int index, Collection elements);

    Object get(int index);

    Object set(int index, Object element);

    void add(int index, Object element);

    Object remove(int index);

    int indexOf(Object element);

    int lastIndexOf(Object element);

    ListIterator listIterator();

    ListIterator listIterator(int index);

    List subList(int from, int to);
}
