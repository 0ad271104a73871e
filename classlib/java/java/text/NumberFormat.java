package java.text;

import java.math.BigInteger;
import java.util.Locale;

/**
 * Turns numbers into text and back. Without locale data, every locale gets the patterns of the United States: the
 * number instance writes "#,##0.###", the integer instance "#,##0", the currency instance "\u00a4#,##0.00" with
 * negatives in parentheses, and the percent instance "#,##0%".
 */
public abstract class NumberFormat extends Format {
    public static final int INTEGER_FIELD = 0;
    public static final int FRACTION_FIELD = 1;

    private static final String NUMBER_PATTERN = "#,##0.###";
    private static final String CURRENCY_PATTERN = "\u00a4#,##0.00;(\u00a4#,##0.00)";
    private static final String PERCENT_PATTERN = "#,##0%";

    private boolean groupingUsed = true;
    private boolean parseIntegerOnly;
    private int maximumIntegerDigits = 40;
    private int minimumIntegerDigits = 1;
    private int maximumFractionDigits = 3;
    private int minimumFractionDigits;

    public NumberFormat() {}

    /** Copied rather than read from their patterns each time; made when first asked for, once both classes exist. */
    private static final class Prototypes {
        static final DecimalFormat NUMBER = new DecimalFormat(NUMBER_PATTERN);
        static final DecimalFormat CURRENCY = new DecimalFormat(CURRENCY_PATTERN);
        static final DecimalFormat PERCENT = new DecimalFormat(PERCENT_PATTERN);
    }

    public final StringBuffer format(Object number, StringBuffer out, FieldPosition position) {
        if (number instanceof Long || number instanceof Integer || number instanceof Short || number instanceof Byte
            || number instanceof BigInteger && ((BigInteger) number).bitLength() < 64) {
            return format(((Number) number).longValue(), out, position);
        }
        if (number instanceof Number) return format(((Number) number).doubleValue(), out, position);
        throw new IllegalArgumentException("Cannot format given Object as a Number");
    }

    public final Object parseObject(String source, ParsePosition position) { return parse(source, position); }

    public final String format(double number) {
        return format(number, new StringBuffer(), new FieldPosition(0)).toString();
    }

    public final String format(long number) {
        return format(number, new StringBuffer(), new FieldPosition(0)).toString();
    }

    public abstract StringBuffer format(double number, StringBuffer out, FieldPosition position);

    public abstract StringBuffer format(long number, StringBuffer out, FieldPosition position);

    /** A Long where the value is whole and fits, otherwise a Double; null if the text holds no number. */
    public abstract Number parse(String text, ParsePosition position);

    public Number parse(String text) throws ParseException {
        ParsePosition position = new ParsePosition(0);
        Number result = parse(text, position);
        if (position.getIndex() == 0) {
            throw new ParseException("Unparseable number: \"" + text + '"', position.getErrorIndex());
        }
        return result;
    }

    public boolean isParseIntegerOnly() { return parseIntegerOnly; }

    public void setParseIntegerOnly(boolean value) { parseIntegerOnly = value; }

    public static final NumberFormat getInstance() { return getNumberInstance(); }

    public static NumberFormat getInstance(Locale locale) { return getNumberInstance(); }

    public static final NumberFormat getNumberInstance() { return (NumberFormat) Prototypes.NUMBER.clone(); }

    public static NumberFormat getNumberInstance(Locale locale) { return getNumberInstance(); }

    /** Rounds to whole numbers, half to even, and parses only the whole part. */
    public static final NumberFormat getIntegerInstance() {
        DecimalFormat format = (DecimalFormat) Prototypes.NUMBER.clone();
        format.setMaximumFractionDigits(0);
        format.setDecimalSeparatorAlwaysShown(false);
        format.setParseIntegerOnly(true);
        return format;
    }

    public static NumberFormat getIntegerInstance(Locale locale) { return getIntegerInstance(); }

    public static final NumberFormat getCurrencyInstance() { return (NumberFormat) Prototypes.CURRENCY.clone(); }

    public static NumberFormat getCurrencyInstance(Locale locale) { return getCurrencyInstance(); }

    public static final NumberFormat getPercentInstance() { return (NumberFormat) Prototypes.PERCENT.clone(); }

    public static NumberFormat getPercentInstance(Locale locale) { return getPercentInstance(); }

    public static Locale[] getAvailableLocales() { return new Locale[] {Locale.US}; }

    public int hashCode() { return maximumIntegerDigits * 37 + maximumFractionDigits; }

    public boolean equals(Object object) {
        if (object == null || object.getClass() != getClass()) return false;
        NumberFormat other = (NumberFormat) object;
        return maximumIntegerDigits == other.maximumIntegerDigits && minimumIntegerDigits == other.minimumIntegerDigits
            && maximumFractionDigits == other.maximumFractionDigits
            && minimumFractionDigits == other.minimumFractionDigits && groupingUsed == other.groupingUsed
            && parseIntegerOnly == other.parseIntegerOnly;
    }

    public boolean isGroupingUsed() { return groupingUsed; }

    public void setGroupingUsed(boolean value) { groupingUsed = value; }

    public int getMaximumIntegerDigits() { return maximumIntegerDigits; }

    /** A maximum below the minimum lowers the minimum too, and the other way round. */
    public void setMaximumIntegerDigits(int value) {
        maximumIntegerDigits = Math.max(0, value);
        if (minimumIntegerDigits > maximumIntegerDigits) minimumIntegerDigits = maximumIntegerDigits;
    }

    public int getMinimumIntegerDigits() { return minimumIntegerDigits; }

    public void setMinimumIntegerDigits(int value) {
        minimumIntegerDigits = Math.max(0, value);
        if (minimumIntegerDigits > maximumIntegerDigits) maximumIntegerDigits = minimumIntegerDigits;
    }

    public int getMaximumFractionDigits() { return maximumFractionDigits; }

    public void setMaximumFractionDigits(int value) {
        maximumFractionDigits = Math.max(0, value);
        if (maximumFractionDigits < minimumFractionDigits) minimumFractionDigits = maximumFractionDigits;
    }

    public int getMinimumFractionDigits() { return minimumFractionDigits; }

    public void setMinimumFractionDigits(int value) {
        minimumFractionDigits = Math.max(0, value);
        if (maximumFractionDigits < minimumFractionDigits) maximumFractionDigits = minimumFractionDigits;
    }
}
