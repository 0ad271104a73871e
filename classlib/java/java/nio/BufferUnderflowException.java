package java.nio;

/** More was read from a buffer than remains in it. */
public class BufferUnderflowException extends RuntimeException {}
