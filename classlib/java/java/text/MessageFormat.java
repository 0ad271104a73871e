package java.text;

import java.util.ArrayList;
import java.util.Date;
import java.util.List;
import java.util.Locale;

/**
 * Fills the numbered gaps of a pattern, such as "{0} is not defined" or "{1,number,integer} files on {2,date}".
 * A gap may name a format: number (with the styles integer, currency and percent, or a pattern), date and time (with
 * short, medium, long and full, or a pattern) or choice (with a pattern, whose chosen text is itself a message if it
 * holds a brace). Text between apostrophes is taken literally, and two apostrophes stand for one. A gap without a
 * format writes a number or date as the default formats do and anything else as its text; one whose argument is
 * missing is written as it stands.
 */
public class MessageFormat extends Format {
    private static final String[] TYPES = {"", "number", "date", "time", "choice"};
    private static final String[] NUMBER_STYLES = {"", "currency", "percent", "integer"};
    private static final String[] DATE_STYLES = {"", "short", "medium", "long", "full"};
    private static final int[] DATE_STYLE_VALUES = {
        DateFormat.DEFAULT, DateFormat.SHORT, DateFormat.MEDIUM, DateFormat.LONG, DateFormat.FULL};

    private Locale locale = Locale.getDefault();
    /** The text between the gaps, with quotes resolved. */
    private String pattern = "";
    private List gaps = new ArrayList();

    /** Where a gap stands in the text, which argument fills it, and with what format, if any. */
    private static final class Gap implements Cloneable {
        int offset;
        int argument;
        Format format;
    }

    public MessageFormat(String pattern) { applyPattern(pattern); }

    public MessageFormat(String pattern, Locale locale) {
        this.locale = locale;
        applyPattern(pattern);
    }

    public void setLocale(Locale locale) { this.locale = locale; }

    public Locale getLocale() { return locale; }

    public void applyPattern(String newPattern) {
        StringBuffer text = new StringBuffer();
        StringBuffer[] segments = new StringBuffer[3]; // The argument, its type and its style.
        List newGaps = new ArrayList();
        int part = -1; // The text, or one of the segments.
        boolean inQuote = false;
        int braceStack = 0;
        for (int i = 0; i < newPattern.length(); i++) {
            char ch = newPattern.charAt(i);
            if (part < 0) {
                if (ch == '\'') {
                    if (i + 1 < newPattern.length() && newPattern.charAt(i + 1) == '\'') {
                        text.append(ch);
                        i++;
                    } else {
                        inQuote = !inQuote;
                    }
                } else if (ch == '{' && !inQuote) {
                    part = 0;
                    for (int s = 0; s < segments.length; s++) segments[s] = new StringBuffer();
                } else {
                    text.append(ch);
                }
            } else if (inQuote) {
                segments[part].append(ch); // A quote within a gap belongs to the format's own pattern.
                if (ch == '\'') inQuote = false;
            } else if (ch == ',' && part < 2) {
                part++;
            } else if (ch == '{') {
                braceStack++;
                segments[part].append(ch);
            } else if (ch == '}' && braceStack > 0) {
                braceStack--;
                segments[part].append(ch);
            } else if (ch == '}') {
                newGaps.add(makeGap(text.length(), segments));
                part = -1;
            } else {
                if (ch == '\'') inQuote = true;
                segments[part].append(ch);
            }
        }
        if (part >= 0) throw new IllegalArgumentException("Unmatched braces in the pattern.");
        pattern = text.toString();
        gaps = newGaps;
    }

    private Gap makeGap(int offset, StringBuffer[] segments) {
        Gap gap = new Gap();
        gap.offset = offset;
        String argument = segments[0].toString();
        try {
            gap.argument = Integer.parseInt(argument);
        } catch (NumberFormatException malformed) {
            throw new IllegalArgumentException("can't parse argument number " + argument);
        }
        if (gap.argument < 0) throw new IllegalArgumentException("negative argument number " + argument);
        String type = segments[1].toString();
        String style = segments[2].toString();
        switch (indexOf(TYPES, type)) {
        case 0: break;
        case 1:
            switch (indexOf(NUMBER_STYLES, style)) {
            case 0: gap.format = NumberFormat.getInstance(locale); break;
            case 1: gap.format = NumberFormat.getCurrencyInstance(locale); break;
            case 2: gap.format = NumberFormat.getPercentInstance(locale); break;
            case 3: gap.format = NumberFormat.getIntegerInstance(locale); break;
            default: gap.format = new DecimalFormat(style, new DecimalFormatSymbols(locale)); break;
            }
            break;
        case 2:
        case 3: {
            int named = indexOf(DATE_STYLES, style);
            boolean date = indexOf(TYPES, type) == 2;
            if (named < 0) {
                gap.format = new SimpleDateFormat(style, locale);
            } else if (date) {
                gap.format = DateFormat.getDateInstance(DATE_STYLE_VALUES[named], locale);
            } else {
                gap.format = DateFormat.getTimeInstance(DATE_STYLE_VALUES[named], locale);
            }
            break;
        }
        case 4: gap.format = new ChoiceFormat(style); break;
        default: throw new IllegalArgumentException("unknown format type at ");
        }
        return gap;
    }

    /** Keywords are found whatever their case and the spaces round them. */
    private static int indexOf(String[] names, String name) {
        name = name.trim().toLowerCase();
        for (int i = 0; i < names.length; i++) {
            if (names[i].equals(name)) return i;
        }
        return -1;
    }

    /** The pattern as it would be written, with the formats' own patterns where no style names them. */
    public String toPattern() {
        StringBuffer out = new StringBuffer();
        int last = 0;
        for (int i = 0; i < gaps.size(); i++) {
            Gap gap = (Gap) gaps.get(i);
            quoteText(out, pattern.substring(last, gap.offset));
            last = gap.offset;
            out.append('{').append(gap.argument);
            if (gap.format != null) out.append(describe(gap.format));
            out.append('}');
        }
        quoteText(out, pattern.substring(last));
        return out.toString();
    }

    private String describe(Format format) {
        if (format instanceof ChoiceFormat) return ",choice," + ((ChoiceFormat) format).toPattern();
        if (format instanceof DecimalFormat) {
            if (format.equals(NumberFormat.getInstance(locale))) return ",number";
            if (format.equals(NumberFormat.getCurrencyInstance(locale))) return ",number,currency";
            if (format.equals(NumberFormat.getPercentInstance(locale))) return ",number,percent";
            if (format.equals(NumberFormat.getIntegerInstance(locale))) return ",number,integer";
            return ",number," + ((DecimalFormat) format).toPattern();
        }
        if (format instanceof SimpleDateFormat) {
            for (int i = 1; i < DATE_STYLES.length; i++) {
                if (format.equals(DateFormat.getDateInstance(DATE_STYLE_VALUES[i], locale))) {
                    return i == 2 ? ",date" : ",date," + DATE_STYLES[i];
                }
                if (format.equals(DateFormat.getTimeInstance(DATE_STYLE_VALUES[i], locale))) {
                    return i == 2 ? ",time" : ",time," + DATE_STYLES[i];
                }
            }
            return ",date," + ((SimpleDateFormat) format).toPattern();
        }
        return "";
    }

    private static void quoteText(StringBuffer out, String text) {
        for (int i = 0; i < text.length(); i++) {
            char ch = text.charAt(i);
            if (ch == '{' || ch == '}') {
                out.append('\'').append(ch).append('\'');
            } else {
                out.append(ch);
                if (ch == '\'') out.append(ch);
            }
        }
    }

    // The formats, by gap and by argument.

    public void setFormats(Format[] formats) {
        for (int i = 0; i < formats.length && i < gaps.size(); i++) ((Gap) gaps.get(i)).format = formats[i];
    }

    public void setFormat(int gapIndex, Format format) { ((Gap) gaps.get(gapIndex)).format = format; }

    public Format[] getFormats() {
        Format[] result = new Format[gaps.size()];
        for (int i = 0; i < result.length; i++) result[i] = ((Gap) gaps.get(i)).format;
        return result;
    }

    public void setFormatsByArgumentIndex(Format[] formats) {
        for (int i = 0; i < gaps.size(); i++) {
            Gap gap = (Gap) gaps.get(i);
            if (gap.argument < formats.length) gap.format = formats[gap.argument];
        }
    }

    public void setFormatByArgumentIndex(int argument, Format format) {
        for (int i = 0; i < gaps.size(); i++) {
            Gap gap = (Gap) gaps.get(i);
            if (gap.argument == argument) gap.format = format;
        }
    }

    public Format[] getFormatsByArgumentIndex() {
        Format[] result = new Format[argumentCount()];
        for (int i = 0; i < gaps.size(); i++) result[((Gap) gaps.get(i)).argument] = ((Gap) gaps.get(i)).format;
        return result;
    }

    /**
     * The length of an array that has a place for each argument. A gap may name any argument that an int can number,
     * but the largest int would need one place more than an array can have.
     */
    private int argumentCount() {
        int largest = -1;
        for (int i = 0; i < gaps.size(); i++) largest = Math.max(largest, ((Gap) gaps.get(i)).argument);
        if (largest == Integer.MAX_VALUE) {
            throw new IllegalArgumentException("argument number " + largest + " is beyond any array of arguments");
        }
        return largest + 1;
    }

    // Writing.

    public static String format(String pattern, Object[] arguments) {
        return new MessageFormat(pattern).format(arguments);
    }

    public final StringBuffer format(Object[] arguments, StringBuffer out, FieldPosition position) {
        int last = 0;
        for (int i = 0; i < gaps.size(); i++) {
            Gap gap = (Gap) gaps.get(i);
            out.append(pattern.substring(last, gap.offset));
            last = gap.offset;
            if (arguments == null || gap.argument >= arguments.length) {
                out.append('{').append(gap.argument).append('}');
                continue;
            }
            Object argument = arguments[gap.argument];
            if (argument == null) {
                out.append("null");
            } else if (gap.format instanceof ChoiceFormat) {
                String chosen = gap.format.format(argument);
                out.append(chosen.indexOf('{') >= 0 ? new MessageFormat(chosen, locale).format(arguments) : chosen);
            } else if (gap.format != null) {
                gap.format.format(argument, out, new FieldPosition(0));
            } else if (argument instanceof Number) {
                out.append(NumberFormat.getInstance(locale).format(argument));
            } else if (argument instanceof Date) {
                out.append(DateFormat.getDateTimeInstance(DateFormat.SHORT, DateFormat.SHORT, locale).format(argument));
            } else {
                out.append(argument.toString());
            }
        }
        return out.append(pattern.substring(last));
    }

    public final StringBuffer format(Object arguments, StringBuffer out, FieldPosition position) {
        return format((Object[]) arguments, out, position);
    }

    // Reading.

    /**
     * The arguments that the text fills the gaps with. A gap without a format takes the text up to what follows it in
     * the pattern; one with a format takes what the format reads.
     */
    public Object[] parse(String source, ParsePosition position) {
        if (source == null) return new Object[0];
        Object[] result = new Object[argumentCount()];
        int at = position.getIndex();
        int last = 0;
        for (int i = 0; i <= gaps.size(); i++) {
            int end = i < gaps.size() ? ((Gap) gaps.get(i)).offset : pattern.length();
            int length = end - last;
            if (!source.regionMatches(at, pattern, last, length)) {
                position.setErrorIndex(at);
                return null;
            }
            at += length;
            last = end;
            if (i == gaps.size()) break;
            Gap gap = (Gap) gaps.get(i);
            if (gap.format == null) {
                int next = i + 1 < gaps.size() ? ((Gap) gaps.get(i + 1)).offset : pattern.length();
                int stop = next == last ? source.length() : source.indexOf(pattern.substring(last, next), at);
                if (stop < 0) {
                    position.setErrorIndex(at);
                    return null;
                }
                result[gap.argument] = source.substring(at, stop);
                at = stop;
            } else {
                ParsePosition where = new ParsePosition(at);
                result[gap.argument] = gap.format.parseObject(source, where);
                if (where.getIndex() == at) {
                    position.setErrorIndex(at);
                    return null;
                }
                at = where.getIndex();
            }
        }
        position.setIndex(at);
        return result;
    }

    public Object[] parse(String source) throws ParseException {
        ParsePosition position = new ParsePosition(0);
        Object[] result = parse(source, position);
        if (position.getIndex() == 0) throw new ParseException("MessageFormat parse error!", position.getErrorIndex());
        return result;
    }

    public Object parseObject(String source, ParsePosition position) { return parse(source, position); }

    public Object clone() {
        MessageFormat copy = (MessageFormat) super.clone();
        copy.gaps = new ArrayList();
        for (int i = 0; i < gaps.size(); i++) {
            Gap gap = (Gap) gaps.get(i);
            Gap twin = new Gap();
            twin.offset = gap.offset;
            twin.argument = gap.argument;
            twin.format = gap.format == null ? null : (Format) gap.format.clone();
            copy.gaps.add(twin);
        }
        return copy;
    }

    public boolean equals(Object object) {
        if (!(object instanceof MessageFormat)) return false;
        return toPattern().equals(((MessageFormat) object).toPattern());
    }

    public int hashCode() { return pattern.hashCode(); }
}
