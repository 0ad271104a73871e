package java.security;

/** A digest could not be given as asked. */
public class DigestException extends GeneralSecurityException {
    public DigestException() {}

    public DigestException(String message) { super(message); }
}
