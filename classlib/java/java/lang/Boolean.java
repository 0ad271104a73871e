package java.lang;

import java.io.Serializable;

/** A {@code boolean} as an object. */
public final class Boolean implements Serializable {
    private static final long serialVersionUID = -3665804199014368530L;

    public static final Boolean TRUE = new Boolean(true);
    public static final Boolean FALSE = new Boolean(false);
    public static final Class TYPE = Class.getPrimitiveClass("boolean");

    private final boolean value;

    public Boolean(boolean value) { this.value = value; }

    public Boolean(String text) { value = "true".equalsIgnoreCase(text); }

    public static Boolean valueOf(boolean value) { return value ? TRUE : FALSE; }

    public static Boolean valueOf(String text) { return valueOf("true".equalsIgnoreCase(text)); }

    public static boolean getBoolean(String property) {
        return valueOf(System.getPropertyIfNamed(property)).value;
    }

    public static String toString(boolean value) { return value ? "true" : "false"; }

    public boolean booleanValue() { return value; }

    public String toString() { return toString(value); }

    public int hashCode() { return value ? 1231 : 1237; }

    public boolean equals(Object other) { return other instanceof Boolean && ((Boolean) other).value == value; }
}
