package java.math;

/** Arithmetic on natural numbers: arrays of unsigned words, the lowest first, with no zero at the high end. */
final class Natural {
    static final int[] ZERO = {};
    static final long WORD_MASK = 0xFFFFFFFFL;

    private Natural() {}

    static int[] trim(int[] words) {
        int length = words.length;
        while (length > 0 && words[length - 1] == 0) length--;
        return length == words.length ? words : resize(words, length);
    }

    static int[] resize(int[] words, int length) {
        int[] copy = new int[length];
        System.arraycopy(words, 0, copy, 0, Math.min(length, words.length));
        return copy;
    }

    static int bitLength(int[] a) {
        if (a.length == 0) return 0;
        int length = (a.length - 1) * 32;
        for (int top = a[a.length - 1]; top != 0; top >>>= 1) length++;
        return length;
    }

    /** A little less than the base-2 logarithm of a nonzero number, from its top two words. */
    static double log2Below(int[] a) {
        int top = a.length - 1;
        double high = (a[top] & WORD_MASK) * 4294967296.0 + (top > 0 ? a[top - 1] & WORD_MASK : 0);
        return Math.log(high) / Math.log(2) + 32.0 * (top - 1) - 1e-9;
    }

    static int compare(int[] a, int[] b) {
        if (a.length != b.length) return a.length < b.length ? -1 : 1;
        for (int i = a.length - 1; i >= 0; i--) {
            if (a[i] != b[i]) return (a[i] & WORD_MASK) < (b[i] & WORD_MASK) ? -1 : 1;
        }
        return 0;
    }

    static int[] add(int[] a, int[] b) {
        int[] sum = resize(a, Math.max(a.length, b.length) + 1);
        propagate(sum, b.length, addMultiple(sum, 0, b, 1));
        return trim(sum);
    }

    /** {@code a} must not be less than {@code b}. */
    static int[] subtract(int[] a, int[] b) {
        int[] difference = (int[]) a.clone();
        propagate(difference, b.length, -subtractMultiple(difference, 0, b, 1));
        return trim(difference);
    }

    static int[] multiply(int[] a, int[] b) {
        if (a.length < b.length) return multiply(b, a);
        int[] product = new int[a.length + b.length];
        for (int i = 0; i < b.length; i++) product[i + a.length] = (int) addMultiple(product, i, a, b[i] & WORD_MASK);
        return trim(product);
    }

    /** Adds a carry, which may be negative, at a word and upwards. */
    private static void propagate(int[] target, int at, long carry) {
        for (; carry != 0; at++, carry >>= 32) {
            carry += target[at] & WORD_MASK;
            target[at] = (int) carry;
        }
    }

    /** Adds {@code b * factor} to the words from {@code at} on, and answers the carry. */
    private static long addMultiple(int[] target, int at, int[] b, long factor) {
        long carry = 0;
        for (int i = 0; i < b.length; i++, at++) {
            carry += (b[i] & WORD_MASK) * factor + (target[at] & WORD_MASK);
            target[at] = (int) carry;
            carry >>>= 32;
        }
        return carry;
    }

    /** Subtracts {@code b * factor} from the words from {@code at} on, and answers the borrow. */
    private static long subtractMultiple(int[] target, int at, int[] b, long factor) {
        long borrow = 0;
        for (int i = 0; i < b.length; i++, at++) {
            borrow += (b[i] & WORD_MASK) * factor;
            long difference = (target[at] & WORD_MASK) - (borrow & WORD_MASK);
            target[at] = (int) difference;
            borrow = (borrow >>> 32) - (difference >> 32);
        }
        return borrow;
    }

    static int[] shiftLeft(int[] a, int distance) {
        int wholeWords = distance >>> 5;
        int[] shifted = new int[a.length + wholeWords + 1];
        shifted[shifted.length - 1] = (int) addMultiple(shifted, wholeWords, a, 1L << (distance & 31));
        return trim(shifted);
    }

    static int[] shiftRight(int[] a, int distance) {
        int wholeWords = distance >>> 5;
        if (wholeWords >= a.length) return ZERO;
        int[] shifted = new int[a.length - wholeWords];
        long window = 0;
        for (int i = shifted.length - 1; i >= 0; i--) {
            window = window << 32 | a[i + wholeWords] & WORD_MASK;
            shifted[i] = (int) (window >>> (distance & 31));
        }
        return trim(shifted);
    }

    /** Divides the first {@code length} words in place by a positive number, and answers the remainder. */
    static int divideInPlace(int[] a, int length, int divisor) {
        long remainder = 0;
        for (int i = length - 1; i >= 0; i--) {
            long window = remainder << 32 | a[i] & WORD_MASK;
            long digit = window / divisor;
            a[i] = (int) digit;
            remainder = window - digit * divisor;
        }
        return (int) remainder;
    }

    /** The quotient and the remainder, by long division. {@code b} must not be zero. */
    static int[][] divide(int[] a, int[] b) {
        if (compare(a, b) < 0) return new int[][] {ZERO, a};
        // With the divisor's top bit set, a digit guessed from the top words is at most two too large.
        int shift = b.length * 32 - bitLength(b);
        int[] divisor = shiftLeft(b, shift);
        int[] rest = resize(shiftLeft(a, shift), a.length + 1);
        int[] quotient = new int[a.length - b.length + 1];
        for (int i = quotient.length - 1; i >= 0; i--) {
            int top = i + b.length;
            long digit = guessDigit(rest[top], rest[top - 1], divisor[b.length - 1] & WORD_MASK);
            long excess = (rest[top] & WORD_MASK) - subtractMultiple(rest, i, divisor, digit);
            for (; excess < 0; digit--) excess += addMultiple(rest, i, divisor, 1);
            rest[top] = 0;
            quotient[i] = (int) digit;
        }
        return new int[][] {trim(quotient), shiftRight(trim(rest), shift)};
    }

    /** Two words divided by one, all unsigned; at most the largest word. */
    private static long guessDigit(int high, int low, long divisor) {
        if ((high & WORD_MASK) >= divisor) return WORD_MASK;
        long window = (long) high << 32 | low & WORD_MASK;
        long digit = (window >>> 1) / divisor * 2;
        return window - digit * divisor >= divisor ? digit + 1 : digit;
    }
}
