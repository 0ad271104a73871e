package java.lang;

/** An object was cast to a type of which it is no instance. */
public class ClassCastException extends RuntimeException {
    public ClassCastException() {}

    public ClassCastException(String message) { super(message); }
}
