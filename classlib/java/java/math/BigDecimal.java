package java.math;

/**
 * A decimal number of any size: an unscaled integer and a scale, the number of its digits that lie right of the
 * point, which is never negative. Numbers of equal value but different scales are not equal, though they compare as
 * the same. Text has no exponent: the digits are written out in full.
 */
public class BigDecimal extends Number implements Comparable {
    public static final int ROUND_UP = 0;
    public static final int ROUND_DOWN = 1;
    public static final int ROUND_CEILING = 2;
    public static final int ROUND_FLOOR = 3;
    public static final int ROUND_HALF_UP = 4;
    public static final int ROUND_HALF_DOWN = 5;
    public static final int ROUND_HALF_EVEN = 6;
    public static final int ROUND_UNNECESSARY = 7;

    private static final BigInteger TEN = BigInteger.valueOf(10);

    private final BigInteger intVal;
    private final int scale;

    public BigDecimal(BigInteger unscaled, int scale) {
        if (scale < 0) throw new NumberFormatException("Negative scale");
        intVal = unscaled;
        this.scale = scale;
    }

    public BigDecimal(BigInteger value) { this(value, 0); }

    /** The exact value of the double, whose scale is as small as that allows. */
    public BigDecimal(double value) {
        if (Double.isInfinite(value) || Double.isNaN(value)) throw new NumberFormatException("Infinite or NaN");
        long bits = Double.doubleToLongBits(value);
        int exponent = (int) (bits >> 52 & 0x7FF);
        long fraction = bits & (1L << 52) - 1;
        long significand = exponent == 0 ? fraction << 1 : fraction | 1L << 52;
        exponent -= 1075;
        if (significand == 0) {
            intVal = BigInteger.ZERO;
            scale = 0;
            return;
        }
        for (; (significand & 1) == 0; exponent++) significand >>= 1;
        BigInteger unscaled = BigInteger.valueOf(bits < 0 ? -significand : significand);
        if (exponent < 0) {
            intVal = unscaled.multiply(BigInteger.valueOf(5).pow(-exponent));
            scale = -exponent;
        } else {
            intVal = unscaled.shiftLeft(exponent);
            scale = 0;
        }
    }

    /**
     * Digits with an optional sign, point and exponent ("-1.25E+3"). An exponent that would make the scale negative
     * multiplies the unscaled value instead, with a scale of zero.
     */
    public BigDecimal(String text) {
        if (text.startsWith("+")) {
            text = text.substring(1);
            if (text.length() == 0 || text.charAt(0) == '-') throw new NumberFormatException();
        }
        long exponent = 0;
        int mark = text.indexOf('e') >= 0 ? text.indexOf('e') : text.indexOf('E');
        if (mark >= 0) {
            String written = text.substring(mark + 1);
            if (written.startsWith("+")) {
                written = written.substring(1);
                if (written.startsWith("-") || written.startsWith("+")) throw new NumberFormatException();
            }
            if (mark == 0 || written.length() == 0) throw new NumberFormatException();
            exponent = Integer.parseInt(written);
            text = text.substring(0, mark);
        }
        int point = text.indexOf('.');
        int fractionDigits = 0;
        if (point >= 0) {
            String fraction = text.substring(point + 1);
            if (fraction.startsWith("-")) throw new NumberFormatException();
            fractionDigits = fraction.length();
            text = text.substring(0, point) + fraction;
        }
        BigInteger unscaled = new BigInteger(text);
        long finalScale = fractionDigits - exponent;
        if (finalScale > Integer.MAX_VALUE) throw new NumberFormatException("Final scale out of range");
        if (finalScale < 0) {
            unscaled = timesTenToThe(unscaled, -finalScale);
            finalScale = 0;
        }
        intVal = unscaled;
        scale = (int) finalScale;
    }

    public static BigDecimal valueOf(long unscaled, int scale) {
        return new BigDecimal(BigInteger.valueOf(unscaled), scale);
    }

    public static BigDecimal valueOf(long value) { return valueOf(value, 0); }

    private static BigInteger timesTenToThe(BigInteger value, long power) {
        if (power > Integer.MAX_VALUE) throw new ArithmeticException("Scale out of range");
        return power == 0 ? value : value.multiply(TEN.pow((int) power));
    }

    /** The same value at a scale at least as large as this one's. */
    private BigInteger unscaledAt(int larger) { return timesTenToThe(intVal, (long) larger - scale); }

    public BigDecimal add(BigDecimal other) {
        int common = Math.max(scale, other.scale);
        return new BigDecimal(unscaledAt(common).add(other.unscaledAt(common)), common);
    }

    public BigDecimal subtract(BigDecimal other) { return add(other.negate()); }

    public BigDecimal multiply(BigDecimal other) {
        long product = (long) scale + other.scale;
        if (product > Integer.MAX_VALUE) throw new ArithmeticException("Scale out of range");
        return new BigDecimal(intVal.multiply(other.intVal), (int) product);
    }

    private static void checkRounding(int scale, int roundingMode) {
        if (scale < 0) throw new ArithmeticException("Negative scale");
        if (roundingMode < ROUND_UP || roundingMode > ROUND_UNNECESSARY) {
            throw new IllegalArgumentException("Invalid rounding mode");
        }
    }

    /** The quotient at the given scale, rounded as asked. */
    public BigDecimal divide(BigDecimal divisor, int scale, int roundingMode) {
        checkRounding(scale, roundingMode);
        BigInteger dividend = intVal;
        BigInteger by = divisor.intVal;
        long shift = (long) scale + divisor.scale - this.scale;
        if (shift >= 0) {
            dividend = timesTenToThe(dividend, shift);
        } else {
            by = timesTenToThe(by, -shift);
        }
        BigInteger[] parts = dividend.divideAndRemainder(by);
        BigInteger quotient = parts[0];
        BigInteger remainder = parts[1];
        if (remainder.signum() == 0) return new BigDecimal(quotient, scale);
        if (roundingMode == ROUND_UNNECESSARY) throw new ArithmeticException("Rounding necessary");
        int sign = dividend.signum() * by.signum();
        boolean away;
        if (roundingMode == ROUND_UP) {
            away = true;
        } else if (roundingMode == ROUND_DOWN) {
            away = false;
        } else if (roundingMode == ROUND_CEILING) {
            away = sign > 0;
        } else if (roundingMode == ROUND_FLOOR) {
            away = sign < 0;
        } else {
            int half = remainder.abs().shiftLeft(1).compareTo(by.abs());
            if (half != 0) {
                away = half > 0;
            } else {
                away = roundingMode == ROUND_HALF_UP || roundingMode == ROUND_HALF_EVEN && quotient.testBit(0);
            }
        }
        return new BigDecimal(away ? quotient.add(BigInteger.valueOf(sign)) : quotient, scale);
    }

    public BigDecimal divide(BigDecimal divisor, int roundingMode) { return divide(divisor, scale, roundingMode); }

    public BigDecimal abs() { return signum() < 0 ? negate() : this; }

    public BigDecimal negate() { return new BigDecimal(intVal.negate(), scale); }

    public int signum() { return intVal.signum(); }

    public int scale() { return scale; }

    public BigInteger unscaledValue() { return intVal; }

    public BigDecimal setScale(int scale, int roundingMode) {
        checkRounding(scale, roundingMode);
        if (scale >= this.scale) return new BigDecimal(unscaledAt(scale), scale);
        return divide(valueOf(1), scale, roundingMode);
    }

    /** Fails with ArithmeticException if digits would be lost. */
    public BigDecimal setScale(int scale) { return setScale(scale, ROUND_UNNECESSARY); }

    public BigDecimal movePointLeft(int places) {
        if (places < 0) return movePointRight(-places);
        long moved = (long) scale + places;
        if (moved > Integer.MAX_VALUE) throw new ArithmeticException("Scale out of range");
        return new BigDecimal(intVal, (int) moved);
    }

    public BigDecimal movePointRight(int places) {
        if (places < 0) return movePointLeft(-places);
        if (scale >= places) return new BigDecimal(intVal, scale - places);
        return new BigDecimal(timesTenToThe(intVal, (long) places - scale), 0);
    }

    public int compareTo(BigDecimal other) {
        if (signum() != other.signum()) return signum() > other.signum() ? 1 : -1;
        int common = Math.max(scale, other.scale);
        return unscaledAt(common).compareTo(other.unscaledAt(common));
    }

    public int compareTo(Object other) { return compareTo((BigDecimal) other); }

    /** Equal in value and in scale: 2.0 is not 2.00. */
    public boolean equals(Object other) {
        if (!(other instanceof BigDecimal)) return false;
        BigDecimal decimal = (BigDecimal) other;
        return scale == decimal.scale && intVal.equals(decimal.intVal);
    }

    public int hashCode() { return 31 * intVal.hashCode() + scale; }

    public BigDecimal min(BigDecimal other) { return compareTo(other) < 0 ? this : other; }

    public BigDecimal max(BigDecimal other) { return compareTo(other) > 0 ? this : other; }

    public String toString() {
        if (scale == 0) return intVal.toString();
        String digits = intVal.abs().toString();
        StringBuffer text = new StringBuffer(digits.length() + scale + 3);
        if (signum() < 0) text.append('-');
        int point = digits.length() - scale;
        if (point > 0) {
            text.append(digits.substring(0, point)).append('.').append(digits.substring(point));
        } else {
            text.append("0.");
            for (int i = point; i < 0; i++) text.append('0');
            text.append(digits);
        }
        return text.toString();
    }

    /** The integer part, with the fraction dropped. */
    public BigInteger toBigInteger() { return scale == 0 ? intVal : intVal.divide(TEN.pow(scale)); }

    public int intValue() { return toBigInteger().intValue(); }

    public long longValue() { return toBigInteger().longValue(); }

    public float floatValue() { return Float.parseFloat(toString()); }

    public double doubleValue() { return Double.parseDouble(toString()); }
}
