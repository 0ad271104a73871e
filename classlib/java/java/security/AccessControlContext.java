package java.security;

/**
 * The protection domains that must all allow an operation. The machine describes a stack by filling the fields by
 * position; such an object may be shared, and is only read, by {@link #flatten}.
 */
public final class AccessControlContext {
    /** Null for none. */
    private ProtectionDomain[] domains;
    private boolean privileged;
    private AccessControlContext privilegedContext;

    public AccessControlContext(ProtectionDomain[] domains) { addAll(domains); }

    /** The domains of this stack, with those of the context beyond its privileged frame or its thread's start. */
    AccessControlContext flatten(AccessControlContext inherited) {
        AccessControlContext whole = new AccessControlContext(domains());
        AccessControlContext beyond = privileged ? privilegedContext : inherited;
        if (beyond != null) whole.addAll(beyond.domains());
        return whole;
    }

    private ProtectionDomain[] domains() { return domains == null ? new ProtectionDomain[0] : domains; }

    private void addAll(ProtectionDomain[] more) {
        for (int i = 0; i < more.length; i++) {
            if (more[i] == null || contains(more[i])) continue;
            ProtectionDomain[] old = domains();
            domains = new ProtectionDomain[old.length + 1];
            System.arraycopy(old, 0, domains, 0, old.length);
            domains[old.length] = more[i];
        }
    }

    private boolean contains(ProtectionDomain domain) {
        for (int i = 0; domains != null && i < domains.length; i++) {
            if (domains[i] == domain) return true;
        }
        return false;
    }

    public void checkPermission(Permission permission) throws AccessControlException {
        if (permission == null) throw new NullPointerException("permission can't be null");
        ProtectionDomain[] all = domains();
        for (int i = 0; i < all.length; i++) {
            if (all[i].implies(permission)) continue;
            throw new AccessControlException("access denied " + permission, permission);
        }
    }

    public boolean equals(Object object) {
        if (!(object instanceof AccessControlContext)) return false;
        ProtectionDomain[] theirs = ((AccessControlContext) object).domains();
        for (int i = 0; i < theirs.length; i++) {
            if (!contains(theirs[i])) return false;
        }
        return theirs.length == domains().length;
    }

    public int hashCode() {
        int hash = 0;
        for (int i = 0; domains != null && i < domains.length; i++) hash ^= domains[i].hashCode();
        return hash;
    }
}
