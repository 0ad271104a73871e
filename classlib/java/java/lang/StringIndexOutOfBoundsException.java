package java.lang;

/** An index lies outside a string or a string buffer. */
public class StringIndexOutOfBoundsException extends IndexOutOfBoundsException {
    public StringIndexOutOfBoundsException() {}

    public StringIndexOutOfBoundsException(int index) { super("String index out of range: " + index); }

    public StringIndexOutOfBoundsException(String message) { super(message); }
}
