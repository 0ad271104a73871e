package java.security;

/** A group of classes with one origin and one set of permissions. There is no policy that could grant more. */
public class ProtectionDomain {
    private final CodeSource codeSource;
    private final PermissionCollection permissions;
    private final ClassLoader loader;
    private final Principal[] principals;

    public ProtectionDomain(CodeSource codeSource, PermissionCollection permissions) {
        this(codeSource, permissions, null, null);
    }

    public ProtectionDomain(CodeSource codeSource, PermissionCollection permissions, ClassLoader loader,
                            Principal[] principals) {
        this.codeSource = codeSource;
        this.permissions = permissions;
        this.loader = loader;
        this.principals = principals == null ? null : (Principal[]) principals.clone();
        if (permissions != null) permissions.setReadOnly();
    }

    public final CodeSource getCodeSource() { return codeSource; }

    public final PermissionCollection getPermissions() { return permissions; }

    public final ClassLoader getClassLoader() { return loader; }

    public final Principal[] getPrincipals() {
        return principals == null ? new Principal[0] : (Principal[]) principals.clone();
    }

    public boolean implies(Permission permission) { return permissions != null && permissions.implies(permission); }

    public String toString() { return "ProtectionDomain " + codeSource + '\n' + loader + '\n' + permissions + '\n'; }
}
