package java.io;

/** The root of the exceptions about the stored form of objects. */
public abstract class ObjectStreamException extends IOException {
    public ObjectStreamException() {}

    public ObjectStreamException(String message) { super(message); }
}
