package java.security;

import java.io.Serializable;

/** The right to do something. */
public abstract class Permission implements Serializable {
    private final String name;

    public Permission(String name) { this.name = name; }

    public final String getName() { return name; }

    public abstract String getActions();

    public abstract boolean implies(Permission other);

    public abstract boolean equals(Object other);

    public abstract int hashCode();

    public void checkGuard(Object guarded) throws SecurityException {
        SecurityManager security = System.getSecurityManager();
        if (security != null) security.checkPermission(this);
    }

    /** Null: any collection will do. */
    public PermissionCollection newPermissionCollection() { return null; }

    public String toString() {
        String actions = getActions();
        return '(' + getClass().getName() + ' ' + name + (actions == null || actions.length() == 0 ? "" : ' ' + actions)
            + ')';
    }
}
