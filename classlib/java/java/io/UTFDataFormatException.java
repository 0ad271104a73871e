package java.io;

/** A string is malformed or too long for a data stream. */
public class UTFDataFormatException extends IOException {
    public UTFDataFormatException() {}

    public UTFDataFormatException(String message) { super(message); }
}
