package java.lang;

/** Reflection was used on a class or member that the caller may not use. */
public class IllegalAccessException extends Exception {
    public IllegalAccessException() {}

    public IllegalAccessException(String message) { super(message); }
}
