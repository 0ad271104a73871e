package java.io;

/** Text could not be converted between characters and bytes. */
public class CharConversionException extends IOException {
    public CharConversionException() {}

    public CharConversionException(String message) { super(message); }
}
