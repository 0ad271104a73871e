package java.util.jar;

import java.util.zip.ZipException;

/** A jar file is not as its format requires. */
public class JarException extends ZipException {
    public JarException() {}

    public JarException(String message) { super(message); }
}
