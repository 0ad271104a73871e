package java.io;

/** A class is of the wrong kind for a raw allocation or layout query. */
public class InvalidClassException extends ObjectStreamException {
    public InvalidClassException() {}

    public InvalidClassException(String message) { super(message); }
}
