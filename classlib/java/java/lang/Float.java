package java.lang;

/** A {@code float} as an object, and its conversions to and from text and bits. */
public final class Float extends Number implements Comparable {
    private static final long serialVersionUID = -2671257302660747028L;

    public static final float POSITIVE_INFINITY = 1.0f / 0.0f;
    public static final float NEGATIVE_INFINITY = -1.0f / 0.0f;
    public static final float NaN = 0.0f / 0.0f;
    public static final float MAX_VALUE = 3.4028235e38f;
    public static final float MIN_VALUE = 1.4e-45f;
    public static final Class TYPE = Class.getPrimitiveClass("float");

    private static final int CANONICAL_NAN_BITS = 0x7FC00000;

    private final float value;

    public Float(float value) { this.value = value; }

    public Float(double value) { this.value = (float) value; }

    public Float(String text) throws NumberFormatException { value = parseFloat(text); }

    /** The fewest digits that read back as the same value. */
    public static native String toString(float value);

    public static float parseFloat(String text) throws NumberFormatException {
        return parseChecked(DecimalText.check(text));
    }

    private static native float parseChecked(String text);

    public static Float valueOf(String text) throws NumberFormatException { return new Float(parseFloat(text)); }

    public static boolean isNaN(float value) { return value != value; }

    public static boolean isInfinite(float value) { return value == POSITIVE_INFINITY || value == NEGATIVE_INFINITY; }

    public static int floatToIntBits(float value) {
        return value != value ? CANONICAL_NAN_BITS : floatToRawIntBits(value);
    }

    public static native int floatToRawIntBits(float value);

    public static native float intBitsToFloat(int bits);

    /** A total order, in which -0 comes before 0 and NaN comes last. */
    public static int compare(float a, float b) {
        if (a < b) return -1;
        if (a > b) return 1;
        int aBits = floatToIntBits(a);
        int bBits = floatToIntBits(b);
        return aBits == bBits ? 0 : aBits < bBits ? -1 : 1;
    }

    public boolean isNaN() { return isNaN(value); }

    public boolean isInfinite() { return isInfinite(value); }

    public int intValue() { return (int) value; }

    public long longValue() { return (long) value; }

    public float floatValue() { return value; }

    public double doubleValue() { return value; }

    public String toString() { return toString(value); }

    public int hashCode() { return floatToIntBits(value); }

    public boolean equals(Object other) { return other instanceof Float && compare(value, ((Float) other).value) == 0; }

    public int compareTo(Float other) { return compare(value, other.value); }

    public int compareTo(Object other) { return compare(value, ((Float) other).value); }
}
