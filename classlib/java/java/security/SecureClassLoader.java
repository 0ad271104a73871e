package java.security;

import java.util.Hashtable;

/** A loader that gives the classes of each code source a protection domain of their own. */
public class SecureClassLoader extends ClassLoader {
    private final Hashtable domains = new Hashtable();

    protected SecureClassLoader() {}

    protected SecureClassLoader(ClassLoader parent) { super(parent); }

    protected final Class defineClass(String name, byte[] bytes, int start, int length, CodeSource source) {
        return defineClass(name, bytes, start, length, source == null ? null : domainOf(source));
    }

    protected PermissionCollection getPermissions(CodeSource source) { return new Permissions(); }

    private ProtectionDomain domainOf(CodeSource source) {
        synchronized (domains) {
            ProtectionDomain domain = (ProtectionDomain) domains.get(source);
            if (domain == null) {
                domain = new ProtectionDomain(source, getPermissions(source), this, null);
                domains.put(source, domain);
            }
            return domain;
        }
    }

    /** A worker machine calls this for a class that its master defined. This library's loaders share no classes. */
    private void inflateMirroredProtectionDomain(Class type, byte[] storedDomain) {
        throw new UnsupportedOperationException("protection domains of shared classes are not supported");
    }
}
