package java.security;

/** No provider of security services has the name asked for. */
public class NoSuchProviderException extends GeneralSecurityException {
    public NoSuchProviderException() {}

    public NoSuchProviderException(String message) { super(message); }
}
