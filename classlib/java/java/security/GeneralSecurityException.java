package java.security;

/** Something went wrong in a security service. */
public class GeneralSecurityException extends Exception {
    public GeneralSecurityException() {}

    public GeneralSecurityException(String message) { super(message); }
}
