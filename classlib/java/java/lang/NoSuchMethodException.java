package java.lang;

/** Reflection was asked for a method or constructor that does not exist. */
public class NoSuchMethodException extends Exception {
    public NoSuchMethodException() {}

    public NoSuchMethodException(String message) { super(message); }
}
