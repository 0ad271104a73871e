package java.lang;

/** The parsing and the general printing of whole numbers, shared by the wrappers of all four widths. */
final class IntegerText {
    private IntegerText() {}

    /** Parses an optional minus sign and digits into a value from {@code -max - 1} to {@code max}. */
    static long parse(String text, int radix, long max) {
        if (text == null) throw new NumberFormatException("null");
        if (radix < Character.MIN_RADIX) {
            throw new NumberFormatException("radix " + radix + " less than Character.MIN_RADIX");
        }
        if (radix > Character.MAX_RADIX) {
            throw new NumberFormatException("radix " + radix + " greater than Character.MAX_RADIX");
        }
        int length = text.length();
        boolean negative = length > 0 && text.charAt(0) == '-';
        int i = negative ? 1 : 0;
        if (i == length) throw malformed(text);

        // The sum is kept negative, because that side has room for the most negative value.
        long limit = negative ? -max - 1 : -max;
        long limitBeforeShift = limit / radix;
        long sum = 0;
        for (; i < length; i++) {
            int digit = Character.digit(text.charAt(i), radix);
            if (digit < 0 || sum < limitBeforeShift) throw malformed(text);
            sum *= radix;
            if (sum < limit + digit) throw malformed(text);
            sum -= digit;
        }
        return negative ? sum : -sum;
    }

    /** Like {@link #parse}, with the radix given by a prefix: "0x", "0X" or "#" for 16, and "0" for 8. */
    static long decode(String text, long max) {
        String sign = text.startsWith("-") ? "-" : "";
        String digits = text.substring(sign.length());
        int radix = 10;
        if (digits.startsWith("0x") || digits.startsWith("0X") || digits.startsWith("#")) {
            radix = 16;
            digits = digits.substring(digits.startsWith("#") ? 1 : 2);
        } else if (digits.startsWith("0")) {
            radix = 8;
        }
        if (digits.startsWith("-")) throw malformed(text);
        return parse(sign.concat(digits), radix, max);
    }

    /** Parses an int, and refuses one beyond {@code -max - 1} to {@code max} in the words of the narrow types. */
    static int parseNarrow(String text, int radix, int max) {
        int value = (int) parse(text, radix, Integer.MAX_VALUE);
        if (value < -max - 1 || value > max) {
            throw new NumberFormatException("Value out of range. Value:\"" + text + "\" Radix:" + radix);
        }
        return value;
    }

    static int decodeNarrow(String text, int max) {
        int value = (int) decode(text, Integer.MAX_VALUE);
        if (value < -max - 1 || value > max) {
            throw new NumberFormatException("Value " + value + " out of range from input " + text);
        }
        return value;
    }

    static NumberFormatException malformed(String text) {
        return new NumberFormatException("For input string: \"" + text + '"');
    }

    static String toSigned(long value, int radix) {
        if (!Character.isRadix(radix)) radix = 10;
        char[] chars = new char[65];
        int at = chars.length;
        long rest = value < 0 ? value : -value;
        do {
            chars[--at] = Character.forDigit((int) -(rest % radix), radix);
            rest /= radix;
        } while (rest != 0);
        if (value < 0) chars[--at] = '-';
        return new String(chars, at, chars.length - at);
    }

    /** Prints in the radix whose digits hold the given number of bits. */
    static String toUnsigned(long value, int bits) {
        char[] chars = new char[64 / bits + 1];
        int at = chars.length;
        int mask = (1 << bits) - 1;
        do {
            int digit = (int) value & mask;
            chars[--at] = (char) (digit < 10 ? '0' + digit : 'a' - 10 + digit);
            value >>>= bits;
        } while (value != 0);
        return new String(at, chars.length - at, chars);
    }
}
