package java.io;

/** An object read back fails its own checks. */
public class InvalidObjectException extends ObjectStreamException {
    public InvalidObjectException(String message) { super(message); }
}
