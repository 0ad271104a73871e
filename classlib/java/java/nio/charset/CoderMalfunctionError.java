package java.nio.charset;

/** A coder's loop threw an exception that it should not have. */
public class CoderMalfunctionError extends Error {
    public CoderMalfunctionError(Exception cause) { super(cause); }
}
