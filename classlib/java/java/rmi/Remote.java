package java.rmi;

/** Marks an interface whose methods can be called from another machine. */
public interface Remote {}
