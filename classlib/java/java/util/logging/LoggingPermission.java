package java.util.logging;

/** The permission "control": to change the configuration of logging. */
public final class LoggingPermission extends java.security.BasicPermission {
    public LoggingPermission(String name, String actions) throws IllegalArgumentException {
        super(name);
        if (!name.equals("control")) throw new IllegalArgumentException("name: " + name);
        if (actions != null && actions.length() > 0) throw new IllegalArgumentException("actions: " + actions);
    }
}
