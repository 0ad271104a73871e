package java.text;

import java.io.Serializable;
import java.util.ArrayList;
import java.util.List;
import java.util.TimeZone;
import sun.util.CivilTime;

/** One piece of a date pattern: a character that stands for itself, or a run of one letter that names a field. */
final class DatePart implements Serializable {
    /** In the order of {@link DateFormat}'s field numbers. */
    private static final String FIELD_LETTERS = "GyMdkHmsSEDFwWahKzZ";

    private static final String[] ERAS = {"BC", "AD"};
    private static final String[] HALF_DAYS = {"AM", "PM"};
    private static final String[] MONTHS = {
        "January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
        "December"};
    private static final String[] WEEKDAYS = {
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

    final char letter;
    /** Zero for a character that stands for itself. */
    final int width;

    private DatePart(char letter, int width) {
        this.letter = letter;
        this.width = width;
    }

    static DatePart[] split(String pattern) {
        List parts = new ArrayList();
        boolean quoted = false;
        for (int i = 0; i < pattern.length(); i++) {
            char ch = pattern.charAt(i);
            if (ch == '\'' && pattern.startsWith("'", i + 1)) {
                parts.add(new DatePart(pattern.charAt(++i), 0));
            } else if (ch == '\'') {
                quoted = !quoted;
            } else if (quoted || ch > 'z' || !Character.isLetter(ch)) {
                parts.add(new DatePart(ch, 0));
            } else if (FIELD_LETTERS.indexOf(ch) >= 0) {
                int width = 1;
                for (; i + 1 < pattern.length() && pattern.charAt(i + 1) == ch; i++) width++;
                parts.add(new DatePart(ch, width));
            } else {
                throw new IllegalArgumentException("Illegal pattern character '" + ch + "'");
            }
        }
        if (quoted) throw new IllegalArgumentException("Unterminated quote");
        return (DatePart[]) parts.toArray(new DatePart[parts.size()]);
    }

    boolean isLiteral() { return width == 0; }

    boolean isZone() { return letter == 'z' || letter == 'Z'; }

    boolean isNumber() { return !isLiteral() && !isZone() && names() == null; }

    int fieldNumber() { return isLiteral() ? -1 : FIELD_LETTERS.indexOf(isZone() ? 'z' : letter); }

    /** The words for the field's values, or null if it has none. */
    String[] names() {
        switch (letter) {
        case 'G': return ERAS;
        case 'M': return width < 3 ? null : MONTHS;
        case 'E': return WEEKDAYS;
        case 'a': return HALF_DAYS;
        default: return null;
        }
    }

    static String abbreviate(String name) { return name.length() > 3 ? name.substring(0, 3) : name; }

    String format(CivilTime time, TimeZone zone, int offset) {
        if (isLiteral()) return String.valueOf(letter);
        if (letter == 'z') return zone.getID();
        if (letter == 'Z') {
            int minutes = Math.abs(offset) / CivilTime.MILLIS_PER_MINUTE;
            return (offset < 0 ? '-' : '+') + pad(minutes / 60, 2) + pad(minutes % 60, 2);
        }
        int value = valueIn(time);
        if (names() != null) return width < 4 ? abbreviate(names()[value]) : names()[value];
        return letter == 'y' && width < 4 ? pad(value % 100, 2) : pad(value, width);
    }

    /** The number that is written, or the index of the name. */
    int valueIn(CivilTime time) {
        switch (letter) {
        case 'G': return time.year > 0 ? 1 : 0;
        case 'y': return time.year > 0 ? time.year : 1 - time.year;
        case 'M': return isNumber() ? time.month + 1 : time.month;
        case 'd': return time.dayOfMonth + 1;
        case 'D': return time.dayOfYear + 1;
        case 'F': return time.dayOfMonth / 7 + 1;
        case 'w': return time.weekOfYear();
        case 'W': return time.weekOfMonth();
        case 'E': return time.weekday;
        case 'a': return time.hour / 12;
        case 'H': return time.hour;
        case 'k': return (time.hour + 23) % 24 + 1;
        case 'K': return time.hour % 12;
        case 'h': return (time.hour + 11) % 12 + 1;
        case 'm': return time.minute;
        case 's': return time.second;
        default: return time.millisecond;
        }
    }

    private static String pad(int number, int width) {
        StringBuffer digits = new StringBuffer().append(number);
        while (digits.length() < width) digits.insert(0, '0');
        return digits.toString();
    }
}
