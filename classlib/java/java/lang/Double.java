package java.lang;

/** A {@code double} as an object, and its conversions to and from text and bits. */
public final class Double extends Number implements Comparable {
    private static final long serialVersionUID = -9172774392245257468L;

    public static final double POSITIVE_INFINITY = 1.0 / 0.0;
    public static final double NEGATIVE_INFINITY = -1.0 / 0.0;
    public static final double NaN = 0.0 / 0.0;
    public static final double MAX_VALUE = 1.7976931348623157e308;
    public static final double MIN_VALUE = 4.9e-324;
    public static final Class TYPE = Class.getPrimitiveClass("double");

    private static final long CANONICAL_NAN_BITS = 0x7FF8000000000000L;

    private final double value;

    public Double(double value) { this.value = value; }

    public Double(String text) throws NumberFormatException { value = parseDouble(text); }

    /** The fewest digits that read back as the same value. */
    public static native String toString(double value);

    public static double parseDouble(String text) throws NumberFormatException {
        return parseChecked(DecimalText.check(text));
    }

    private static native double parseChecked(String text);

    public static Double valueOf(String text) throws NumberFormatException { return new Double(parseDouble(text)); }

    public static boolean isNaN(double value) { return value != value; }

    public static boolean isInfinite(double value) { return value == POSITIVE_INFINITY || value == NEGATIVE_INFINITY; }

    public static long doubleToLongBits(double value) {
        return value != value ? CANONICAL_NAN_BITS : doubleToRawLongBits(value);
    }

    public static native long doubleToRawLongBits(double value);

    public static native double longBitsToDouble(long bits);

    /** A total order, in which -0 comes before 0 and NaN comes last. */
    public static int compare(double a, double b) {
        if (a < b) return -1;
        if (a > b) return 1;
        long aBits = doubleToLongBits(a);
        long bBits = doubleToLongBits(b);
        return aBits == bBits ? 0 : aBits < bBits ? -1 : 1;
    }

    public boolean isNaN() { return isNaN(value); }

    public boolean isInfinite() { return isInfinite(value); }

    public int intValue() { return (int) value; }

    public long longValue() { return (long) value; }

    public float floatValue() { return (float) value; }

    public double doubleValue() { return value; }

    public String toString() { return toString(value); }

    public int hashCode() {
        long bits = doubleToLongBits(value);
        return (int) (bits ^ bits >>> 32);
    }

    public boolean equals(Object other) {
        return other instanceof Double && compare(value, ((Double) other).value) == 0;
    }

    public int compareTo(Double other) { return compare(value, other.value); }

    public int compareTo(Object other) { return compare(value, ((Double) other).value); }
}
