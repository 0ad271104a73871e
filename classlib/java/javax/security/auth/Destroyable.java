package javax.security.auth;

/** A credential that can forget what it holds. */
public interface Destroyable {
    void destroy() throws DestroyFailedException;

    boolean isDestroyed();
}
