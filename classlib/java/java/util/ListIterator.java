package java.util;

/** A position between two elements of a list, which can move both ways. */
public interface ListIterator extends Iterator {
    boolean hasPrevious();

    Object previous();

    int nextIndex();

    int previousIndex();

    void set(Object element);

    void add(Object element);
}
