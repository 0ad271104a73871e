package javax.security.auth.login;

/** The account has expired. */
public class AccountExpiredException extends LoginException {
    public AccountExpiredException() {}

    public AccountExpiredException(String msg) { super(msg); }
}
