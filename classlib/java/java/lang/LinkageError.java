package java.lang;

/** A class cannot be loaded or joined to the classes that it depends on. */
public class LinkageError extends Error {
    public LinkageError() {}

    public LinkageError(String message) { super(message); }
}
