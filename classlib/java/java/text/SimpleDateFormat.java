package java.text;

import java.util.Date;
import java.util.Locale;
import sun.util.CivilTime;

/** Writes and reads dates by a pattern such as "yyyy-MM-dd HH:mm", in English whatever the locale. */
public class SimpleDateFormat extends DateFormat {
    private String pattern;
    private DatePart[] parts;

    public SimpleDateFormat() { this("M/d/yy h:mm a"); }

    public SimpleDateFormat(String pattern) { applyPattern(pattern); }

    public SimpleDateFormat(String pattern, Locale locale) { this(pattern); }

    public void applyPattern(String newPattern) {
        parts = DatePart.split(newPattern);
        pattern = newPattern;
    }

    public String toPattern() { return pattern; }

    public StringBuffer format(Date date, StringBuffer out, FieldPosition position) {
        int offset = getTimeZone().getOffset(date.getTime());
        CivilTime time = new CivilTime(date.getTime(), offset);
        position.setBeginIndex(0);
        position.setEndIndex(0);
        for (int i = 0; i < parts.length; i++) {
            int start = out.length();
            out.append(parts[i].format(time, getTimeZone(), offset));
            if (parts[i].fieldNumber() == position.getField() && position.getEndIndex() == 0) {
                position.setBeginIndex(start);
                position.setEndIndex(out.length());
            }
        }
        return out;
    }

    public Date parse(String text, ParsePosition position) {
        DateParser parser = new DateParser(text, position.getIndex(), getTimeZone());
        Date date = parser.parse(parts, isLenient());
        if (date != null) {
            position.setIndex(parser.index());
        } else {
            position.setErrorIndex(parser.index());
        }
        return date;
    }

    public boolean equals(Object other) {
        return other instanceof SimpleDateFormat && ((SimpleDateFormat) other).pattern.equals(pattern);
    }

    public int hashCode() { return pattern.hashCode(); }
}
