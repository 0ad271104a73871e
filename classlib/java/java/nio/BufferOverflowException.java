package java.nio;

/** More was written to a buffer than it has room for. */
public class BufferOverflowException extends RuntimeException {}
