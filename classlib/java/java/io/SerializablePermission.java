package java.io;

import java.security.BasicPermission;

/** Leave to replace objects or the whole machinery of the stored form. */
public final class SerializablePermission extends BasicPermission {
    public SerializablePermission(String name) { super(name); }

    public SerializablePermission(String name, String actions) { super(name, actions); }
}
