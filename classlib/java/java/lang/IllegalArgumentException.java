package java.lang;

/** A method was given an argument that it cannot accept. */
public class IllegalArgumentException extends RuntimeException {
    public IllegalArgumentException() {}

    public IllegalArgumentException(String message) { super(message); }
}
