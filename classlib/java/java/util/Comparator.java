package java.util;

/** An order on objects. */
public interface Comparator {
    int compare(Object a, Object b);

    boolean equals(Object other);
}
