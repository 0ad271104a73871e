package java.io;

/** A method of the stored form of objects was called outside of its reading or writing. */
public class NotActiveException extends ObjectStreamException {
    public NotActiveException() {}

    public NotActiveException(String message) { super(message); }
}
