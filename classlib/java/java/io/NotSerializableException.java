package java.io;

/** The object is of a class whose instances may not be stored; the message names it. */
public class NotSerializableException extends ObjectStreamException {
    public NotSerializableException() {}

    public NotSerializableException(String message) { super(message); }
}
