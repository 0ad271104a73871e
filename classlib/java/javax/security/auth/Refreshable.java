package javax.security.auth;

/** A credential whose time of validity can be extended. */
public interface Refreshable {
    boolean isCurrent();

    void refresh() throws RefreshFailedException;
}
