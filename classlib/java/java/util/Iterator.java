package java.util;

/** A walk over a collection. */
public interface Iterator {
    boolean hasNext();

    Object next();

    void remove();
}
