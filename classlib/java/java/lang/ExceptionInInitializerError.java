package java.lang;

/** A static initialiser threw an exception. */
public class ExceptionInInitializerError extends LinkageError {
    public ExceptionInInitializerError() { initCause(null); }

    public ExceptionInInitializerError(String message) {
        super(message);
        initCause(null);
    }

    public ExceptionInInitializerError(Throwable thrown) { initCause(thrown); }

    public Throwable getException() { return getCause(); }
}
