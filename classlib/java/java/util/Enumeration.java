package java.util;

/** A series of elements, to be read once. */
public interface Enumeration {
    boolean hasMoreElements();

    Object nextElement();
}
