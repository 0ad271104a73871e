package java.security;

/** No installed service offers the algorithm asked for. */
public class NoSuchAlgorithmException extends GeneralSecurityException {
    public NoSuchAlgorithmException() {}

    public NoSuchAlgorithmException(String message) { super(message); }
}
