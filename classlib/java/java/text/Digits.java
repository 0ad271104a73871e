package java.text;

/**
 * The decimal digits of a magnitude, as {@code 0.d1d2d3... * 10^decimalAt}, without leading or trailing zeros. A
 * double brings the digits of its shortest text, so 0.125 and 1234.565 are rounded as the decimals they print as;
 * rounding is half to even.
 */
final class Digits {
    char[] digits = new char[20];
    int count;
    int decimalAt;

    boolean isZero() { return count == 0; }

    void clear() { count = decimalAt = 0; }

    void append(char digit) {
        if (count == digits.length) {
            char[] longer = new char[count * 2];
            System.arraycopy(digits, 0, longer, 0, count);
            digits = longer;
        }
        digits[count++] = digit;
    }

    /**
     * Keeps {@code maximum} digits after the point if {@code fixedPoint}, otherwise that many significant digits
     * (zero keeps all).
     */
    void set(double magnitude, int maximum, boolean fixedPoint) {
        String text = Double.toString(magnitude);
        clear();
        int exponent = text.indexOf('E');
        int end = exponent < 0 ? text.length() : exponent;
        int point = -1;
        for (int i = 0; i < end; i++) {
            char ch = text.charAt(i);
            if (ch == '.') {
                point = count;
            } else if (ch != '0' || count > 0) {
                append(ch);
            } else if (point >= 0) {
                decimalAt--; // A zero between the point and the first significant digit.
            }
        }
        decimalAt += point < 0 ? count : point;
        if (count == 0) decimalAt = 0;
        if (exponent >= 0) decimalAt += Integer.parseInt(text.substring(exponent + 1));
        trimZeros();
        if (fixedPoint) {
            if (-decimalAt > maximum) {
                clear();
                return;
            }
            if (-decimalAt == maximum) {
                boolean up = roundsUp(0);
                clear();
                if (up) {
                    append('1');
                    decimalAt = 1 - maximum;
                }
                return;
            }
            round(decimalAt + maximum);
        } else if (maximum > 0) {
            round(maximum);
        }
    }

    /** Keeps {@code maximum} significant digits; zero keeps all. */
    void set(long magnitude, int maximum) {
        String text = String.valueOf(magnitude);
        clear();
        for (int i = text.charAt(0) == '-' ? 1 : 0; i < text.length(); i++) append(text.charAt(i));
        decimalAt = count;
        while (count > 0 && digits[0] == '0') {
            System.arraycopy(digits, 1, digits, 0, --count);
            decimalAt--;
        }
        trimZeros();
        if (maximum > 0) round(maximum);
    }

    /** Keeps the first {@code kept} digits. */
    private void round(int kept) {
        if (kept < 0 || kept >= count) return;
        if (roundsUp(kept)) {
            int i = kept - 1;
            for (; i >= 0 && digits[i] == '9'; i--) {}
            if (i < 0) {
                digits[0] = '1';
                decimalAt++;
                kept = 1;
            } else {
                digits[i]++;
                kept = i + 1;
            }
        }
        count = kept;
        trimZeros();
    }

    private boolean roundsUp(int kept) {
        if (kept >= count || digits[kept] < '5') return false;
        if (digits[kept] > '5') return true;
        for (int i = kept + 1; i < count; i++) {
            if (digits[i] != '0') return true;
        }
        return kept > 0 && (digits[kept - 1] - '0') % 2 != 0;
    }

    private void trimZeros() {
        while (count > 0 && digits[count - 1] == '0') count--;
        if (count == 0) decimalAt = 0;
    }

    /** A negative zero does not fit unless it may be read as zero. */
    boolean fitsIntoLong(boolean positive, boolean zeroMaySign) {
        if (isZero()) return positive || zeroMaySign;
        if (decimalAt < count || decimalAt > 19) return false;
        if (decimalAt < 19) return true;
        String limit = positive ? "9223372036854775807" : "9223372036854775808";
        for (int i = 0; i < 19; i++) {
            char digit = i < count ? digits[i] : '0';
            if (digit != limit.charAt(i)) return digit < limit.charAt(i);
        }
        return true;
    }

    /** Long.MIN_VALUE comes back as itself. */
    long getLong() {
        long value = 0;
        for (int i = 0; i < decimalAt; i++) value = value * 10 + (i < count ? digits[i] - '0' : 0);
        return value;
    }

    double getDouble() {
        if (isZero()) return 0.0;
        return Double.parseDouble("0." + new String(digits, 0, count) + 'E' + decimalAt);
    }
}
