package java.lang;

/** An object that is not {@link Cloneable} was asked to copy itself. */
public class CloneNotSupportedException extends Exception {
    public CloneNotSupportedException() {}

    public CloneNotSupportedException(String message) { super(message); }
}
