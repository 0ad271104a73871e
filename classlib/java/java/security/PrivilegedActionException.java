package java.security;

/** Wraps the checked exception that a privileged action threw. */
public class PrivilegedActionException extends Exception {
    public PrivilegedActionException(Exception thrown) { super(null, thrown); }

    public Exception getException() { return (Exception) getCause(); }

    public String toString() { return getCause() == null ? super.toString() : super.toString() + ": " + getCause(); }
}
