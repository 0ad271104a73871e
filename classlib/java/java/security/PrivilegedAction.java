package java.security;

/** Work for {@link AccessController#doPrivileged}. */
public interface PrivilegedAction {
    Object run();
}
