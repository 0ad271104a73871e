package java.util;

/** An element was requested of an empty {@link Stack}. */
public class EmptyStackException extends RuntimeException {}
