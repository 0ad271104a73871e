package java.util.zip;

import java.io.IOException;

/** A zip archive or stream is damaged, or cannot be made as asked. */
public class ZipException extends IOException {
    public ZipException() {}

    public ZipException(String message) { super(message); }
}
