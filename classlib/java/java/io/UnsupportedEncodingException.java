package java.io;

/** A character encoding is unknown. */
public class UnsupportedEncodingException extends IOException {
    public UnsupportedEncodingException() {}

    public UnsupportedEncodingException(String message) { super(message); }
}
