package java.lang.reflect;

/** Wraps a checked exception that a proxy's handler threw although the method does not declare it. */
public class UndeclaredThrowableException extends RuntimeException {
    public UndeclaredThrowableException(Throwable undeclared) { super(null, undeclared); }

    public UndeclaredThrowableException(Throwable undeclared, String message) { super(message, undeclared); }

    public Throwable getUndeclaredThrowable() { return getCause(); }
}
