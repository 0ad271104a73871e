package javax.security.auth;

/** A credential could not be refreshed. */
public class RefreshFailedException extends Exception {
    public RefreshFailedException() {}

    public RefreshFailedException(String msg) { super(msg); }
}
