package java.lang;

/** An {@code int} as an object, and its conversions to and from text. */
public final class Integer extends Number implements Comparable {
    private static final long serialVersionUID = 1360826667806852920L;

    public static final int MIN_VALUE = 0x80000000;
    public static final int MAX_VALUE = 0x7FFFFFFF;
    public static final Class TYPE = Class.getPrimitiveClass("int");

    private static final long UNSIGNED_MASK = 0xFFFFFFFFL;
    /** No decimal number of this many digits overflows. */
    private static final int SAFE_DIGITS = 9;

    /** The most characters that the decimal form of an int takes, the sign included. */
    static final int MOST_DECIMAL_CHARS = 11;

    private final int value;

    public Integer(int value) { this.value = value; }

    public Integer(String text) throws NumberFormatException { value = parseInt(text); }

    public static String toString(int value) {
        int length = decimalLength(value);
        char[] chars = new char[length];
        putDecimal(chars, 0, value);
        return new String(0, length, chars);
    }

    /** The number of characters in the decimal form, with the sign. */
    static int decimalLength(int value) {
        if (value < 0) return value == MIN_VALUE ? 11 : decimalLength(-value) + 1;
        if (value < 100000) return value < 100 ? (value < 10 ? 1 : 2) : value < 1000 ? 3 : value < 10000 ? 4 : 5;
        return value < 10000000 ? (value < 1000000 ? 6 : 7) : value < 100000000 ? 8 : value < 1000000000 ? 9 : 10;
    }

    /**
     * Writes the decimal form from {@code at}, where there must be room for {@link #decimalLength} characters, and
     * answers where it ends. Native code does it in less time than it takes to interpret the loop over two digits.
     */
    static native int putDecimal(char[] chars, int at, int value);

    public static String toString(int value, int radix) { return IntegerText.toSigned(value, radix); }

    public static String toHexString(int value) { return IntegerText.toUnsigned(value & UNSIGNED_MASK, 4); }

    public static String toOctalString(int value) { return IntegerText.toUnsigned(value & UNSIGNED_MASK, 3); }

    public static String toBinaryString(int value) { return IntegerText.toUnsigned(value & UNSIGNED_MASK, 1); }

    public static int parseInt(String text) throws NumberFormatException {
        // A few plain digits are by far the commonest case, and need no range checks.
        if (text == null || text.count == 0 || text.count > SAFE_DIGITS) return parseInt(text, 10);
        char[] chars = text.value;
        int sum = 0;
        for (int i = text.offset, end = i + text.count; i < end; i++) {
            int digit = chars[i] - '0';
            if (digit < 0 || digit > 9) return parseInt(text, 10);
            sum = sum * 10 + digit;
        }
        return sum;
    }

    public static int parseInt(String text, int radix) throws NumberFormatException {
        return (int) IntegerText.parse(text, radix, MAX_VALUE);
    }

    public static Integer valueOf(String text) throws NumberFormatException { return new Integer(parseInt(text)); }

    public static Integer valueOf(String text, int radix) throws NumberFormatException {
        return new Integer(parseInt(text, radix));
    }

    public static Integer decode(String text) throws NumberFormatException {
        return new Integer((int) IntegerText.decode(text, MAX_VALUE));
    }

    public static Integer getInteger(String property) { return getInteger(property, null); }

    public static Integer getInteger(String property, int fallback) {
        return getInteger(property, new Integer(fallback));
    }

    public static Integer getInteger(String property, Integer fallback) {
        Long number = Long.getLong(property);
        return number != null && number.intValue() == number.longValue() ? new Integer(number.intValue()) : fallback;
    }

    public int intValue() { return value; }

    public long longValue() { return value; }

    public float floatValue() { return value; }

    public double doubleValue() { return value; }

    public String toString() { return toString(value); }

    public int hashCode() { return value; }

    public boolean equals(Object other) { return other instanceof Integer && ((Integer) other).value == value; }

    public int compareTo(Integer other) { return compareTo((Object) other); }

    public int compareTo(Object other) {
        int theirs = ((Integer) other).value;
        return value < theirs ? -1 : value == theirs ? 0 : 1;
    }
}
