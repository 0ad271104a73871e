package java.text;

import java.util.ArrayList;
import java.util.Calendar;
import java.util.Date;
import java.util.GregorianCalendar;
import java.util.List;
import java.util.Locale;
import java.util.TimeZone;

/**
 * Writes and reads dates by a pattern such as "yyyy-MM-dd HH:mm", through its calendar and its number format. Letters
 * name fields, text between apostrophes stands for itself, and two apostrophes stand for one.
 *
 * <p>A year of two digits is read as within the hundred years that begin eighty years before the format first needs
 * them. Numbers that abut, as in "yyyyMMdd", are read by the widths of their fields. Reading fails where the text
 * does not fit, or, unless the calendar is lenient, where a field is out of range.
 */
public class SimpleDateFormat extends DateFormat {
    private static final int MILLIS_PER_MINUTE = 60 * 1000;
    private static final int YEARS_BACK = 80;

    /** For each pattern letter, in the order of {@link DateFormatSymbols#PATTERN_CHARS}. */
    private static final int[] CALENDAR_FIELDS = {
        Calendar.ERA, Calendar.YEAR, Calendar.MONTH, Calendar.DATE, Calendar.HOUR_OF_DAY, Calendar.HOUR_OF_DAY,
        Calendar.MINUTE, Calendar.SECOND, Calendar.MILLISECOND, Calendar.DAY_OF_WEEK, Calendar.DAY_OF_YEAR,
        Calendar.DAY_OF_WEEK_IN_MONTH, Calendar.WEEK_OF_YEAR, Calendar.WEEK_OF_MONTH, Calendar.AM_PM, Calendar.HOUR,
        Calendar.HOUR, Calendar.ZONE_OFFSET, Calendar.ZONE_OFFSET};

    private String pattern;
    private DateFormatSymbols formatData;
    private transient Part[] parts;
    private Date defaultCenturyStart;
    private transient int defaultCenturyStartYear;
    /** The year just read is that of the century's start, and may stand for the one a century later. */
    private transient boolean ambiguousYear;

    /** A character that stands for itself, or a run of one pattern letter. */
    private static final class Part {
        final char letter;
        /** Zero for a character that stands for itself. */
        final int count;
        /** The letter's place in {@link DateFormatSymbols#PATTERN_CHARS}. */
        final int index;

        Part(char letter, int count, int index) {
            this.letter = letter;
            this.count = count;
            this.index = index;
        }

        boolean isLiteral() { return count == 0; }

        boolean isNumber() {
            switch (letter) {
            case 'G': case 'E': case 'a': case 'z': case 'Z': return false;
            case 'M': return count <= 2;
            default: return !isLiteral();
            }
        }
    }

    public SimpleDateFormat() { this("M/d/yy h:mm a"); }

    public SimpleDateFormat(String pattern) { this(pattern, new DateFormatSymbols(), false); }

    public SimpleDateFormat(String pattern, Locale locale) { this(pattern, new DateFormatSymbols(locale), false); }

    public SimpleDateFormat(String pattern, DateFormatSymbols symbols) { this(pattern, symbols, true); }

    /** Symbols that nobody else holds need no copy. */
    private SimpleDateFormat(String pattern, DateFormatSymbols symbols, boolean shared) {
        formatData = shared ? (DateFormatSymbols) symbols.clone() : symbols;
        calendar = new GregorianCalendar();
        numberFormat = NumberFormat.getInstance();
        numberFormat.setGroupingUsed(false);
        ((DecimalFormat) numberFormat).setDecimalSeparatorAlwaysShown(false);
        numberFormat.setParseIntegerOnly(true);
        numberFormat.setMinimumFractionDigits(0);
        applyPattern(pattern);
    }

    public void set2DigitYearStart(Date start) {
        defaultCenturyStart = start;
        Calendar year = (Calendar) calendar.clone();
        year.setTime(start);
        defaultCenturyStartYear = year.get(Calendar.YEAR);
    }

    public Date get2DigitYearStart() { return centuryStart(); }

    /** Worked out when first needed, as most formats only write. */
    private Date centuryStart() {
        if (defaultCenturyStart == null) {
            Calendar start = (Calendar) calendar.clone();
            start.setTimeInMillis(System.currentTimeMillis());
            start.add(Calendar.YEAR, -YEARS_BACK);
            set2DigitYearStart(start.getTime());
        }
        return defaultCenturyStart;
    }

    public DateFormatSymbols getDateFormatSymbols() { return (DateFormatSymbols) formatData.clone(); }

    public void setDateFormatSymbols(DateFormatSymbols symbols) { formatData = (DateFormatSymbols) symbols.clone(); }

    // Patterns.

    public void applyPattern(String newPattern) {
        parts = split(newPattern);
        pattern = newPattern;
    }

    public String toPattern() { return pattern; }

    public void applyLocalizedPattern(String localized) {
        applyPattern(translate(localized, formatData.getLocalPatternChars(), DateFormatSymbols.PATTERN_CHARS));
    }

    public String toLocalizedPattern() {
        return translate(pattern, DateFormatSymbols.PATTERN_CHARS, formatData.getLocalPatternChars());
    }

    /** Replaces the pattern letters outside quotes. */
    private static String translate(String text, String from, String to) {
        StringBuffer out = new StringBuffer();
        boolean quoted = false;
        for (int i = 0; i < text.length(); i++) {
            char ch = text.charAt(i);
            int index = quoted ? -1 : from.indexOf(ch);
            if (ch == '\'') quoted = !quoted;
            out.append(index >= 0 && index < to.length() ? to.charAt(index) : ch);
        }
        return out.toString();
    }

    private static Part[] split(String pattern) {
        List parts = new ArrayList();
        boolean quoted = false;
        for (int i = 0; i < pattern.length(); i++) {
            char ch = pattern.charAt(i);
            if (ch == '\'' && pattern.startsWith("'", i + 1)) {
                parts.add(new Part(pattern.charAt(++i), 0, -1));
            } else if (ch == '\'') {
                quoted = !quoted;
            } else if (quoted || !(ch >= 'a' && ch <= 'z' || ch >= 'A' && ch <= 'Z')) {
                parts.add(new Part(ch, 0, -1));
            } else {
                int index = DateFormatSymbols.PATTERN_CHARS.indexOf(ch);
                if (index < 0) throw new IllegalArgumentException("Illegal pattern character '" + ch + "'");
                int count = 1;
                for (; i + 1 < pattern.length() && pattern.charAt(i + 1) == ch; i++) count++;
                parts.add(new Part(ch, count, index));
            }
        }
        if (quoted) throw new IllegalArgumentException("Unterminated quote");
        return (Part[]) parts.toArray(new Part[parts.size()]);
    }

    // Writing.

    public StringBuffer format(Date date, StringBuffer out, FieldPosition position) {
        calendar.setTime(date);
        position.setBeginIndex(0);
        position.setEndIndex(0);
        for (int i = 0; i < parts.length; i++) {
            int start = out.length();
            Part part = parts[i];
            if (part.isLiteral()) {
                out.append(part.letter);
                continue;
            }
            out.append(formatField(part));
            if (part.index == position.getField() && position.getEndIndex() == 0) {
                position.setBeginIndex(start);
                position.setEndIndex(out.length());
            }
        }
        return out;
    }

    private String formatField(Part part) {
        int value = calendar.get(CALENDAR_FIELDS[part.index]);
        int count = part.count;
        switch (part.letter) {
        case 'G': return formatData.eras()[value];
        case 'y': return count >= 4 ? number(value, count, Integer.MAX_VALUE) : number(value, 2, 2);
        case 'M':
            if (count >= 4) return formatData.months()[value];
            if (count == 3) return formatData.shortMonths()[value];
            return number(value + 1, count, Integer.MAX_VALUE);
        case 'k': return number(value == 0 ? 24 : value, count, Integer.MAX_VALUE);
        case 'h': return number(value == 0 ? 12 : value, count, Integer.MAX_VALUE);
        case 'E': return count >= 4 ? formatData.weekdays()[value] : formatData.shortWeekdays()[value];
        case 'a': return formatData.ampms()[value];
        case 'z': return zoneName(count >= 4);
        case 'Z': {
            int offset = (value + calendar.get(Calendar.DST_OFFSET)) / MILLIS_PER_MINUTE;
            return (offset < 0 ? "-" : "+") + number(Math.abs(offset) / 60 * 100 + Math.abs(offset) % 60, 4, 4);
        }
        default: return number(value, count, Integer.MAX_VALUE);
        }
    }

    /** A zone without names is written as its distance from Greenwich, as in "GMT-05:30". */
    private String zoneName(boolean longName) {
        boolean daylight = calendar.get(Calendar.DST_OFFSET) != 0;
        String[] names = formatData.zoneNames(calendar.getTimeZone().getID());
        if (names != null) return names[(daylight ? 3 : 1) + (longName ? 0 : 1)];
        int offset = (calendar.get(Calendar.ZONE_OFFSET) + calendar.get(Calendar.DST_OFFSET)) / MILLIS_PER_MINUTE;
        return (offset < 0 ? "GMT-" : "GMT+") + number(Math.abs(offset) / 60, 2, 2) + ':'
            + number(Math.abs(offset) % 60, 2, 2);
    }

    private String number(int value, int minDigits, int maxDigits) {
        numberFormat.setMinimumIntegerDigits(minDigits);
        numberFormat.setMaximumIntegerDigits(maxDigits);
        return numberFormat.format(value);
    }

    // Reading.

    public Date parse(String text, ParsePosition position) {
        int start = position.getIndex();
        int at = start;
        ambiguousYear = false;
        calendar.clear();
        for (int i = 0; i < parts.length; i++) {
            Part part = parts[i];
            if (part.isLiteral()) {
                if (at >= text.length() || text.charAt(at) != part.letter) return fail(position, start, at);
                at++;
                continue;
            }
            while (at < text.length() && (text.charAt(at) == ' ' || text.charAt(at) == '\t')) at++;
            boolean abuts = part.isNumber() && i + 1 < parts.length && parts[i + 1].isNumber();
            int fieldStart = at;
            at = parseField(text, at, part, abuts);
            if (at < 0) return fail(position, start, fieldStart);
        }
        Date date;
        try {
            date = calendar.getTime();
            // The year of the century's start stands for the year a century later if the rest falls before it.
            if (ambiguousYear && date.before(centuryStart())) {
                calendar.add(Calendar.YEAR, 100);
                date = calendar.getTime();
            }
        } catch (IllegalArgumentException outOfRange) {
            return fail(position, start, at);
        }
        position.setIndex(at);
        return date;
    }

    private static Date fail(ParsePosition position, int start, int at) {
        position.setIndex(start);
        position.setErrorIndex(at);
        return null;
    }

    /** Sets the part's field from the text; answers where the field ends, or -1. */
    private int parseField(String text, int at, Part part, boolean abuts) {
        if (at >= text.length()) return -1;
        int field = CALENDAR_FIELDS[part.index];
        switch (part.letter) {
        case 'G': return setFromName(text, at, Calendar.ERA, formatData.eras(), null);
        case 'E': return setFromName(text, at, field, formatData.weekdays(), formatData.shortWeekdays());
        case 'a': return setFromName(text, at, field, formatData.ampms(), null);
        case 'M':
            if (part.count >= 3) return setFromName(text, at, field, formatData.months(), formatData.shortMonths());
            break;
        case 'z':
        case 'Z': return parseZone(text, at);
        default: break;
        }
        ParsePosition where = new ParsePosition(at);
        Number number;
        if (abuts) {
            if (at + part.count > text.length()) return -1;
            number = numberFormat.parse(text.substring(0, at + part.count), where);
        } else {
            number = numberFormat.parse(text, where);
        }
        if (number == null) return -1;
        int value = number.intValue();
        switch (part.letter) {
        case 'M': value--; break;
        case 'k': if (value == 24) value = 0; break;
        case 'h': if (value == 12) value = 0; break;
        case 'y':
            if (part.count <= 2 && where.getIndex() - at == 2 && Character.isDigit(text.charAt(at))
                && Character.isDigit(text.charAt(at + 1))) {
                centuryStart();
                int startYear = defaultCenturyStartYear % 100;
                ambiguousYear = value == startYear;
                value += defaultCenturyStartYear / 100 * 100 + (value < startYear ? 100 : 0);
            }
            break;
        default: break;
        }
        calendar.set(field, value);
        return where.getIndex();
    }

    /** Takes the longest of the names that stand at the place, whatever their case. */
    private int setFromName(String text, int at, int field, String[] names, String[] shortNames) {
        int best = -1;
        int bestLength = 0;
        for (int list = 0; list < 2; list++) {
            String[] candidates = list == 0 ? names : shortNames;
            for (int i = 0; candidates != null && i < candidates.length; i++) {
                int length = candidates[i].length();
                if (length > bestLength && text.regionMatches(true, at, candidates[i], 0, length)) {
                    best = i;
                    bestLength = length;
                }
            }
        }
        if (best < 0) return -1;
        calendar.set(field, best);
        return at + bestLength;
    }

    /** "GMT", "GMT+hh:mm", "-0800" or a zone's name. */
    private int parseZone(String text, int at) {
        int offset = 0;
        int end = at;
        if (text.regionMatches(true, at, "GMT", 0, 3)) {
            end = at + 3;
            if (end < text.length() && (text.charAt(end) == '+' || text.charAt(end) == '-')) {
                int[] result = readOffset(text, end, true);
                if (result == null) return -1;
                offset = result[0];
                end = result[1];
            }
        } else if (text.charAt(at) == '+' || text.charAt(at) == '-') {
            int[] result = readOffset(text, at, false);
            if (result == null) return -1;
            offset = result[0];
            end = result[1];
        } else {
            String[][] zones = formatData.zones();
            int bestLength = 0;
            for (int i = 0; i < zones.length; i++) {
                for (int name = 1; name < zones[i].length; name++) {
                    int length = zones[i][name].length();
                    if (length > bestLength && text.regionMatches(true, at, zones[i][name], 0, length)) {
                        bestLength = length;
                        offset = TimeZone.getTimeZone(zones[i][0]).getRawOffset();
                    }
                }
            }
            if (bestLength == 0) return -1;
            end = at + bestLength;
        }
        calendar.set(Calendar.ZONE_OFFSET, offset);
        calendar.set(Calendar.DST_OFFSET, 0);
        return end;
    }

    /** A sign and hours and minutes, as "+hh:mm" or "+h" after "GMT", or as "+hhmm"; the offset and the end. */
    private static int[] readOffset(String text, int at, boolean afterGmt) {
        int sign = text.charAt(at) == '-' ? -1 : 1;
        int end = at + 1;
        while (end < text.length() && Character.isDigit(text.charAt(end))) end++;
        int digits = end - at - 1;
        int hours;
        int minutes = 0;
        if (afterGmt && end < text.length() && text.charAt(end) == ':' && digits >= 1 && digits <= 2) {
            hours = Integer.parseInt(text.substring(at + 1, end));
            int minuteEnd = end + 1;
            while (minuteEnd < text.length() && Character.isDigit(text.charAt(minuteEnd))) minuteEnd++;
            if (minuteEnd - end - 1 != 2) return null;
            minutes = Integer.parseInt(text.substring(end + 1, minuteEnd));
            end = minuteEnd;
        } else if (digits == 4 || afterGmt && digits == 3) {
            hours = Integer.parseInt(text.substring(at + 1, end - 2));
            minutes = Integer.parseInt(text.substring(end - 2, end));
        } else if (afterGmt && digits >= 1 && digits <= 2) {
            hours = Integer.parseInt(text.substring(at + 1, end));
        } else {
            return null;
        }
        if (hours > 23 || minutes > 59) return null;
        return new int[] {sign * (hours * 60 + minutes) * MILLIS_PER_MINUTE, end};
    }

    public Object clone() {
        SimpleDateFormat copy = (SimpleDateFormat) super.clone();
        copy.formatData = (DateFormatSymbols) formatData.clone();
        return copy;
    }

    public int hashCode() { return pattern.hashCode(); }

    public boolean equals(Object object) {
        if (!super.equals(object)) return false;
        SimpleDateFormat other = (SimpleDateFormat) object;
        return pattern.equals(other.pattern) && formatData.equals(other.formatData);
    }
}
