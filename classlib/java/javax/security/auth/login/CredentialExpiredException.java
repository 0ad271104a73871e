package javax.security.auth.login;

/** The credential has expired. */
public class CredentialExpiredException extends LoginException {
    public CredentialExpiredException() {}

    public CredentialExpiredException(String msg) { super(msg); }
}
