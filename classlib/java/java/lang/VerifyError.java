package java.lang;

/** The code of a class is not type-safe. */
public class VerifyError extends LinkageError {
    public VerifyError() {}

    public VerifyError(String message) { super(message); }
}
