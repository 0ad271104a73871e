package java.lang;

import java.io.Serializable;
import java.io.UnsupportedEncodingException;
import java.util.Comparator;
import java.util.Locale;
import java.util.regex.Pattern;
import sun.io.CharacterEncoding;

/**
 * An immutable run of characters: a window on an array that other strings may share.
 *
 * <p>The machine builds strings itself, from the first three fields, and initialises this class before it can run any
 * code: there must be no static initialiser and no constant string field.
 */
public final class String implements Serializable, Comparable, CharSequence {
    private static final long serialVersionUID = -6849794470754667710L;

    /** A string is written as text of its own in the stored form, never as an object with fields. */
    private static final java.io.ObjectStreamField[] serialPersistentFields = new java.io.ObjectStreamField[0];

    /** Assigned once, as {@link System} starts; it is not final only because this class has no initialiser. */
    public static Comparator CASE_INSENSITIVE_ORDER;

    /** Up to this length a loop compares, hashes or searches characters more quickly than a call to native code. */
    private static final int SHORT_SCAN = 6;
    /** Ordering looks at this many characters before it calls native code, as even long strings mostly differ early. */
    private static final int EARLY_DIFFERENCE = 12;

    char[] value;
    int offset;
    int count;
    /** Zero until computed. */
    private int hash;

    public String() { value = new char[0]; }

    public String(String original) { this(original.value, original.offset, original.count); }

    public String(char[] chars) { this(chars, 0, chars.length); }

    public String(char[] chars, int start, int length) {
        checkRange(start, length, chars.length);
        value = new char[length];
        count = length;
        System.arraycopy(chars, start, value, 0, length);
    }

    public String(StringBuffer buffer) { this(buffer.toString()); }

    public String(byte[] bytes) { this(bytes, 0, bytes.length); }

    public String(byte[] bytes, int start, int length) { this(bytes, start, length, CharacterEncoding.getDefault()); }

    public String(byte[] bytes, String encoding) throws UnsupportedEncodingException {
        this(bytes, 0, bytes.length, encoding);
    }

    public String(byte[] bytes, int start, int length, String encoding) throws UnsupportedEncodingException {
        this(bytes, start, length, CharacterEncoding.forName(encoding));
    }

    private String(byte[] bytes, int start, int length, CharacterEncoding encoding) {
        checkRange(start, length, bytes.length);
        value = new char[length];
        count = encoding.decode(bytes, start, length, value, 0);
    }

    /** @deprecated Does not decode: every character gets the same high byte. */
    public String(byte[] bytes, int highByte) { this(bytes, highByte, 0, bytes.length); }

    /** @deprecated Does not decode: every character gets the same high byte. */
    public String(byte[] bytes, int highByte, int start, int length) {
        checkRange(start, length, bytes.length);
        value = new char[length];
        count = length;
        for (int i = 0; i < length; i++) value[i] = (char) (highByte << 8 | bytes[start + i] & 0xFF);
    }

    /** Adopts the array, of which nobody may change that part afterwards. */
    String(int offset, int count, char[] value) {
        this.value = value;
        this.offset = offset;
        this.count = count;
    }

    /** Checks that {@code length} elements from {@code start} lie within {@code size}. */
    static void checkRange(int start, int length, int size) {
        if (start < 0) throw new StringIndexOutOfBoundsException(start);
        if (length < 0) throw new StringIndexOutOfBoundsException(length);
        if (length > size - start) throw new StringIndexOutOfBoundsException(start + length);
    }

    public int length() { return count; }

    public char charAt(int index) {
        if (index >= 0 && index < count) return value[offset + index];
        throw new StringIndexOutOfBoundsException(index);
    }

    public void getChars(int start, int end, char[] target, int targetStart) {
        if (start < 0 || start > end || end > count) checkRange(start, end - start, count);
        System.arraycopy(value, offset + start, target, targetStart, end - start);
    }

    public char[] toCharArray() {
        char[] chars = new char[count];
        System.arraycopy(value, offset, chars, 0, count);
        return chars;
    }

    public byte[] getBytes() { return CharacterEncoding.getDefault().encode(this); }

    public byte[] getBytes(String encoding) throws UnsupportedEncodingException {
        return CharacterEncoding.forName(encoding).encode(this);
    }

    /** @deprecated Does not encode: it drops the high byte of every character. */
    public void getBytes(int start, int end, byte[] target, int targetStart) {
        checkRange(start, end - start, count);
        for (int i = start; i < end; i++) target[targetStart++] = (byte) value[offset + i];
    }

    // Comparing

    public boolean equals(Object object) {
        if (object == this) return true;
        if (!(object instanceof String)) return false;
        String other = (String) object;
        if (count != other.count) return false;
        if (count == 1) return value[offset] == other.value[other.offset];
        int length = count;
        if (length > SHORT_SCAN) return compareChars(value, offset, other.value, other.offset, length) == 0;
        char[] mine = value;
        char[] theirs = other.value;
        int i = offset;
        int j = other.offset;
        for (int end = i + length; i < end; i++, j++) {
            if (mine[i] != theirs[j]) return false;
        }
        return true;
    }

    public boolean contentEquals(StringBuffer buffer) { return equals(buffer.toString()); }

    public boolean equalsIgnoreCase(String other) {
        return other != null && other.count == count && regionMatches(true, 0, other, 0, count);
    }

    public int hashCode() {
        int result = hash;
        if (result != 0) return result;
        char[] chars = value;
        if (count > SHORT_SCAN) {
            result = hashChars(chars, offset, count);
        } else {
            for (int i = offset, end = i + count; i < end; i++) result = result * 31 + chars[i];
        }
        hash = result;
        return result;
    }

    public int compareTo(String other) { return compareTo((Object) other); }

    // Sorting and sorted maps come through this form, so it does the work itself.
    public int compareTo(Object object) {
        String other = (String) object;
        char[] mine = value;
        char[] theirs = other.value;
        int i = offset;
        int j = other.offset;
        int shorter = count < other.count ? count : other.count;
        for (int end = i + (shorter < EARLY_DIFFERENCE ? shorter : EARLY_DIFFERENCE); i < end; i++, j++) {
            if (mine[i] != theirs[j]) return mine[i] - theirs[j];
        }
        int difference = shorter > EARLY_DIFFERENCE ? compareChars(mine, i, theirs, j, shorter - EARLY_DIFFERENCE) : 0;
        return difference != 0 ? difference : count - other.count;
    }

    public int compareToIgnoreCase(String other) {
        int shorter = Math.min(count, other.count);
        for (int i = 0; i < shorter; i++) {
            int difference = compareIgnoringCase(value[offset + i], other.value[other.offset + i]);
            if (difference != 0) return difference;
        }
        return count - other.count;
    }

    // Some alphabets pair their letters only in one direction, hence both conversions.
    private static int compareIgnoringCase(char a, char b) {
        if (a == b) return 0;
        return Character.toLowerCase(Character.toUpperCase(a)) - Character.toLowerCase(Character.toUpperCase(b));
    }

    static final class CaseInsensitiveOrder implements Comparator, Serializable {
        public int compare(Object a, Object b) { return ((String) a).compareToIgnoreCase((String) b); }
    }

    public boolean regionMatches(int start, String other, int otherStart, int length) {
        if (start < 0 || otherStart < 0 || length > other.count - otherStart || length > count - start) return false;
        char[] mine = value;
        char[] theirs = other.value;
        for (int i = offset + start, j = other.offset + otherStart; length > 0; i++, j++, length--) {
            if (mine[i] != theirs[j]) return false;
        }
        return true;
    }

    public boolean regionMatches(boolean ignoreCase, int start, String other, int otherStart, int length) {
        if (!ignoreCase) return regionMatches(start, other, otherStart, length);
        if (start < 0 || otherStart < 0 || length > other.count - otherStart || length > count - start) return false;
        for (int i = offset + start, j = other.offset + otherStart; length > 0; i++, j++, length--) {
            if (compareIgnoringCase(value[i], other.value[j]) != 0) return false;
        }
        return true;
    }

    public boolean startsWith(String prefix) { return regionMatches(0, prefix, 0, prefix.count); }

    public boolean startsWith(String prefix, int start) { return regionMatches(start, prefix, 0, prefix.count); }

    public boolean endsWith(String suffix) { return regionMatches(count - suffix.count, suffix, 0, suffix.count); }

    // Searching

    public int indexOf(int ch) { return indexOf(ch, 0); }

    public int indexOf(int ch, int from) {
        if (from >= count) return -1;
        char[] chars = value;
        int i = from < 0 ? offset : offset + from;
        int end = offset + count;
        if (end - i > SHORT_SCAN) {
            i = findChar(chars, i, end, ch);
        } else {
            while (i < end && chars[i] != ch) i++;
        }
        return i < end ? i - offset : -1;
    }

    public int lastIndexOf(int ch) { return lastIndexOf(ch, count - 1); }

    public int lastIndexOf(int ch, int from) {
        char[] chars = value;
        int first = offset;
        for (int i = first + (from < count ? from : count - 1); i >= first; i--) {
            if (chars[i] == ch) return i - first;
        }
        return -1;
    }

    public int indexOf(String text) { return indexOf(text, 0); }

    public int indexOf(String text, int from) {
        if (from < 0) from = 0;
        if (from > count) from = count;
        if (text.count == 0) return from;
        int end = offset + count;
        int found = findChars(value, offset + from, end, text.value, text.offset, text.count);
        return found < end ? found - offset : -1;
    }

    public int lastIndexOf(String text) { return lastIndexOf(text, count); }

    public int lastIndexOf(String text, int from) {
        for (int i = Math.min(from, count - text.count); i >= 0; i--) {
            if (regionMatches(i, text, 0, text.count)) return i;
        }
        return -1;
    }

    // Deriving new strings

    public String substring(int start) { return substring(start, count); }

    public String substring(int start, int end) {
        // The shortest path is kept for one character, which is how parsers take their text apart. It leaves out the
        // last, which may be all of a string of one character, and then the answer is that string itself.
        if (end - start == 1 && end > 0 && end < count) {
            int ch = value[offset + start];
            if (ch < Singles.LIMIT) return Singles.SHARED[ch];
        }
        if (start < 0 || start > end || end > count) {
            throw new StringIndexOutOfBoundsException(start < 0 ? start : end > count ? end : end - start);
        }
        int length = end - start;
        return length == count ? this : new String(offset + start, length, value);
    }

    /** The interned strings of one character below {@link #LIMIT}, shared by every substring of one of them. */
    private static final class Singles {
        static final int LIMIT = 128;
        static final String[] SHARED = new String[LIMIT];

        static {
            for (char ch = 0; ch < LIMIT; ch++) SHARED[ch] = new String(0, 1, new char[] {ch}).intern();
        }
    }

    public CharSequence subSequence(int start, int end) { return substring(start, end); }

    public String concat(String other) {
        if (other.count == 0) return this;
        char[] chars = new char[count + other.count];
        System.arraycopy(value, offset, chars, 0, count);
        System.arraycopy(other.value, other.offset, chars, count, other.count);
        return new String(0, chars.length, chars);
    }

    public String replace(char from, char to) {
        int first = from == to ? -1 : indexOf(from, 0);
        if (first < 0) return this;
        char[] chars = toCharArray();
        for (int i = first, end = count; i < end; i++) {
            if (chars[i] == from) chars[i] = to;
        }
        return new String(0, count, chars);
    }

    public boolean matches(String regex) { return Pattern.matches(regex, this); }

    public String replaceFirst(String regex, String replacement) {
        return Pattern.compile(regex).matcher(this).replaceFirst(replacement);
    }

    public String replaceAll(String regex, String replacement) {
        return Pattern.compile(regex).matcher(this).replaceAll(replacement);
    }

    public String[] split(String regex, int limit) { return Pattern.compile(regex).split(this, limit); }

    public String[] split(String regex) { return split(regex, 0); }

    public String trim() {
        char[] chars = value;
        int start = offset;
        int end = start + count;
        while (start < end && chars[start] <= ' ') start++;
        while (start < end && chars[end - 1] <= ' ') end--;
        return end - start == count ? this : new String(start, end - start, chars);
    }

    public String toLowerCase() {
        String ascii = shiftAsciiLetters('A', 'Z', 'a' - 'A');
        return ascii != null ? ascii : CaseMapping.toLowerCase(this);
    }

    public String toUpperCase() {
        String ascii = shiftAsciiLetters('a', 'z', 'A' - 'a');
        return ascii != null ? ascii : CaseMapping.toUpperCase(this);
    }

    public String toLowerCase(Locale locale) { return CaseMapping.prepareToLower(this, locale).toLowerCase(); }

    public String toUpperCase(Locale locale) { return CaseMapping.prepareToUpper(this, locale).toUpperCase(); }

    /** The quick way to change case; null if the string is not all ASCII. */
    private String shiftAsciiLetters(char first, char last, int shift) {
        char[] chars = toCharArray();
        boolean changed = false;
        for (int i = chars.length - 1; i >= 0; i--) {
            char ch = chars[i];
            if (ch < first) continue;
            if (ch <= last) {
                chars[i] = (char) (ch + shift);
                changed = true;
            } else if (ch >= Character.ASCII_LIMIT) {
                return null;
            }
        }
        return changed ? new String(0, chars.length, chars) : this;
    }

    public String toString() { return this; }

    public native String intern();

    // These trust their ranges. A search answers its end if it finds nothing.

    private static native int compareChars(char[] a, int aStart, char[] b, int bStart, int length);

    private static native int hashChars(char[] chars, int start, int length);

    private static native int findChar(char[] chars, int start, int end, int wanted);

    private static native int findChars(char[] chars, int start, int end, char[] wanted, int wantedStart, int length);

    // Converting other values

    public static String valueOf(Object object) { return object == null ? "null" : object.toString(); }

    public static String valueOf(char[] chars) { return new String(chars); }

    public static String valueOf(char[] chars, int start, int length) { return new String(chars, start, length); }

    public static String copyValueOf(char[] chars) { return new String(chars); }

    public static String copyValueOf(char[] chars, int start, int length) { return new String(chars, start, length); }

    public static String valueOf(boolean value) { return value ? "true" : "false"; }

    public static String valueOf(char value) { return new String(0, 1, new char[] {value}); }

    public static String valueOf(int value) { return Integer.toString(value); }

    public static String valueOf(long value) { return Long.toString(value); }

    public static String valueOf(float value) { return Float.toString(value); }

    public static String valueOf(double value) { return Double.toString(value); }
}
