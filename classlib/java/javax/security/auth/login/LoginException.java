package javax.security.auth.login;

/** A login failed. */
public class LoginException extends java.security.GeneralSecurityException {
    public LoginException() {}

    public LoginException(String msg) { super(msg); }
}
