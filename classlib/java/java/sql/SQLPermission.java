package java.sql;

/** The permission to set the log writer of DriverManager, "setLog". */
public final class SQLPermission extends java.security.BasicPermission {
    public SQLPermission(String name) { super(name); }

    public SQLPermission(String name, String actions) { super(name, actions); }
}
