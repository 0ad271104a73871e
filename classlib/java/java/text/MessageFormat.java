package java.text;

import java.util.Date;

/**
 * Fills the numbered gaps of a pattern, such as "{0} is not defined". Text between apostrophes is taken literally, and
 * two apostrophes stand for one. Without locale data, a gap cannot name a format, and numbers and dates
 * are written as in the United States.
 */
public class MessageFormat extends Format {
    private String pattern;

    public MessageFormat(String pattern) { applyPattern(pattern); }

    public void applyPattern(String newPattern) {
        fill(newPattern, null, new StringBuffer()); // A malformed pattern is refused at once.
        pattern = newPattern;
    }

    public String toPattern() { return pattern; }

    public static String format(String pattern, Object[] values) {
        return fill(pattern, values, new StringBuffer()).toString();
    }

    public final StringBuffer format(Object[] values, StringBuffer out, FieldPosition position) {
        return fill(pattern, values, out);
    }

    public final StringBuffer format(Object values, StringBuffer out, FieldPosition position) {
        return fill(pattern, (Object[]) values, out);
    }

    private static StringBuffer fill(String pattern, Object[] values, StringBuffer out) {
        boolean quoted = false;
        for (int i = 0; i < pattern.length(); i++) {
            char ch = pattern.charAt(i);
            if (ch == '\'' && pattern.startsWith("'", i + 1)) {
                out.append(pattern.charAt(++i));
            } else if (ch == '\'') {
                quoted = !quoted;
            } else if (ch == '{' && !quoted) {
                int end = pattern.indexOf('}', i);
                if (end < 0) throw new IllegalArgumentException("Unmatched braces in the pattern.");
                int index = parseIndex(pattern.substring(i + 1, end));
                out.append(values != null && index < values.length ? textOf(values[index]) : "{" + index + '}');
                i = end;
            } else {
                out.append(ch);
            }
        }
        return out;
    }

    private static String textOf(Object value) {
        if (value instanceof Date) return DateFormat.getInstance().format(value);
        if (value instanceof Double || value instanceof Float) return textOf(((Number) value).doubleValue());
        return value instanceof Number ? withCommas(value.toString()) : String.valueOf(value);
    }

    /** With at most three decimals. */
    private static String textOf(double value) {
        double magnitude = Math.abs(value);
        if (!(magnitude < Long.MAX_VALUE)) return String.valueOf(value);
        long whole = (long) magnitude;
        int thousandths = (int) Math.rint((magnitude - whole) * 1000);
        String decimals = String.valueOf(thousandths / 1000.0);
        return (value < 0 ? "-" : "") + withCommas(String.valueOf(whole + thousandths / 1000))
                + (thousandths % 1000 == 0 ? "" : decimals.substring(decimals.indexOf('.')));
    }

    private static String withCommas(String integer) {
        StringBuffer text = new StringBuffer(integer);
        for (int at = integer.length() - 3; at > (integer.startsWith("-") ? 1 : 0); at -= 3) text.insert(at, ',');
        return text.toString();
    }

    private static int parseIndex(String gap) {
        if (gap.indexOf(',') >= 0) throw new IllegalArgumentException("formats within a pattern are not supported");
        if (gap.startsWith("-")) throw new IllegalArgumentException("negative argument number " + gap);
        return Integer.parseInt(gap);
    }

    public boolean equals(Object other) {
        return other instanceof MessageFormat && ((MessageFormat) other).pattern.equals(pattern);
    }

    public int hashCode() { return pattern.hashCode(); }
}
