package java.lang.reflect;

import java.security.BasicPermission;

/** The right, named "suppressAccessChecks", to switch off the access checks of reflection. */
public final class ReflectPermission extends BasicPermission {
    public ReflectPermission(String name) { super(name); }

    public ReflectPermission(String name, String actions) { super(name); }
}
