package javax.security.auth;

/** A credential could not be destroyed. */
public class DestroyFailedException extends Exception {
    public DestroyFailedException() {}

    public DestroyFailedException(String msg) { super(msg); }
}
