package java.io;

/** The stored form of objects is damaged. */
public class StreamCorruptedException extends ObjectStreamException {
    public StreamCorruptedException() {}

    public StreamCorruptedException(String message) { super(message); }
}
