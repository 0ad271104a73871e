package java.text;

import java.util.Locale;

/**
 * Writes and reads decimal numbers by a pattern such as "#,##0.00;(#,##0.00)" or "0.###E0". A pattern holds a
 * positive and an optional negative part; of the negative part only the prefix and suffix count. Rounding is half to
 * even, on the digits that a double prints as.
 *
 * <p>Prefixes and suffixes are kept as patterns in which an apostrophe introduces a symbol that is looked up when the
 * symbols change ({@code '-}, {@code '%}, {@code '\u2030}, {@code '\u00a4}, {@code '\u00a4\u00a4}) and two apostrophes
 * stand for one. A prefix set directly has no pattern.
 */
public class DecimalFormat extends NumberFormat {
    static final int DOUBLE_INTEGER_DIGITS = 309;
    static final int DOUBLE_FRACTION_DIGITS = 340;

    private static final char CURRENCY_SIGN = '\u00a4';
    private static final char QUOTE = '\'';

    private DecimalFormatSymbols symbols;
    private String positivePrefix = "";
    private String positiveSuffix = "";
    private String negativePrefix = "-";
    private String negativeSuffix = "";
    private String posPrefixPattern;
    private String posSuffixPattern;
    private String negPrefixPattern;
    private String negSuffixPattern;
    private int multiplier = 1;
    private int groupingSize = 3;
    private boolean decimalSeparatorAlwaysShown;
    private boolean isCurrencyFormat;
    private boolean useExponentialNotation;
    private int minExponentDigits;

    private transient Digits digitList = new Digits();

    public DecimalFormat() { this("#,##0.###"); }

    public DecimalFormat(String pattern) { this(pattern, new DecimalFormatSymbols(Locale.getDefault())); }

    public DecimalFormat(String pattern, DecimalFormatSymbols symbols) {
        this.symbols = (DecimalFormatSymbols) symbols.clone();
        applyPattern(pattern);
    }

    // Writing.

    public StringBuffer format(double number, StringBuffer out, FieldPosition position) {
        position.setBeginIndex(0);
        position.setEndIndex(0);
        if (Double.isNaN(number)) {
            if (position.getField() == INTEGER_FIELD) {
                position.setBeginIndex(out.length());
                position.setEndIndex(out.length() + symbols.getNaN().length());
            }
            return out.append(symbols.getNaN());
        }
        boolean negative = number < 0.0 || number == 0.0 && 1 / number < 0.0;
        if (negative) number = -number;
        if (multiplier != 1) number *= multiplier;
        if (multiplier < 0) negative = !negative;
        if (Double.isInfinite(number)) {
            out.append(negative ? negativePrefix : positivePrefix);
            int start = out.length();
            out.append(symbols.getInfinity());
            if (position.getField() == INTEGER_FIELD) {
                position.setBeginIndex(start);
                position.setEndIndex(out.length());
            }
            return out.append(negative ? negativeSuffix : positiveSuffix);
        }
        if (number < 0) number = -number; // A negative multiplier.
        synchronized (digitList) {
            digitList.set(number,
                useExponentialNotation ? getMaximumIntegerDigits() + getMaximumFractionDigits()
                                       : getMaximumFractionDigits(),
                !useExponentialNotation);
            return subformat(out, position, negative, false);
        }
    }

    public StringBuffer format(long number, StringBuffer out, FieldPosition position) {
        long product = number * multiplier;
        // A product that does not fit is written as a double: range matters more than the last digits.
        if (multiplier != 0 && product / multiplier != number) return format((double) number, out, position);
        synchronized (digitList) {
            digitList.set(product, useExponentialNotation ? getMaximumIntegerDigits() + getMaximumFractionDigits() : 0);
            return subformat(out, position, product < 0, true);
        }
    }

    private StringBuffer subformat(StringBuffer out, FieldPosition position, boolean negative, boolean isInteger) {
        position.setBeginIndex(0);
        position.setEndIndex(0);
        out.append(negative ? negativePrefix : positivePrefix);
        if (useExponentialNotation) {
            writeScientific(out, position);
        } else {
            writeFixed(out, position, isInteger);
        }
        return out.append(negative ? negativeSuffix : positiveSuffix);
    }

    private void writeFixed(StringBuffer out, FieldPosition position, boolean isInteger) {
        char zero = symbols.getZeroDigit();
        int maxIntDigits = getMaximumIntegerDigits();
        int count = Math.max(getMinimumIntegerDigits(), digitList.decimalAt);
        int digitIndex = 0;
        if (count > maxIntDigits) {
            count = maxIntDigits; // The value 1997 with two integer digits at most is "97".
            digitIndex = digitList.decimalAt - count;
        }
        int integerStart = out.length();
        for (int i = count - 1; i >= 0; i--) {
            if (i < digitList.decimalAt && digitIndex < digitList.count) {
                out.append(digit(digitList.digits[digitIndex++]));
            } else {
                out.append(zero);
            }
            if (isGroupingUsed() && i > 0 && groupingSize != 0 && i % groupingSize == 0) {
                out.append(symbols.getGroupingSeparator());
            }
        }
        int minFraDigits = getMinimumFractionDigits();
        boolean fractionPresent = minFraDigits > 0 || !isInteger && digitIndex < digitList.count;
        // Without any digit the text could not be read back.
        if (!fractionPresent && out.length() == integerStart) out.append(zero);
        mark(position, INTEGER_FIELD, integerStart, out.length());
        if (decimalSeparatorAlwaysShown || fractionPresent) out.append(decimalSeparator());
        int fractionStart = out.length();
        for (int i = 0; i < getMaximumFractionDigits(); i++) {
            if (i >= minFraDigits && (isInteger || digitIndex >= digitList.count)) break;
            if (-1 - i > digitList.decimalAt - 1) {
                out.append(zero); // Between the point and the first significant digit.
            } else if (!isInteger && digitIndex < digitList.count) {
                out.append(digit(digitList.digits[digitIndex++]));
            } else {
                out.append(zero);
            }
        }
        mark(position, FRACTION_FIELD, fractionStart, out.length());
    }

    /**
     * The minimum integer digits are met by moving the exponent; a maximum above both the minimum and one makes the
     * exponent a multiple of it instead, as engineering notation has it.
     */
    private void writeScientific(StringBuffer out, FieldPosition position) {
        char zero = symbols.getZeroDigit();
        int maxIntDigits = getMaximumIntegerDigits();
        int minIntDigits = getMinimumIntegerDigits();
        int exponent = digitList.decimalAt;
        int minimumIntegerDigits = minIntDigits;
        if (maxIntDigits > 1 && maxIntDigits > minIntDigits) {
            exponent = exponent >= 1 ? (exponent - 1) / maxIntDigits * maxIntDigits
                                     : (exponent - maxIntDigits) / maxIntDigits * maxIntDigits;
            minimumIntegerDigits = 1;
        } else {
            exponent -= minimumIntegerDigits;
        }
        int minimumDigits = minIntDigits + getMinimumFractionDigits();
        int integerDigits = digitList.isZero() ? minimumIntegerDigits : digitList.decimalAt - exponent;
        minimumDigits = Math.max(minimumDigits, integerDigits);
        int totalDigits = Math.max(digitList.count, minimumDigits);
        int start = out.length();
        int integerEnd = -1;
        for (int i = 0; i < totalDigits; i++) {
            if (i == integerDigits) {
                integerEnd = out.length();
                out.append(decimalSeparator());
            }
            out.append(i < digitList.count ? digit(digitList.digits[i]) : zero);
        }
        if (integerEnd < 0) {
            integerEnd = out.length();
            if (decimalSeparatorAlwaysShown) out.append(decimalSeparator());
        }
        mark(position, INTEGER_FIELD, start, integerEnd);
        mark(position, FRACTION_FIELD, Math.min(integerEnd + 1, out.length()), out.length());
        out.append(symbols.getExponentialSymbol());
        if (digitList.isZero()) exponent = 0;
        if (exponent < 0) out.append(symbols.getMinusSign());
        String digits = String.valueOf(Math.abs(exponent));
        for (int i = digits.length(); i < minExponentDigits; i++) out.append(zero);
        for (int i = 0; i < digits.length(); i++) out.append(digit(digits.charAt(i)));
    }

    private static void mark(FieldPosition position, int field, int begin, int end) {
        if (position.getField() != field) return;
        position.setBeginIndex(begin);
        position.setEndIndex(end);
    }

    private char digit(char latin) { return (char) (latin - '0' + symbols.getZeroDigit()); }

    private char decimalSeparator() {
        return isCurrencyFormat ? symbols.getMonetaryDecimalSeparator() : symbols.getDecimalSeparator();
    }

    // Reading.

    public Number parse(String text, ParsePosition position) {
        int start = position.getIndex();
        if (text.regionMatches(start, symbols.getNaN(), 0, symbols.getNaN().length())) {
            position.setIndex(start + symbols.getNaN().length());
            return new Double(Double.NaN);
        }
        Digits digits = new Digits();
        boolean[] status = new boolean[2]; // Positive, then infinite.
        if (!readNumber(text, position, positivePrefix, negativePrefix, positiveSuffix, negativeSuffix, digits, false,
                status)) {
            return null;
        }
        boolean positive = status[0];
        if (status[1]) return new Double(positive == multiplier >= 0 ? Double.POSITIVE_INFINITY
                                                                     : Double.NEGATIVE_INFINITY);
        if (multiplier == 0) {
            if (digits.isZero()) return new Double(Double.NaN);
            return new Double(positive ? Double.POSITIVE_INFINITY : Double.NEGATIVE_INFINITY);
        }
        boolean gotDouble = true;
        boolean gotLongMinimum = false;
        double doubleResult = 0.0;
        long longResult = 0;
        if (digits.fitsIntoLong(positive, isParseIntegerOnly())) {
            gotDouble = false;
            longResult = digits.getLong();
            gotLongMinimum = longResult < 0;
        } else {
            doubleResult = digits.getDouble();
        }
        if (multiplier != 1) {
            if (gotDouble) {
                doubleResult /= multiplier;
            } else if (longResult % multiplier == 0) {
                longResult /= multiplier;
            } else {
                doubleResult = (double) longResult / multiplier;
                gotDouble = true;
            }
        }
        if (!positive && !gotLongMinimum) {
            doubleResult = -doubleResult;
            longResult = -longResult;
        }
        // A quotient may be whole again; a negative zero stays a double.
        if (multiplier != 1 && gotDouble) {
            longResult = (long) doubleResult;
            gotDouble = (doubleResult != longResult || doubleResult == 0.0 && 1 / doubleResult < 0.0)
                && !isParseIntegerOnly();
        }
        return gotDouble ? (Number) new Double(doubleResult) : (Number) new Long(longResult);
    }

    /** Reads affixes and digits; an exponent is read by a second call with {@code isExponent}. */
    private boolean readNumber(String text, ParsePosition parsePosition, String posPrefix, String negPrefix,
        String posSuffix, String negSuffix, Digits digits, boolean isExponent, boolean[] status) {
        int position = parsePosition.getIndex();
        int oldStart = position;
        boolean gotPositive = text.regionMatches(position, posPrefix, 0, posPrefix.length());
        boolean gotNegative = text.regionMatches(position, negPrefix, 0, negPrefix.length());
        if (gotPositive && gotNegative) {
            if (posPrefix.length() > negPrefix.length()) {
                gotNegative = false;
            } else if (posPrefix.length() < negPrefix.length()) {
                gotPositive = false;
            }
        }
        if (gotPositive) {
            position += posPrefix.length();
        } else if (gotNegative) {
            position += negPrefix.length();
        } else {
            parsePosition.setErrorIndex(position);
            return false;
        }
        status[1] = false;
        String infinity = symbols.getInfinity();
        if (!isExponent && text.regionMatches(position, infinity, 0, infinity.length())) {
            position += infinity.length();
            status[1] = true;
        } else {
            digits.clear();
            char zero = symbols.getZeroDigit();
            char decimal = decimalSeparator();
            char grouping = symbols.getGroupingSeparator();
            boolean sawDecimal = false;
            boolean sawDigit = false;
            int exponent = 0;
            int digitCount = 0; // Of the digits after the leading zeros.
            int backup = -1; // A grouping separator counts only if a digit follows it.
            for (; position < text.length(); position++) {
                char ch = text.charAt(position);
                int digit = ch - zero;
                if (digit < 0 || digit > 9) digit = Character.digit(ch, 10);
                if (digit >= 0 && digit <= 9) {
                    backup = -1;
                    sawDigit = true;
                    if (digit == 0 && digits.count == 0) {
                        if (sawDecimal) digits.decimalAt--;
                    } else {
                        digitCount++;
                        digits.append((char) ('0' + digit));
                    }
                } else if (!isExponent && ch == decimal) {
                    if (isParseIntegerOnly() || sawDecimal) break;
                    digits.decimalAt = digitCount;
                    sawDecimal = true;
                } else if (!isExponent && ch == grouping && isGroupingUsed()) {
                    if (sawDecimal) break;
                    backup = position;
                } else if (!isExponent && ch == symbols.getExponentialSymbol()) {
                    ParsePosition after = new ParsePosition(position + 1);
                    boolean[] exponentStatus = new boolean[2];
                    Digits exponentDigits = new Digits();
                    if (readNumber(text, after, "", String.valueOf(symbols.getMinusSign()), "", "", exponentDigits,
                            true, exponentStatus)
                        && exponentDigits.fitsIntoLong(exponentStatus[0], true)) {
                        position = after.getIndex();
                        exponent = (int) exponentDigits.getLong();
                        if (!exponentStatus[0]) exponent = -exponent;
                    }
                    break;
                } else {
                    break;
                }
            }
            if (backup != -1) position = backup;
            if (!sawDecimal) digits.decimalAt = digitCount;
            digits.decimalAt += exponent;
            while (digits.count > 0 && digits.digits[digits.count - 1] == '0') digits.count--;
            if (!sawDigit && digitCount == 0) {
                parsePosition.setIndex(oldStart);
                parsePosition.setErrorIndex(oldStart);
                return false;
            }
        }
        if (!isExponent) {
            if (gotPositive) gotPositive = text.regionMatches(position, posSuffix, 0, posSuffix.length());
            if (gotNegative) gotNegative = text.regionMatches(position, negSuffix, 0, negSuffix.length());
            if (gotPositive && gotNegative) {
                if (posSuffix.length() > negSuffix.length()) {
                    gotNegative = false;
                } else if (posSuffix.length() < negSuffix.length()) {
                    gotPositive = false;
                }
            }
            if (gotPositive == gotNegative) {
                parsePosition.setErrorIndex(position);
                return false;
            }
            position += gotPositive ? posSuffix.length() : negSuffix.length();
        }
        parsePosition.setIndex(position);
        status[0] = gotPositive;
        return true;
    }

    // Settings.

    public DecimalFormatSymbols getDecimalFormatSymbols() { return (DecimalFormatSymbols) symbols.clone(); }

    public void setDecimalFormatSymbols(DecimalFormatSymbols newSymbols) {
        symbols = (DecimalFormatSymbols) newSymbols.clone();
        expandAffixes();
    }

    public String getPositivePrefix() { return positivePrefix; }

    public void setPositivePrefix(String value) {
        positivePrefix = value;
        posPrefixPattern = null;
    }

    public String getNegativePrefix() { return negativePrefix; }

    public void setNegativePrefix(String value) {
        negativePrefix = value;
        negPrefixPattern = null;
    }

    public String getPositiveSuffix() { return positiveSuffix; }

    public void setPositiveSuffix(String value) {
        positiveSuffix = value;
        posSuffixPattern = null;
    }

    public String getNegativeSuffix() { return negativeSuffix; }

    public void setNegativeSuffix(String value) {
        negativeSuffix = value;
        negSuffixPattern = null;
    }

    public int getMultiplier() { return multiplier; }

    public void setMultiplier(int value) { multiplier = value; }

    public int getGroupingSize() { return groupingSize; }

    public void setGroupingSize(int value) { groupingSize = (byte) value; }

    public boolean isDecimalSeparatorAlwaysShown() { return decimalSeparatorAlwaysShown; }

    public void setDecimalSeparatorAlwaysShown(boolean value) { decimalSeparatorAlwaysShown = value; }

    public void setMaximumIntegerDigits(int value) {
        super.setMaximumIntegerDigits(Math.min(value, DOUBLE_INTEGER_DIGITS));
    }

    public void setMinimumIntegerDigits(int value) {
        super.setMinimumIntegerDigits(Math.min(value, DOUBLE_INTEGER_DIGITS));
    }

    public void setMaximumFractionDigits(int value) {
        super.setMaximumFractionDigits(Math.min(value, DOUBLE_FRACTION_DIGITS));
    }

    public void setMinimumFractionDigits(int value) {
        super.setMinimumFractionDigits(Math.min(value, DOUBLE_FRACTION_DIGITS));
    }

    public Object clone() {
        DecimalFormat copy = (DecimalFormat) super.clone();
        copy.symbols = (DecimalFormatSymbols) symbols.clone();
        copy.digitList = new Digits();
        return copy;
    }

    public boolean equals(Object object) {
        if (!super.equals(object)) return false;
        DecimalFormat other = (DecimalFormat) object;
        return positivePrefix.equals(other.positivePrefix) && positiveSuffix.equals(other.positiveSuffix)
            && negativePrefix.equals(other.negativePrefix) && negativeSuffix.equals(other.negativeSuffix)
            && same(posPrefixPattern, other.posPrefixPattern) && same(posSuffixPattern, other.posSuffixPattern)
            && same(negPrefixPattern, other.negPrefixPattern) && same(negSuffixPattern, other.negSuffixPattern)
            && multiplier == other.multiplier && groupingSize == other.groupingSize
            && decimalSeparatorAlwaysShown == other.decimalSeparatorAlwaysShown
            && useExponentialNotation == other.useExponentialNotation
            && (!useExponentialNotation || minExponentDigits == other.minExponentDigits)
            && symbols.equals(other.symbols);
    }

    private static boolean same(String one, String other) { return one == null ? other == null : one.equals(other); }

    public int hashCode() { return super.hashCode() * 37 + positivePrefix.hashCode(); }

    // Patterns.

    public void applyPattern(String pattern) { applyPattern(pattern, PatternChars.STANDARD); }

    public void applyLocalizedPattern(String pattern) { applyPattern(pattern, new PatternChars(symbols)); }

    public String toPattern() { return toPattern(PatternChars.STANDARD); }

    public String toLocalizedPattern() { return toPattern(new PatternChars(symbols)); }

    /** The characters that have a meaning in a pattern, as written in patterns or in those of the symbols. */
    private static final class PatternChars {
        static final PatternChars STANDARD = new PatternChars();

        final char zeroDigit;
        final char groupingSeparator;
        final char decimalSeparator;
        final char percent;
        final char perMill;
        final char digit;
        final char separator;
        final char exponent;
        final char minus;

        private PatternChars() {
            zeroDigit = '0';
            groupingSeparator = ',';
            decimalSeparator = '.';
            percent = '%';
            perMill = '\u2030';
            digit = '#';
            separator = ';';
            exponent = 'E';
            minus = '-';
        }

        PatternChars(DecimalFormatSymbols symbols) {
            zeroDigit = symbols.getZeroDigit();
            groupingSeparator = symbols.getGroupingSeparator();
            decimalSeparator = symbols.getDecimalSeparator();
            percent = symbols.getPercent();
            perMill = symbols.getPerMill();
            digit = symbols.getDigit();
            separator = symbols.getPatternSeparator();
            exponent = symbols.getExponentialSymbol();
            minus = symbols.getMinusSign();
        }

        boolean beginsNumber(char ch) {
            return ch == digit || ch == zeroDigit || ch == groupingSeparator || ch == decimalSeparator;
        }

        /** The affix pattern's code for a symbol, or 0 for a character that stands for itself. */
        char symbolCode(char ch) {
            if (ch == percent) return '%';
            if (ch == perMill) return '\u2030';
            if (ch == minus) return '-';
            return ch == CURRENCY_SIGN ? CURRENCY_SIGN : 0;
        }

        char forCode(char code) {
            switch (code) {
            case '%': return percent;
            case '\u2030': return perMill;
            case '-': return minus;
            default: return code;
            }
        }

        boolean needsQuotes(String affix) {
            for (int i = 0; i < affix.length(); i++) {
                char ch = affix.charAt(i);
                if (beginsNumber(ch) || symbolCode(ch) != 0 || ch == separator) return true;
            }
            return false;
        }
    }

    /** One part of a pattern, as read: its affixes, and the counts of the characters of its number. */
    private static final class Subpattern {
        final StringBuffer prefix = new StringBuffer();
        final StringBuffer suffix = new StringBuffer();
        int digitLeftCount;
        int zeroDigitCount;
        int digitRightCount;
        int groupingCount = -1;
        int decimalPos = -1;
        int multiplier = 1;
        boolean exponential;
        int minExponentDigits;
        boolean currency;
    }

    private void applyPattern(String pattern, PatternChars chars) {
        Subpattern positive = new Subpattern();
        Subpattern negative = null;
        int end = readSubpattern(pattern, 0, positive, chars, true);
        if (end < pattern.length()) {
            negative = new Subpattern();
            readSubpattern(pattern, end + 1, negative, chars, false);
        }
        useExponentialNotation = positive.exponential;
        minExponentDigits = positive.minExponentDigits;
        isCurrencyFormat = positive.currency;
        posPrefixPattern = positive.prefix.toString();
        posSuffixPattern = positive.suffix.toString();
        if (pattern.length() == 0) {
            setMinimumIntegerDigits(0);
            setMaximumIntegerDigits(DOUBLE_INTEGER_DIGITS);
            setMinimumFractionDigits(0);
            setMaximumFractionDigits(DOUBLE_FRACTION_DIGITS);
        } else {
            setDigits(positive);
        }
        if (negative != null) {
            negPrefixPattern = negative.prefix.toString();
            negSuffixPattern = negative.suffix.toString();
        }
        // A negative part that repeats the positive one is the positive one with a minus sign.
        if (negative == null
            || negPrefixPattern.equals(posPrefixPattern) && negSuffixPattern.equals(posSuffixPattern)) {
            negSuffixPattern = posSuffixPattern;
            negPrefixPattern = "'-" + posPrefixPattern;
        }
        expandAffixes();
    }

    private void setDigits(Subpattern part) {
        int digitTotalCount = part.digitLeftCount + part.zeroDigitCount + part.digitRightCount;
        int effectiveDecimalPos = part.decimalPos >= 0 ? part.decimalPos : digitTotalCount;
        setMinimumIntegerDigits(effectiveDecimalPos - part.digitLeftCount);
        setMaximumIntegerDigits(part.exponential ? part.digitLeftCount + getMinimumIntegerDigits()
                                                 : DOUBLE_INTEGER_DIGITS);
        setMaximumFractionDigits(part.decimalPos >= 0 ? digitTotalCount - part.decimalPos : 0);
        setMinimumFractionDigits(
            part.decimalPos >= 0 ? part.digitLeftCount + part.zeroDigitCount - part.decimalPos : 0);
        setGroupingUsed(part.groupingCount > 0);
        groupingSize = part.groupingCount > 0 ? part.groupingCount : 0;
        multiplier = part.multiplier;
        decimalSeparatorAlwaysShown = part.decimalPos == 0 || part.decimalPos == digitTotalCount;
    }

    /** Answers where the part ends: at the separator that follows it, or at the end of the pattern. */
    private static int readSubpattern(String pattern, int start, Subpattern part, PatternChars chars, boolean first) {
        int phase = 0; // The prefix, the number, and the suffix.
        boolean inQuote = false;
        StringBuffer affix = part.prefix;
        int pos = start;
        for (; pos < pattern.length(); pos++) {
            char ch = pattern.charAt(pos);
            if (phase == 1) {
                if (ch == chars.digit) {
                    if (part.zeroDigitCount > 0) {
                        part.digitRightCount++;
                    } else {
                        part.digitLeftCount++;
                    }
                    if (part.groupingCount >= 0 && part.decimalPos < 0) part.groupingCount++;
                } else if (ch == chars.zeroDigit) {
                    if (part.digitRightCount > 0) throw malformed("Unexpected '0' in pattern", pattern);
                    part.zeroDigitCount++;
                    if (part.groupingCount >= 0 && part.decimalPos < 0) part.groupingCount++;
                } else if (ch == chars.groupingSeparator) {
                    part.groupingCount = 0;
                } else if (ch == chars.decimalSeparator) {
                    if (part.decimalPos >= 0) throw malformed("Multiple decimal separators in pattern", pattern);
                    part.decimalPos = part.digitLeftCount + part.zeroDigitCount + part.digitRightCount;
                } else if (ch == chars.exponent) {
                    if (part.exponential) throw malformed("Multiple exponential symbols in pattern", pattern);
                    part.exponential = true;
                    while (pos + 1 < pattern.length() && pattern.charAt(pos + 1) == chars.zeroDigit) {
                        part.minExponentDigits++;
                        pos++;
                    }
                    if (part.digitLeftCount + part.zeroDigitCount < 1 || part.minExponentDigits < 1) {
                        throw malformed("Malformed exponential pattern", pattern);
                    }
                    phase = 2;
                    affix = part.suffix;
                } else {
                    phase = 2;
                    affix = part.suffix;
                    pos--;
                }
                continue;
            }
            if (inQuote) {
                if (ch != QUOTE) {
                    appendLiteral(affix, ch);
                } else if (pos + 1 < pattern.length() && pattern.charAt(pos + 1) == QUOTE) {
                    pos++;
                    affix.append("''");
                } else {
                    inQuote = false;
                }
            } else if (chars.beginsNumber(ch)) {
                if (phase == 2) throw malformed("Unquoted special character '" + ch + "' in pattern", pattern);
                phase = 1;
                pos--;
            } else if (ch == QUOTE) {
                if (pos + 1 < pattern.length() && pattern.charAt(pos + 1) == QUOTE) {
                    pos++;
                    affix.append("''");
                } else {
                    inQuote = true;
                }
            } else if (ch == chars.separator) {
                if (phase == 0 || !first) {
                    throw malformed("Unquoted special character '" + ch + "' in pattern", pattern);
                }
                break;
            } else if (chars.symbolCode(ch) != 0) {
                char code = chars.symbolCode(ch);
                affix.append(QUOTE).append(code);
                if (code == CURRENCY_SIGN) {
                    part.currency = true;
                    if (pos + 1 < pattern.length() && pattern.charAt(pos + 1) == CURRENCY_SIGN) {
                        pos++;
                        affix.append(CURRENCY_SIGN);
                    }
                } else if (code != '-') {
                    if (part.multiplier != 1) {
                        throw malformed("Too many percent/permille characters in pattern", pattern);
                    }
                    part.multiplier = code == '%' ? 100 : 1000;
                }
            } else {
                appendLiteral(affix, ch);
            }
        }
        // "###.###", "###." and ".###" have no zero: the digit before the point stands for one.
        if (part.zeroDigitCount == 0 && part.digitLeftCount > 0 && part.decimalPos >= 0) {
            int n = part.decimalPos == 0 ? 1 : part.decimalPos;
            part.digitRightCount = part.digitLeftCount - n;
            part.digitLeftCount = n - 1;
            part.zeroDigitCount = 1;
        }
        int decimalPos = part.decimalPos;
        if (decimalPos < 0 && part.digitRightCount > 0
            || decimalPos >= 0
                && (decimalPos < part.digitLeftCount || decimalPos > part.digitLeftCount + part.zeroDigitCount)
            || part.groupingCount == 0 || inQuote) {
            throw malformed("Malformed pattern", pattern);
        }
        return pos;
    }

    private static void appendLiteral(StringBuffer affix, char ch) {
        affix.append(ch);
        if (ch == QUOTE) affix.append(QUOTE);
    }

    private static IllegalArgumentException malformed(String what, String pattern) {
        return new IllegalArgumentException(what + " \"" + pattern + '"');
    }

    private void expandAffixes() {
        if (posPrefixPattern != null) positivePrefix = expandAffix(posPrefixPattern);
        if (posSuffixPattern != null) positiveSuffix = expandAffix(posSuffixPattern);
        if (negPrefixPattern != null) negativePrefix = expandAffix(negPrefixPattern);
        if (negSuffixPattern != null) negativeSuffix = expandAffix(negSuffixPattern);
    }

    private String expandAffix(String pattern) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < pattern.length(); i++) {
            char ch = pattern.charAt(i);
            if (ch != QUOTE) {
                out.append(ch);
                continue;
            }
            char code = pattern.charAt(++i);
            switch (code) {
            case CURRENCY_SIGN:
                if (i + 1 < pattern.length() && pattern.charAt(i + 1) == CURRENCY_SIGN) {
                    i++;
                    out.append(symbols.getInternationalCurrencySymbol());
                } else {
                    out.append(symbols.getCurrencySymbol());
                }
                break;
            case '%': out.append(symbols.getPercent()); break;
            case '\u2030': out.append(symbols.getPerMill()); break;
            case '-': out.append(symbols.getMinusSign()); break;
            default: out.append(code); break;
            }
        }
        return out.toString();
    }

    private String toPattern(PatternChars chars) {
        StringBuffer out = new StringBuffer();
        for (int part = 1; part >= 0; part--) {
            appendAffix(out, part == 1 ? posPrefixPattern : negPrefixPattern,
                part == 1 ? positivePrefix : negativePrefix, chars);
            appendNumber(out, chars);
            if (part == 0) {
                appendAffix(out, negSuffixPattern, negativeSuffix, chars);
                break;
            }
            appendAffix(out, posSuffixPattern, positiveSuffix, chars);
            boolean sameSuffix = negSuffixPattern == null && posSuffixPattern == null
                    && negativeSuffix.equals(positiveSuffix)
                || negSuffixPattern != null && negSuffixPattern.equals(posSuffixPattern);
            boolean minusPrefix = negPrefixPattern != null && posPrefixPattern != null
                    && negPrefixPattern.equals("'-" + posPrefixPattern)
                || negPrefixPattern == null && posPrefixPattern == null
                    && negativePrefix.equals(symbols.getMinusSign() + positivePrefix);
            if (sameSuffix && minusPrefix) break;
            out.append(chars.separator);
        }
        return out.toString();
    }

    private void appendNumber(StringBuffer out, PatternChars chars) {
        int minInt = getMinimumIntegerDigits();
        int digitCount = useExponentialNotation ? getMaximumIntegerDigits() : Math.max(groupingSize, minInt) + 1;
        for (int i = digitCount; i > 0; i--) {
            if (i != digitCount && isGroupingUsed() && groupingSize != 0 && i % groupingSize == 0) {
                out.append(chars.groupingSeparator);
            }
            out.append(i <= minInt ? chars.zeroDigit : chars.digit);
        }
        if (getMaximumFractionDigits() > 0 || decimalSeparatorAlwaysShown) out.append(chars.decimalSeparator);
        for (int i = 0; i < getMaximumFractionDigits(); i++) {
            out.append(i < getMinimumFractionDigits() ? chars.zeroDigit : chars.digit);
        }
        if (useExponentialNotation) {
            out.append(chars.exponent);
            for (int i = 0; i < minExponentDigits; i++) out.append(chars.zeroDigit);
        }
    }

    private static void appendAffix(StringBuffer out, String pattern, String expanded, PatternChars chars) {
        if (pattern == null) {
            appendQuoted(out, expanded, chars);
            return;
        }
        for (int pos = 0; pos < pattern.length();) {
            int quote = pattern.indexOf(QUOTE, pos);
            if (quote < 0) {
                appendQuoted(out, pattern.substring(pos), chars);
                break;
            }
            if (quote > pos) appendQuoted(out, pattern.substring(pos, quote), chars);
            char code = pattern.charAt(quote + 1);
            pos = quote + 2;
            if (code == QUOTE) {
                out.append("''");
            } else if (code == CURRENCY_SIGN && pos < pattern.length() && pattern.charAt(pos) == CURRENCY_SIGN) {
                pos++;
                out.append(CURRENCY_SIGN).append(CURRENCY_SIGN);
            } else {
                out.append(chars.forCode(code));
            }
        }
    }

    private static void appendQuoted(StringBuffer out, String literal, PatternChars chars) {
        boolean quoted = chars.needsQuotes(literal);
        if (quoted) out.append(QUOTE);
        for (int i = 0; i < literal.length(); i++) appendLiteral(out, literal.charAt(i));
        if (quoted) out.append(QUOTE);
    }
}
