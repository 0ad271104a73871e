package java.security;

import java.util.Arrays;
import java.util.Collections;
import java.util.Enumeration;

/** A set of permissions of any classes. Every start of the machine makes one, so it does without the collections. */
public final class Permissions extends PermissionCollection {
    private volatile Permission[] granted = {};

    public synchronized void add(Permission permission) {
        if (isReadOnly()) throw new SecurityException("attempt to add a Permission to a readonly Permissions object");
        if (permission == null) throw new NullPointerException();
        Permission[] more = new Permission[granted.length + 1];
        System.arraycopy(granted, 0, more, 0, granted.length);
        more[granted.length] = permission;
        granted = more;
    }

    public boolean implies(Permission permission) {
        for (int i = 0; i < granted.length; i++) {
            if (granted[i].implies(permission)) return true;
        }
        return false;
    }

    public Enumeration elements() { return Collections.enumeration(Arrays.asList(granted)); }
}
