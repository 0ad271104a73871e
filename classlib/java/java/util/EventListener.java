package java.util;

/** Marks the interfaces through which a source of events tells its listeners. */
public interface EventListener {}
