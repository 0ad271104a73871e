package java.lang;

/** An operation was refused for reasons of security. */
public class SecurityException extends RuntimeException {
    public SecurityException() {}

    public SecurityException(String message) { super(message); }
}
