package java.security;

/** Work for {@link AccessController#doPrivileged} that may throw a checked exception. */
public interface PrivilegedExceptionAction {
    Object run() throws Exception;
}
