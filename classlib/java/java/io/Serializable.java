package java.io;

/** Marks the classes whose instances could be stored. Every array implements it. */
public interface Serializable {}
