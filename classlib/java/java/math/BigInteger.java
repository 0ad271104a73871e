package java.math;

import java.util.Random;

/**
 * An immutable integer of any size whose bit length an int can give. The operations on bits see it in two's
 * complement, with an endless sign. An operation whose result would be longer fails with ArithmeticException before
 * it builds anything, since building it could take hours.
 */
public class BigInteger extends Number implements Comparable {
    public static final BigInteger ZERO = valueOf(0);
    public static final BigInteger ONE = valueOf(1);

    private static final BigInteger TWO = valueOf(2);
    private static final int DEFAULT_CERTAINTY = 100;
    private static final long MOST_BITS = Integer.MAX_VALUE;
    private static final int MOST_WORDS = 1 << 26;

    private final int signum;
    private final int[] magnitude;

    // Construction

    /** Adopts a trimmed magnitude. The sign of zero is ignored. */
    private BigInteger(int[] magnitude, int signum) {
        // The longest magnitude is 2^26 words whose top bit is clear: one bit more, and its length is 2^31.
        if (magnitude.length > MOST_WORDS || magnitude.length == MOST_WORDS && magnitude[MOST_WORDS - 1] < 0) {
            checkBitLength(MOST_BITS + 1);
        }
        this.magnitude = magnitude;
        this.signum = magnitude.length == 0 ? 0 : signum;
    }

    private BigInteger(BigInteger value) { this(value.magnitude, value.signum); }

    public BigInteger(String text) { this(text, 10); }

    public BigInteger(String text, int radix) { this(parse(text, radix)); }

    public BigInteger(byte[] twosComplement) { this(fromBytes(twosComplement)); }

    public BigInteger(int signum, byte[] magnitude) {
        this(Natural.trim(toWords(magnitude, 0)), signum);
        if (signum < -1 || signum > 1) throw new NumberFormatException("Invalid signum value");
        if (signum == 0 && this.magnitude.length > 0) throw new NumberFormatException("signum-magnitude mismatch");
    }

    public BigInteger(int bitCount, Random random) { this(1, randomBytes(bitCount, random)); }

    public BigInteger(int bitLength, int certainty, Random random) { this(randomPrime(bitLength, certainty, random)); }

    public static BigInteger valueOf(long value) {
        return fromTwosComplement(new int[] {(int) value, (int) (value >> 32)});
    }

    public static BigInteger probablePrime(int bitLength, Random random) {
        return randomPrime(bitLength, DEFAULT_CERTAINTY, random);
    }

    /** The most digits whose value always fits an int. */
    private static int groupLength(int radix) {
        int length = 0;
        for (long limit = radix; limit <= Integer.MAX_VALUE; limit *= radix) length++;
        return length;
    }

    private static BigInteger parse(String text, int radix) {
        if (radix < Character.MIN_RADIX || radix > Character.MAX_RADIX) {
            throw new NumberFormatException("Radix out of range");
        }
        int start = text.startsWith("-") ? 1 : 0;
        if (start == text.length() || text.indexOf('-', start) >= 0) throw new NumberFormatException(text);
        BigInteger value = ZERO;
        for (int at = start, step = groupLength(radix); at < text.length(); at += step) {
            String group = text.substring(at, Math.min(at + step, text.length()));
            value = value.multiply(valueOf(radix).pow(group.length())).add(valueOf(Integer.parseInt(group, radix)));
        }
        return start == 0 ? value : value.negate();
    }

    private static BigInteger fromBytes(byte[] bytes) {
        if (bytes.length == 0) throw new NumberFormatException("Zero length BigInteger");
        return fromTwosComplement(toWords(bytes, bytes[0] >> 7));
    }

    /** The bytes have the most significant first, and are extended with {@code fill}. */
    private static int[] toWords(byte[] bytes, int fill) {
        int[] words = new int[bytes.length / 4 + 1];
        for (int i = 0; i < words.length * 4; i++) {
            words[i / 4] |= ((i < bytes.length ? bytes[bytes.length - 1 - i] : fill) & 0xFF) << i * 8;
        }
        return words;
    }

    private static byte[] randomBytes(int bitCount, Random random) {
        if (bitCount < 0) throw new IllegalArgumentException("numBits must be non-negative");
        byte[] bytes = new byte[bitCount + 7 >>> 3];
        random.nextBytes(bytes);
        if (bytes.length > 0) bytes[0] &= 0xFF >> (-bitCount & 7);
        return bytes;
    }

    private static BigInteger randomPrime(int bitLength, int certainty, Random random) {
        if (bitLength < 2) throw new ArithmeticException("bitLength < 2");
        while (true) {
            BigInteger candidate = new BigInteger(bitLength, random).setBit(bitLength - 1);
            if (candidate.isProbablePrime(certainty)) return candidate;
        }
    }

    /** Refuses a result longer than a bit length can say; operations call it with a bound before they work. */
    static void checkBitLength(long bits) {
        if (bits > MOST_BITS) throw new ArithmeticException("BigInteger would overflow supported range");
    }

    // Arithmetic

    public int signum() { return signum; }

    public BigInteger negate() { return new BigInteger(magnitude, -signum); }

    public BigInteger abs() { return signum < 0 ? negate() : this; }

    public BigInteger add(BigInteger other) {
        if (signum == other.signum) return new BigInteger(Natural.add(magnitude, other.magnitude), signum);
        if (Natural.compare(magnitude, other.magnitude) < 0) return other.add(this);
        return new BigInteger(Natural.subtract(magnitude, other.magnitude), signum);
    }

    public BigInteger subtract(BigInteger other) { return add(other.negate()); }

    public BigInteger multiply(BigInteger other) {
        long bits = (long) Natural.bitLength(magnitude) + Natural.bitLength(other.magnitude);
        if (signum != 0 && other.signum != 0) checkBitLength(bits - 1);
        return new BigInteger(Natural.multiply(magnitude, other.magnitude), signum * other.signum);
    }

    public BigInteger[] divideAndRemainder(BigInteger divisor) {
        if (divisor.signum == 0) throw new ArithmeticException("BigInteger divide by zero");
        int[][] parts = Natural.divide(magnitude, divisor.magnitude);
        return new BigInteger[] {new BigInteger(parts[0], signum * divisor.signum), new BigInteger(parts[1], signum)};
    }

    public BigInteger divide(BigInteger divisor) { return divideAndRemainder(divisor)[0]; }

    public BigInteger remainder(BigInteger divisor) { return divideAndRemainder(divisor)[1]; }

    public BigInteger pow(int exponent) {
        if (exponent < 0) throw new ArithmeticException("Negative exponent");
        if (exponent <= 1) return exponent == 0 ? ONE : this;
        if (Natural.bitLength(magnitude) <= 1) return signum < 0 && exponent % 2 == 0 ? ONE : this;
        // The power has at least (bits - 1) × exponent + 1 bits, which is exact for a power of two, and more than
        // exponent × log2(this), which is closer for the others.
        long fewestBits = (long) (Natural.bitLength(magnitude) - 1) * exponent + 1;
        checkBitLength(Math.max(fewestBits, (long) (exponent * Natural.log2Below(magnitude))));
        BigInteger root = pow(exponent / 2);
        return exponent % 2 == 0 ? root.multiply(root) : root.multiply(root).multiply(this);
    }

    public BigInteger gcd(BigInteger other) {
        BigInteger a = abs();
        for (BigInteger b = other.abs(), rest; b.signum != 0; a = b, b = rest) rest = a.remainder(b);
        return a;
    }

    public BigInteger mod(BigInteger modulus) {
        if (modulus.signum <= 0) throw new ArithmeticException("BigInteger: modulus not positive");
        BigInteger rest = remainder(modulus);
        return rest.signum < 0 ? rest.add(modulus) : rest;
    }

    public BigInteger modPow(BigInteger exponent, BigInteger modulus) {
        if (exponent.signum < 0) return modInverse(modulus).modPow(exponent.negate(), modulus);
        BigInteger base = mod(modulus);
        BigInteger result = ONE.mod(modulus);
        for (int bit = exponent.bitLength() - 1; bit >= 0; bit--) {
            result = result.multiply(result).remainder(modulus);
            if (exponent.testBit(bit)) result = result.multiply(base).remainder(modulus);
        }
        return result;
    }

    // Euclid's algorithm, in which each remainder stays congruent to this number times its factor.
    public BigInteger modInverse(BigInteger modulus) {
        BigInteger[] remainders = {modulus, mod(modulus)};
        BigInteger[] factors = {ZERO, ONE};
        while (remainders[1].signum != 0) {
            BigInteger[] step = remainders[0].divideAndRemainder(remainders[1]);
            remainders = new BigInteger[] {remainders[1], step[1]};
            factors = new BigInteger[] {factors[1], factors[0].subtract(step[0].multiply(factors[1]))};
        }
        if (!remainders[0].equals(ONE)) throw new ArithmeticException("BigInteger not invertible.");
        return factors[0].mod(modulus);
    }

    // The test of Miller and Rabin: a composite number passes a round with a chance of at most a quarter.
    public boolean isProbablePrime(int certainty) {
        if (certainty <= 0) return true;
        BigInteger candidate = abs();
        if (candidate.bitLength() <= 2) return candidate.bitLength() == 2;
        if (!candidate.testBit(0)) return false;
        Random random = new Random();
        BigInteger baseCount = candidate.subtract(valueOf(3));
        for (int rounds = (Math.min(certainty, DEFAULT_CERTAINTY) + 1) / 2; rounds > 0; rounds--) {
            BigInteger base = new BigInteger(candidate.bitLength() + 8, random).mod(baseCount).add(TWO);
            if (candidate.isShownCompositeBy(base)) return false;
        }
        return true;
    }

    private boolean isShownCompositeBy(BigInteger base) {
        BigInteger minusOne = subtract(ONE);
        int twos = minusOne.getLowestSetBit();
        BigInteger power = base.modPow(minusOne.shiftRight(twos), this);
        if (power.equals(ONE)) return false;
        for (; twos > 0; twos--, power = power.multiply(power).remainder(this)) {
            if (power.equals(minusOne)) return false;
        }
        return true;
    }

    // Bits

    private int[] toTwosComplement(int length) {
        int[] words = Natural.resize(magnitude, length);
        return signum < 0 ? negateInPlace(words) : words;
    }

    private static BigInteger fromTwosComplement(int[] words) {
        boolean negative = words[words.length - 1] < 0;
        return new BigInteger(Natural.trim(negative ? negateInPlace(words) : words), negative ? -1 : 1);
    }

    private static int[] negateInPlace(int[] words) {
        boolean carry = true;
        for (int i = 0; i < words.length; i++) {
            words[i] = carry ? -words[i] : ~words[i];
            carry &= words[i] == 0;
        }
        return words;
    }

    public BigInteger not() { return negate().subtract(ONE); }

    public BigInteger and(BigInteger other) {
        int length = Math.max(magnitude.length, other.magnitude.length) + 1;
        int[] words = toTwosComplement(length);
        int[] mask = other.toTwosComplement(length);
        for (int i = 0; i < length; i++) words[i] &= mask[i];
        return fromTwosComplement(words);
    }

    public BigInteger andNot(BigInteger other) { return subtract(and(other)); }

    public BigInteger or(BigInteger other) { return andNot(other).add(other); }

    public BigInteger xor(BigInteger other) { return or(other).subtract(and(other)); }

    public BigInteger shiftLeft(int distance) {
        return distance >= 0 ? shiftUp(distance) : shiftDown(-distance);
    }

    public BigInteger shiftRight(int distance) {
        return distance >= 0 ? shiftDown(distance) : shiftUp(-distance);
    }

    // These two take their distance as unsigned.

    private BigInteger shiftUp(int distance) {
        if (signum == 0) return this;
        checkBitLength(Natural.bitLength(magnitude) + (distance & Natural.WORD_MASK));
        return new BigInteger(Natural.shiftLeft(magnitude, distance), signum);
    }

    private BigInteger shiftDown(int distance) {
        if (signum < 0) return not().shiftDown(distance).not();
        return new BigInteger(Natural.shiftRight(magnitude, distance), 1);
    }

    private static int checkBit(int index) {
        if (index < 0) throw new ArithmeticException("Negative bit address");
        return index;
    }

    public boolean testBit(int index) {
        if (signum < 0) return !not().testBit(index);
        return checkBit(index) / 32 < magnitude.length && (magnitude[index / 32] & 1 << index) != 0;
    }

    // A bit that stays as it is needs no mask, which for a high bit may be longer than any number can be.

    public BigInteger setBit(int index) { return testBit(index) ? this : or(ONE.shiftUp(index)); }

    public BigInteger clearBit(int index) { return testBit(index) ? andNot(ONE.shiftUp(index)) : this; }

    public BigInteger flipBit(int index) { return xor(ONE.shiftUp(checkBit(index))); }

    public int getLowestSetBit() { return and(negate()).bitLength() - 1; }

    public int bitLength() { return Natural.bitLength(signum < 0 ? not().magnitude : magnitude); }

    public int bitCount() {
        if (signum < 0) return not().bitCount();
        int count = 0;
        for (int i = 0; i < magnitude.length; i++) {
            for (int word = magnitude[i]; word != 0; word &= word - 1) count++;
        }
        return count;
    }

    // Comparison

    public int compareTo(BigInteger other) {
        if (signum != other.signum) return signum < other.signum ? -1 : 1;
        return signum * Natural.compare(magnitude, other.magnitude);
    }

    public int compareTo(Object other) { return compareTo((BigInteger) other); }

    public boolean equals(Object other) { return other instanceof BigInteger && compareTo(other) == 0; }

    public int hashCode() {
        int hash = 0;
        for (int i = magnitude.length - 1; i >= 0; i--) hash = hash * 31 + magnitude[i];
        return hash * signum;
    }

    public BigInteger min(BigInteger other) { return compareTo(other) <= 0 ? this : other; }

    public BigInteger max(BigInteger other) { return compareTo(other) >= 0 ? this : other; }

    // Conversion

    public int intValue() { return (int) longValue(); }

    public long longValue() {
        int[] words = toTwosComplement(2);
        return (long) words[1] << 32 | words[0] & Natural.WORD_MASK;
    }

    public float floatValue() { return Float.parseFloat(toString()); }

    public double doubleValue() { return Double.parseDouble(toString()); }

    public byte[] toByteArray() {
        byte[] bytes = new byte[bitLength() / 8 + 1];
        int[] words = toTwosComplement(bytes.length / 4 + 1);
        for (int i = 0; i < bytes.length; i++) bytes[bytes.length - 1 - i] = (byte) (words[i / 4] >> i * 8);
        return bytes;
    }

    public String toString() { return toString(10); }

    public String toString(int radix) {
        if (signum == 0) return "0";
        if (radix < Character.MIN_RADIX || radix > Character.MAX_RADIX) radix = 10;
        int groupLength = groupLength(radix);
        int groupLimit = valueOf(radix).pow(groupLength).intValue();
        int[] rest = (int[]) magnitude.clone();
        StringBuffer reversed = new StringBuffer();
        for (int length = rest.length; length > 0;) {
            int group = Natural.divideInPlace(rest, length, groupLimit);
            if (rest[length - 1] == 0) length--;
            for (int i = 0; i < groupLength && (length > 0 || group > 0); i++, group /= radix) {
                reversed.append(Character.forDigit(group % radix, radix));
            }
        }
        return reversed.append(signum < 0 ? "-" : "").reverse().toString();
    }

    private static final long serialVersionUID = -8287574255936472291L;

    /** The stored form of the period: the sign and the magnitude's bytes, the first the most significant. */
    private static final java.io.ObjectStreamField[] serialPersistentFields = {
        new java.io.ObjectStreamField("bitCount", Integer.TYPE), new java.io.ObjectStreamField("bitLength", Integer.TYPE),
        new java.io.ObjectStreamField("firstNonzeroByteNum", Integer.TYPE),
        new java.io.ObjectStreamField("lowestSetBit", Integer.TYPE),
        new java.io.ObjectStreamField("magnitude", byte[].class), new java.io.ObjectStreamField("signum", Integer.TYPE)};

    private void writeObject(java.io.ObjectOutputStream out) throws java.io.IOException {
        java.io.ObjectOutputStream.PutField fields = out.putFields();
        byte[] bytes = abs().toByteArray();
        int skip = bytes.length > 1 && bytes[0] == 0 ? 1 : 0;
        if (signum == 0) skip = bytes.length;
        byte[] magnitudeBytes = new byte[bytes.length - skip];
        System.arraycopy(bytes, skip, magnitudeBytes, 0, magnitudeBytes.length);
        fields.put("bitCount", -1);
        fields.put("bitLength", -1);
        fields.put("firstNonzeroByteNum", -2);
        fields.put("lowestSetBit", -2);
        fields.put("magnitude", magnitudeBytes);
        fields.put("signum", signum);
        out.writeFields();
    }

    /** The fields are final, so the number read is made anew from them. */
    private transient BigInteger read;

    private void readObject(java.io.ObjectInputStream in) throws java.io.IOException, ClassNotFoundException {
        java.io.ObjectInputStream.GetField fields = in.readFields();
        byte[] magnitudeBytes = (byte[]) fields.get("magnitude", null);
        if (magnitudeBytes == null) throw new java.io.StreamCorruptedException("BigInteger: no magnitude");
        try {
            read = new BigInteger(fields.get("signum", -2), (byte[]) magnitudeBytes.clone());
        } catch (NumberFormatException e) {
            throw new java.io.StreamCorruptedException("BigInteger: " + e.getMessage());
        }
    }

    private Object readResolve() { return read; }
}
