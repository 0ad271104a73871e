package java.lang;

/** No class of the requested name could be found. */
public class ClassNotFoundException extends Exception {
    public ClassNotFoundException() { super(null, null); }

    public ClassNotFoundException(String message) { super(message, null); }

    public ClassNotFoundException(String message, Throwable cause) { super(message, cause); }

    public Throwable getException() { return getCause(); }
}
