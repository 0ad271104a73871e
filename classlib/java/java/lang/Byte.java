package java.lang;

/** A {@code byte} as an object, and its conversions to and from text. */
public final class Byte extends Number implements Comparable {
    private static final long serialVersionUID = -7183698231559129828L;

    public static final byte MIN_VALUE = -128;
    public static final byte MAX_VALUE = 127;
    public static final Class TYPE = Class.getPrimitiveClass("byte");

    private final byte value;

    public Byte(byte value) { this.value = value; }

    public Byte(String text) throws NumberFormatException { value = parseByte(text); }

    public static String toString(byte value) { return Integer.toString(value); }

    public static byte parseByte(String text) throws NumberFormatException { return parseByte(text, 10); }

    public static byte parseByte(String text, int radix) throws NumberFormatException {
        return (byte) IntegerText.parseNarrow(text, radix, MAX_VALUE);
    }

    public static Byte valueOf(String text) throws NumberFormatException { return new Byte(parseByte(text)); }

    public static Byte valueOf(String text, int radix) throws NumberFormatException {
        return new Byte(parseByte(text, radix));
    }

    public static Byte decode(String text) throws NumberFormatException {
        return new Byte((byte) IntegerText.decodeNarrow(text, MAX_VALUE));
    }

    public int intValue() { return value; }

    public long longValue() { return value; }

    public float floatValue() { return value; }

    public double doubleValue() { return value; }

    public String toString() { return Integer.toString(value); }

    public int hashCode() { return value; }

    public boolean equals(Object other) { return other instanceof Byte && ((Byte) other).value == value; }

    public int compareTo(Byte other) { return value - other.value; }

    public int compareTo(Object other) { return compareTo((Byte) other); }
}
