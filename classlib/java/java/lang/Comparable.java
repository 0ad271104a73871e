package java.lang;

/** An object with a natural order. */
public interface Comparable {
    int compareTo(Object other);
}
