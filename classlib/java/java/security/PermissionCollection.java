package java.security;

import java.util.Collections;
import java.util.Enumeration;

/** A set of permissions. */
public abstract class PermissionCollection {
    private boolean readOnly;

    public abstract void add(Permission permission);

    public abstract boolean implies(Permission permission);

    public abstract Enumeration elements();

    public void setReadOnly() { readOnly = true; }

    public boolean isReadOnly() { return readOnly; }

    public String toString() { return super.toString() + ' ' + Collections.list(elements()); }
}
