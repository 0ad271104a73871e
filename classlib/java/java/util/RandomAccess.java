package java.util;

/** Marks the lists that reach any position in constant time. */
public interface RandomAccess {}
