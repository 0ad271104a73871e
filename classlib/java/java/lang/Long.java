package java.lang;

/** A {@code long} as an object, and its conversions to and from text. */
public final class Long extends Number implements Comparable {
    private static final long serialVersionUID = 4290774380558885855L;

    public static final long MIN_VALUE = 0x8000000000000000L;
    public static final long MAX_VALUE = 0x7FFFFFFFFFFFFFFFL;
    public static final Class TYPE = Class.getPrimitiveClass("long");

    private static final int GROUP_DIGITS = 9;
    private static final long GROUP = 1000000000L;

    private final long value;

    public Long(long value) { this.value = value; }

    public Long(String text) throws NumberFormatException { value = parseLong(text); }

    // Division of longs is slow, so the digits are split off nine at a time and printed as ints.
    public static String toString(long value) {
        char[] chars = new char[20];
        int at = chars.length;
        while ((int) value != value) {
            long quotient = value / GROUP;
            int group = (int) (value - quotient * GROUP);
            if (group < 0) group = -group;
            for (int stop = at - GROUP_DIGITS; at > stop; group /= 10) chars[--at] = (char) ('0' + group % 10);
            value = quotient;
        }
        at -= Integer.decimalLength((int) value);
        Integer.putDecimal(chars, at, (int) value);
        return new String(at, chars.length - at, chars);
    }

    public static String toString(long value, int radix) { return IntegerText.toSigned(value, radix); }

    public static String toHexString(long value) { return IntegerText.toUnsigned(value, 4); }

    public static String toOctalString(long value) { return IntegerText.toUnsigned(value, 3); }

    public static String toBinaryString(long value) { return IntegerText.toUnsigned(value, 1); }

    public static long parseLong(String text) throws NumberFormatException { return parseLong(text, 10); }

    public static long parseLong(String text, int radix) throws NumberFormatException {
        return IntegerText.parse(text, radix, MAX_VALUE);
    }

    public static Long valueOf(String text) throws NumberFormatException { return new Long(parseLong(text)); }

    public static Long valueOf(String text, int radix) throws NumberFormatException {
        return new Long(parseLong(text, radix));
    }

    public static Long decode(String text) throws NumberFormatException {
        return new Long(IntegerText.decode(text, MAX_VALUE));
    }

    public static Long getLong(String property) { return getLong(property, null); }

    public static Long getLong(String property, long fallback) { return getLong(property, new Long(fallback)); }

    public static Long getLong(String property, Long fallback) {
        String text = System.getPropertyIfNamed(property);
        try {
            return text == null ? fallback : decode(text);
        } catch (NumberFormatException notANumber) {
            return fallback;
        }
    }

    public int intValue() { return (int) value; }

    public long longValue() { return value; }

    public float floatValue() { return value; }

    public double doubleValue() { return value; }

    public String toString() { return toString(value); }

    public int hashCode() { return (int) (value ^ value >>> 32); }

    public boolean equals(Object other) { return other instanceof Long && ((Long) other).value == value; }

    public int compareTo(Long other) { return compareTo((Object) other); }

    public int compareTo(Object other) {
        long theirs = ((Long) other).value;
        return value < theirs ? -1 : value == theirs ? 0 : 1;
    }
}
