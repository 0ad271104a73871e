package java.nio;

/** A buffer that is only for reading was asked to change. */
public class ReadOnlyBufferException extends UnsupportedOperationException {}
