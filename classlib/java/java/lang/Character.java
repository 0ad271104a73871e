package java.lang;

import java.io.Serializable;

/** A {@code char} as an object, and the Unicode properties of characters. ASCII never needs the native tables. */
public final class Character implements Serializable, Comparable {
    private static final long serialVersionUID = 3786198910865385080L;

    public static final int MIN_RADIX = 2;
    public static final int MAX_RADIX = 36;
    public static final char MIN_VALUE = '\0';
    public static final char MAX_VALUE = '\uFFFF';
    public static final Class TYPE = Class.getPrimitiveClass("char");

    public static final byte UNASSIGNED = 0;
    public static final byte UPPERCASE_LETTER = 1;
    public static final byte LOWERCASE_LETTER = 2;
    public static final byte TITLECASE_LETTER = 3;
    public static final byte MODIFIER_LETTER = 4;
    public static final byte OTHER_LETTER = 5;
    public static final byte NON_SPACING_MARK = 6;
    public static final byte ENCLOSING_MARK = 7;
    public static final byte COMBINING_SPACING_MARK = 8;
    public static final byte DECIMAL_DIGIT_NUMBER = 9;
    public static final byte LETTER_NUMBER = 10;
    public static final byte OTHER_NUMBER = 11;
    public static final byte SPACE_SEPARATOR = 12;
    public static final byte LINE_SEPARATOR = 13;
    public static final byte PARAGRAPH_SEPARATOR = 14;
    public static final byte CONTROL = 15;
    public static final byte FORMAT = 16;
    public static final byte PRIVATE_USE = 18;
    public static final byte SURROGATE = 19;
    public static final byte DASH_PUNCTUATION = 20;
    public static final byte START_PUNCTUATION = 21;
    public static final byte END_PUNCTUATION = 22;
    public static final byte CONNECTOR_PUNCTUATION = 23;
    public static final byte OTHER_PUNCTUATION = 24;
    public static final byte MATH_SYMBOL = 25;
    public static final byte CURRENCY_SYMBOL = 26;
    public static final byte MODIFIER_SYMBOL = 27;
    public static final byte OTHER_SYMBOL = 28;
    public static final byte INITIAL_QUOTE_PUNCTUATION = 29;
    public static final byte FINAL_QUOTE_PUNCTUATION = 30;

    public static final byte DIRECTIONALITY_UNDEFINED = -1;
    public static final byte DIRECTIONALITY_LEFT_TO_RIGHT = 0;
    public static final byte DIRECTIONALITY_RIGHT_TO_LEFT = 1;
    public static final byte DIRECTIONALITY_RIGHT_TO_LEFT_ARABIC = 2;
    public static final byte DIRECTIONALITY_EUROPEAN_NUMBER = 3;
    public static final byte DIRECTIONALITY_EUROPEAN_NUMBER_SEPARATOR = 4;
    public static final byte DIRECTIONALITY_EUROPEAN_NUMBER_TERMINATOR = 5;
    public static final byte DIRECTIONALITY_ARABIC_NUMBER = 6;
    public static final byte DIRECTIONALITY_COMMON_NUMBER_SEPARATOR = 7;
    public static final byte DIRECTIONALITY_NONSPACING_MARK = 8;
    public static final byte DIRECTIONALITY_BOUNDARY_NEUTRAL = 9;
    public static final byte DIRECTIONALITY_PARAGRAPH_SEPARATOR = 10;
    public static final byte DIRECTIONALITY_SEGMENT_SEPARATOR = 11;
    public static final byte DIRECTIONALITY_WHITESPACE = 12;
    public static final byte DIRECTIONALITY_OTHER_NEUTRALS = 13;
    public static final byte DIRECTIONALITY_LEFT_TO_RIGHT_EMBEDDING = 14;
    public static final byte DIRECTIONALITY_LEFT_TO_RIGHT_OVERRIDE = 15;
    public static final byte DIRECTIONALITY_RIGHT_TO_LEFT_EMBEDDING = 16;
    public static final byte DIRECTIONALITY_RIGHT_TO_LEFT_OVERRIDE = 17;
    public static final byte DIRECTIONALITY_POP_DIRECTIONAL_FORMAT = 18;

    static final char ASCII_LIMIT = 0x80;

    // Sets of general categories, one bit for each.
    private static final int LETTERS = 1 << UPPERCASE_LETTER | 1 << LOWERCASE_LETTER | 1 << TITLECASE_LETTER
        | 1 << MODIFIER_LETTER | 1 << OTHER_LETTER;
    private static final int DIGITS = 1 << DECIMAL_DIGIT_NUMBER;
    private static final int SEPARATORS = 1 << SPACE_SEPARATOR | 1 << LINE_SEPARATOR | 1 << PARAGRAPH_SEPARATOR;
    private static final int UNICODE_START = LETTERS | 1 << LETTER_NUMBER;
    private static final int UNICODE_PART = UNICODE_START | DIGITS | 1 << CONNECTOR_PUNCTUATION
        | 1 << NON_SPACING_MARK | 1 << COMBINING_SPACING_MARK;
    private static final int JAVA_START = UNICODE_START | 1 << CURRENCY_SYMBOL | 1 << CONNECTOR_PUNCTUATION;
    private static final int JAVA_PART = JAVA_START | UNICODE_PART;

    private final char value;

    public Character(char value) { this.value = value; }

    public char charValue() { return value; }

    public int hashCode() { return value; }

    public boolean equals(Object other) { return other instanceof Character && ((Character) other).value == value; }

    public int compareTo(Character other) { return value - other.value; }

    public int compareTo(Object other) { return value - ((Character) other).value; }

    public String toString() { return String.valueOf(value); }

    public static String toString(char ch) { return String.valueOf(ch); }

    public static native int getType(char ch);

    public static native byte getDirectionality(char ch);

    public static native boolean isMirrored(char ch);

    private static boolean isIn(int categories, char ch) { return (categories >>> getType(ch) & 1) != 0; }

    public static boolean isDefined(char ch) { return getType(ch) != UNASSIGNED; }

    public static boolean isDigit(char ch) { return ch < ASCII_LIMIT ? ch <= '9' && ch >= '0' : isIn(DIGITS, ch); }

    public static boolean isLetter(char ch) {
        if (ch >= ASCII_LIMIT) return isIn(LETTERS, ch);
        return ch >= 'a' ? ch <= 'z' : ch >= 'A' && ch <= 'Z';
    }

    public static boolean isLetterOrDigit(char ch) {
        if (ch >= ASCII_LIMIT) return isIn(LETTERS | DIGITS, ch);
        return ch >= 'a' ? ch <= 'z' : ch >= 'A' ? ch <= 'Z' : ch >= '0' && ch <= '9';
    }

    public static boolean isLowerCase(char ch) {
        return ch < ASCII_LIMIT ? ch >= 'a' && ch <= 'z' : getType(ch) == LOWERCASE_LETTER;
    }

    public static boolean isUpperCase(char ch) {
        return ch < ASCII_LIMIT ? ch <= 'Z' && ch >= 'A' : getType(ch) == UPPERCASE_LETTER;
    }

    public static boolean isTitleCase(char ch) { return getType(ch) == TITLECASE_LETTER; }

    public static boolean isSpaceChar(char ch) { return ch < ASCII_LIMIT ? ch == ' ' : isIn(SEPARATORS, ch); }

    public static boolean isWhitespace(char ch) {
        if (ch <= ' ') return ch >= 0x1C || ch >= '\t' && ch <= '\r';
        if (ch < ASCII_LIMIT) return false;
        boolean noBreak = ch == '\u00A0' || ch == '\u2007' || ch == '\u202F';
        return !noBreak && isIn(SEPARATORS, ch);
    }

    public static boolean isISOControl(char ch) { return ch < ' ' || ch >= 0x7F && ch <= 0x9F; }

    public static boolean isIdentifierIgnorable(char ch) {
        return isISOControl(ch) ? !isWhitespace(ch) : ch >= ASCII_LIMIT && getType(ch) == FORMAT;
    }

    public static boolean isJavaIdentifierStart(char ch) {
        return ch < ASCII_LIMIT ? isLetter(ch) || ch == '_' || ch == '$' : isIn(JAVA_START, ch);
    }

    public static boolean isJavaIdentifierPart(char ch) {
        boolean visible = ch < ASCII_LIMIT ? isLetterOrDigit(ch) || ch == '_' || ch == '$' : isIn(JAVA_PART, ch);
        return visible || isIdentifierIgnorable(ch);
    }

    public static boolean isUnicodeIdentifierStart(char ch) { return isIn(UNICODE_START, ch); }

    public static boolean isUnicodeIdentifierPart(char ch) {
        return isIn(UNICODE_PART, ch) || isIdentifierIgnorable(ch);
    }

    /** @deprecated Use {@link #isJavaIdentifierStart}. */
    public static boolean isJavaLetter(char ch) { return isJavaIdentifierStart(ch); }

    /** @deprecated Use {@link #isJavaIdentifierPart}. */
    public static boolean isJavaLetterOrDigit(char ch) { return isJavaIdentifierPart(ch); }

    /** @deprecated Use {@link #isWhitespace}. */
    public static boolean isSpace(char ch) { return " \t\n\f\r".indexOf(ch) >= 0; }

    public static char toLowerCase(char ch) {
        if (ch >= ASCII_LIMIT) return lowerCaseOf(ch);
        return ch <= 'Z' && ch >= 'A' ? (char) (ch + ('a' - 'A')) : ch;
    }

    public static char toUpperCase(char ch) {
        if (ch >= ASCII_LIMIT) return upperCaseOf(ch);
        return ch >= 'a' && ch <= 'z' ? (char) (ch - ('a' - 'A')) : ch;
    }

    public static native char toTitleCase(char ch);

    private static native char lowerCaseOf(char ch);

    private static native char upperCaseOf(char ch);

    static boolean isRadix(int radix) { return radix >= MIN_RADIX && radix <= MAX_RADIX; }

    public static int digit(char ch, int radix) {
        int value = getNumericValue(ch);
        if (value < 0 || value >= radix || radix < MIN_RADIX || radix > MAX_RADIX) return -1;
        // Fractions, numerals and the like have a value without being digits.
        return ch < ASCII_LIMIT || isIn(DIGITS | LETTERS, ch) ? value : -1;
    }

    /** The value of a digit, numeral or Latin letter; -1 for none, and -2 if it is not a natural number. */
    public static int getNumericValue(char ch) {
        if (ch <= '9') return ch >= '0' ? ch - '0' : -1;
        if (ch >= 'a' && ch <= 'z') return ch - ('a' - 10);
        if (ch >= 'A' && ch <= 'Z') return ch - ('A' - 10);
        return ch < ASCII_LIMIT ? -1 : numericValueOf(ch);
    }

    private static native int numericValueOf(char ch);

    public static char forDigit(int digit, int radix) {
        if (digit < 0 || digit >= radix || !isRadix(radix)) return '\0';
        return (char) (digit < 10 ? '0' + digit : 'a' - 10 + digit);
    }
}
