package java.lang;

/** Reflection was asked for a field that does not exist. */
public class NoSuchFieldException extends Exception {
    public NoSuchFieldException() {}

    public NoSuchFieldException(String message) { super(message); }
}
