package java.lang;

/** A {@code short} as an object, and its conversions to and from text. */
public final class Short extends Number implements Comparable {
    private static final long serialVersionUID = 7515723908773894738L;

    public static final short MIN_VALUE = -32768;
    public static final short MAX_VALUE = 32767;
    public static final Class TYPE = Class.getPrimitiveClass("short");

    private final short value;

    public Short(short value) { this.value = value; }

    public Short(String text) throws NumberFormatException { value = parseShort(text); }

    public static String toString(short value) { return Integer.toString(value); }

    public static short parseShort(String text) throws NumberFormatException { return parseShort(text, 10); }

    public static short parseShort(String text, int radix) throws NumberFormatException {
        return (short) IntegerText.parseNarrow(text, radix, MAX_VALUE);
    }

    public static Short valueOf(String text) throws NumberFormatException { return new Short(parseShort(text)); }

    public static Short valueOf(String text, int radix) throws NumberFormatException {
        return new Short(parseShort(text, radix));
    }

    public static Short decode(String text) throws NumberFormatException {
        return new Short((short) IntegerText.decodeNarrow(text, MAX_VALUE));
    }

    public int intValue() { return value; }

    public long longValue() { return value; }

    public float floatValue() { return value; }

    public double doubleValue() { return value; }

    public String toString() { return Integer.toString(value); }

    public int hashCode() { return value; }

    public boolean equals(Object other) { return other instanceof Short && ((Short) other).value == value; }

    public int compareTo(Short other) { return value - other.value; }

    public int compareTo(Object other) { return compareTo((Short) other); }
}
