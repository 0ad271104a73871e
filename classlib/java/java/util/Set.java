package java.util;

/** A collection in which no two elements are equal. */
public interface Set extends Collection {}
