package java.lang;

/** A thread or thread group is in the wrong state for an operation. */
public class IllegalThreadStateException extends IllegalArgumentException {
    public IllegalThreadStateException() {}

    public IllegalThreadStateException(String message) { super(message); }
}
