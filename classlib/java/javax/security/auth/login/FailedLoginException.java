package javax.security.auth.login;

/** The credentials did not prove who the user is. */
public class FailedLoginException extends LoginException {
    public FailedLoginException() {}

    public FailedLoginException(String msg) { super(msg); }
}
