package java.text;

/**
 * Chooses a text by the interval in which a number falls, by a pattern such as "0#none|1#one|1&lt;many": each limit
 * is followed by '#' (or '\u2264') to include it, or by '&lt;' to begin just above it. A number below the first limit
 * gets the first text, and one above the last gets the last.
 */
public class ChoiceFormat extends NumberFormat {
    private double[] choiceLimits;
    private String[] choiceFormats;

    public ChoiceFormat(String pattern) { applyPattern(pattern); }

    public ChoiceFormat(double[] limits, String[] formats) { setChoices(limits, formats); }

    public void applyPattern(String pattern) {
        double[] limits = new double[30];
        String[] formats = new String[30];
        int count = 0;
        StringBuffer limitText = new StringBuffer();
        StringBuffer formatText = new StringBuffer();
        StringBuffer segment = limitText;
        double oldLimit = Double.NaN;
        boolean inQuote = false;
        for (int i = 0; i < pattern.length(); i++) {
            char ch = pattern.charAt(i);
            if (ch == '\'') {
                if (i + 1 < pattern.length() && pattern.charAt(i + 1) == ch) {
                    segment.append(ch);
                    i++;
                } else {
                    inQuote = !inQuote;
                }
            } else if (inQuote) {
                segment.append(ch);
            } else if (segment == limitText && (ch == '<' || ch == '#' || ch == '\u2264')) {
                if (limitText.length() == 0) throw new IllegalArgumentException();
                double limit = parseLimit(limitText.toString().trim());
                if (ch == '<' && !Double.isInfinite(limit)) limit = nextDouble(limit);
                if (limit <= oldLimit) throw new IllegalArgumentException();
                if (count == limits.length) {
                    limits = grow(limits);
                    formats = grow(formats);
                }
                limits[count] = limit;
                oldLimit = limit;
                limitText.setLength(0);
                segment = formatText;
            } else if (segment == formatText && ch == '|') {
                formats[count++] = formatText.toString();
                formatText.setLength(0);
                segment = limitText;
            } else {
                segment.append(ch);
            }
        }
        if (segment == formatText) formats[count++] = formatText.toString();
        choiceLimits = new double[count];
        System.arraycopy(limits, 0, choiceLimits, 0, count);
        choiceFormats = new String[count];
        System.arraycopy(formats, 0, choiceFormats, 0, count);
    }

    /** Infinity may be written as its sign. */
    private static double parseLimit(String text) {
        if (text.equals("\u221e")) return Double.POSITIVE_INFINITY;
        if (text.equals("-\u221e")) return Double.NEGATIVE_INFINITY;
        return Double.valueOf(text).doubleValue();
    }

    private static double[] grow(double[] values) {
        double[] longer = new double[values.length * 2];
        System.arraycopy(values, 0, longer, 0, values.length);
        return longer;
    }

    private static String[] grow(String[] values) {
        String[] longer = new String[values.length * 2];
        System.arraycopy(values, 0, longer, 0, values.length);
        return longer;
    }

    /** A limit that is just above a rounder number is written as that number with '&lt;'. */
    public String toPattern() {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < choiceLimits.length; i++) {
            if (i != 0) out.append('|');
            double limit = choiceLimits[i];
            double less = previousDouble(limit);
            if (Math.abs(Math.IEEEremainder(limit, 1.0)) < Math.abs(Math.IEEEremainder(less, 1.0))) {
                out.append(limitText(limit)).append('#');
            } else {
                out.append(limitText(less)).append('<');
            }
            String text = choiceFormats[i];
            boolean quoted = text.indexOf('<') >= 0 || text.indexOf('#') >= 0 || text.indexOf('\u2264') >= 0
                || text.indexOf('|') >= 0;
            if (quoted) out.append('\'');
            for (int j = 0; j < text.length(); j++) {
                out.append(text.charAt(j));
                if (text.charAt(j) == '\'') out.append('\'');
            }
            if (quoted) out.append('\'');
        }
        return out.toString();
    }

    private static String limitText(double limit) {
        if (limit == Double.POSITIVE_INFINITY) return "\u221e";
        if (limit == Double.NEGATIVE_INFINITY) return "-\u221e";
        return String.valueOf(limit);
    }

    public void setChoices(double[] limits, String[] formats) {
        if (limits.length != formats.length) {
            throw new IllegalArgumentException("Array and limit arrays must be of the same length.");
        }
        choiceLimits = (double[]) limits.clone();
        choiceFormats = (String[]) formats.clone();
    }

    public double[] getLimits() { return choiceLimits; }

    public Object[] getFormats() { return choiceFormats; }

    public StringBuffer format(long number, StringBuffer out, FieldPosition position) {
        return format((double) number, out, position);
    }

    public StringBuffer format(double number, StringBuffer out, FieldPosition position) {
        int i = 0;
        while (i < choiceLimits.length && number >= choiceLimits[i]) i++;
        return choiceFormats.length == 0 ? out : out.append(choiceFormats[Math.max(0, i - 1)]);
    }

    /** The limit of the longest text that stands at the position, as a Double. */
    public Number parse(String text, ParsePosition position) {
        int start = position.getIndex();
        int furthest = start;
        double found = Double.NaN;
        for (int i = 0; i < choiceFormats.length; i++) {
            String choice = choiceFormats[i];
            if (text.regionMatches(start, choice, 0, choice.length()) && start + choice.length() > furthest) {
                furthest = start + choice.length();
                found = choiceLimits[i];
            }
        }
        position.setIndex(furthest);
        if (furthest == start) position.setErrorIndex(start);
        return new Double(found);
    }

    public static final double nextDouble(double d) { return nextDouble(d, true); }

    public static final double previousDouble(double d) { return nextDouble(d, false); }

    /** The neighbour of a double above it or below it. */
    public static double nextDouble(double d, boolean positive) {
        if (Double.isNaN(d)) return d;
        if (d == 0.0) {
            double smallest = Double.longBitsToDouble(1);
            return positive ? smallest : -smallest;
        }
        if (d == (positive ? Double.POSITIVE_INFINITY : Double.NEGATIVE_INFINITY)) return d;
        long bits = Double.doubleToLongBits(d);
        bits += (d > 0) == positive ? 1 : -1;
        return Double.longBitsToDouble(bits);
    }

    public Object clone() {
        ChoiceFormat copy = (ChoiceFormat) super.clone();
        copy.choiceLimits = (double[]) choiceLimits.clone();
        copy.choiceFormats = (String[]) choiceFormats.clone();
        return copy;
    }

    public int hashCode() {
        int result = choiceLimits.length;
        if (choiceFormats.length > 0) result ^= choiceFormats[choiceFormats.length - 1].hashCode();
        return result;
    }

    public boolean equals(Object object) {
        if (!(object instanceof ChoiceFormat)) return false;
        ChoiceFormat other = (ChoiceFormat) object;
        return java.util.Arrays.equals(choiceLimits, other.choiceLimits)
            && java.util.Arrays.equals(choiceFormats, other.choiceFormats);
    }
}
