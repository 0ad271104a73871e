package java.math;

/**
 * A decimal number of any size: an unscaled integer and a scale, the number of its digits that lie right of the
 * point, which is never negative. Numbers of equal value but different scales are not equal, though they compare as
 * the same. Text has no exponent: the digits are written out in full.
 *
 * A scale may be as large as an int allows, but the unscaled value is a BigInteger, whose bit length must fit an int
 * too. An operation that would need a longer one (adding 1 to 1E-2147483647, or setting the scale of 1 to
 * 2147483647) fails with ArithmeticException before it multiplies by the power of ten, which would take hours. So the
 * operations whose answers need no such power, comparing, rounding away digits and conversions, do without it.
 */
public class BigDecimal extends Number implements Comparable {
    private static final long serialVersionUID = 6108874887143696463L;

    public static final int ROUND_UP = 0;
    public static final int ROUND_DOWN = 1;
    public static final int ROUND_CEILING = 2;
    public static final int ROUND_FLOOR = 3;
    public static final int ROUND_HALF_UP = 4;
    public static final int ROUND_HALF_DOWN = 5;
    public static final int ROUND_HALF_EVEN = 6;
    public static final int ROUND_UNNECESSARY = 7;

    private static final BigInteger TEN = BigInteger.valueOf(10);
    /** Bounds on the number of decimal digits of a number of so many bits: each bit is log10(2) of a digit. */
    private static final double DIGITS_PER_BIT = 0.30102999566398120;
    private static final double BITS_PER_DIGIT = 3.3219280948873623;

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
            try {
                unscaled = timesTenToThe(unscaled, -finalScale);
            } catch (ArithmeticException tooLong) {
                throw new NumberFormatException("Exponent out of range");
            }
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
        if (power == 0 || value.signum() == 0) return value;
        BigInteger.checkBitLength(value.abs().bitLength() - 1 + (long) (power * BITS_PER_DIGIT));
        return value.multiply(TEN.pow((int) power));
    }

    /** A nonzero number of so many bits has at least this many decimal digits. */
    private static long fewestDigits(int bits) { return Math.max(1, (long) ((bits - 1) * DIGITS_PER_BIT)); }

    /** And fewer than this many. */
    private static long mostDigits(int bits) { return (long) (bits * DIGITS_PER_BIT) + 2; }

    /** Bounds on the power of ten that the first digit of this nonzero number stands for. */
    private long lowestLead() { return fewestDigits(intVal.abs().bitLength()) - 1 - scale; }

    private long highestLead() { return mostDigits(intVal.abs().bitLength()) - 1 - scale; }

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
        if (divisor.signum() == 0) throw new ArithmeticException("BigInteger divide by zero");
        int sign = signum() * divisor.signum();
        if (sign == 0) return new BigDecimal(BigInteger.ZERO, scale);
        long shift = (long) scale + divisor.scale - this.scale;
        long divisorDigits = fewestDigits(divisor.intVal.abs().bitLength());
        if (shift < 0 && divisorDigits - 1 - shift > mostDigits(intVal.abs().bitLength())) {
            // The divisor, scaled, is more than ten times the dividend: the quotient is zero, and less than half.
            return rounded(BigInteger.ZERO, sign, -1, scale, roundingMode);
        }
        BigInteger dividend = shift >= 0 ? timesTenToThe(intVal, shift) : intVal;
        BigInteger by = shift >= 0 ? divisor.intVal : timesTenToThe(divisor.intVal, -shift);
        BigInteger[] parts = dividend.divideAndRemainder(by);
        if (parts[1].signum() == 0) return new BigDecimal(parts[0], scale);
        return rounded(parts[0], sign, parts[1].abs().shiftLeft(1).compareTo(by.abs()), scale, roundingMode);
    }

    /**
     * The quotient of an inexact division, rounded: {@code half} compares the remainder with half the divisor, and
     * {@code sign} is the sign of the exact quotient.
     */
    private static BigDecimal rounded(BigInteger quotient, int sign, int half, int scale, int roundingMode) {
        boolean away;
        if (roundingMode == ROUND_UNNECESSARY) {
            throw new ArithmeticException("Rounding necessary");
        } else if (roundingMode == ROUND_UP) {
            away = true;
        } else if (roundingMode == ROUND_DOWN) {
            away = false;
        } else if (roundingMode == ROUND_CEILING) {
            away = sign > 0;
        } else if (roundingMode == ROUND_FLOOR) {
            away = sign < 0;
        } else if (half != 0) {
            away = half > 0;
        } else {
            away = roundingMode == ROUND_HALF_UP || roundingMode == ROUND_HALF_EVEN && quotient.testBit(0);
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

    public BigDecimal movePointLeft(int places) { return movePoint(-(long) places); }

    public BigDecimal movePointRight(int places) { return movePoint(places); }

    /** A long, since the places to the left may be 2147483648. */
    private BigDecimal movePoint(long placesRight) {
        long moved = scale - placesRight;
        if (moved > Integer.MAX_VALUE) throw new ArithmeticException("Scale out of range");
        if (moved >= 0) return new BigDecimal(intVal, (int) moved);
        return new BigDecimal(timesTenToThe(intVal, -moved), 0);
    }

    public int compareTo(BigDecimal other) {
        if (signum() != other.signum()) return signum() > other.signum() ? 1 : -1;
        if (signum() == 0) return 0;
        // Numbers whose first digits stand far apart compare by those places; the others' scales differ by about as
        // many digits as their unscaled values do, and either scales to the other's at little cost.
        if (highestLead() < other.lowestLead()) return -signum();
        if (lowestLead() > other.highestLead()) return signum();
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
        long length = Math.max(digits.length(), (long) scale + 1) + 2;
        if (length > Integer.MAX_VALUE) throw new OutOfMemoryError("The text of a decimal of scale " + scale);
        StringBuffer text = new StringBuffer((int) length);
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
    public BigInteger toBigInteger() { return setScale(0, ROUND_DOWN).intVal; }

    public int intValue() { return toBigInteger().intValue(); }

    public long longValue() { return toBigInteger().longValue(); }

    /** Through text with an exponent, which stays short whatever the scale. */
    public float floatValue() { return Float.parseFloat(scientific()); }

    public double doubleValue() { return Double.parseDouble(scientific()); }

    private String scientific() { return scale == 0 ? intVal.toString() : intVal + "E-" + scale; }

    private void readObject(java.io.ObjectInputStream in) throws java.io.IOException, ClassNotFoundException {
        in.defaultReadObject();
        if (intVal == null) throw new java.io.StreamCorruptedException("BigDecimal: null intVal");
        if (scale < 0) throw new java.io.StreamCorruptedException("BigDecimal: negative scale");
    }
}
