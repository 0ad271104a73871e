package java.security;

import java.util.Enumeration;
import java.util.Vector;

/** A set of permissions of any classes. */
public final class Permissions extends PermissionCollection {
    private final Vector granted = new Vector();

    public void add(Permission permission) {
        if (isReadOnly()) throw new SecurityException("attempt to add a Permission to a readonly Permissions object");
        if (permission == null) throw new NullPointerException();
        granted.add(permission);
    }

    public boolean implies(Permission permission) {
        for (int i = 0; i < granted.size(); i++) {
            if (((Permission) granted.get(i)).implies(permission)) return true;
        }
        return false;
    }

    public Enumeration elements() { return granted.elements(); }
}
