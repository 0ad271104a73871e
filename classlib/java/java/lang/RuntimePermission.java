package java.lang;

import java.security.BasicPermission;

/** The right to use a service of the machine, such as "exitVM" or "createClassLoader". */
public final class RuntimePermission extends BasicPermission {
    public RuntimePermission(String name) { super(name); }

    public RuntimePermission(String name, String actions) { super(name); }
}
