package java.text;

import java.util.Date;

/** Formats dates by a pattern such as "yyyy-MM-dd HH:mm", in English. It does not number weeks, and does not parse. */
public class SimpleDateFormat extends DateFormat {
    private static final String[] MONTHS = {
        "January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
        "December"};
    private static final String[] WEEKDAYS = {
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    private static final int MILLIS_PER_MINUTE = 60 * 1000;

    private String pattern;

    public SimpleDateFormat() { this("M/d/yy h:mm a"); }

    public SimpleDateFormat(String pattern) { applyPattern(pattern); }

    public void applyPattern(String newPattern) {
        fill(newPattern, 0, new StringBuffer()); // A malformed pattern is refused at once.
        pattern = newPattern;
    }

    public String toPattern() { return pattern; }

    public StringBuffer format(Date date, StringBuffer out, FieldPosition position) {
        return fill(pattern, date.getTime(), out);
    }

    private StringBuffer fill(String pattern, long instant, StringBuffer out) {
        int offset = getTimeZone().getOffset(instant);
        CivilTime time = new CivilTime(instant + offset);
        boolean quoted = false;
        for (int i = 0; i < pattern.length(); i++) {
            char ch = pattern.charAt(i);
            if (ch == '\'' && pattern.startsWith("'", i + 1)) {
                out.append(pattern.charAt(++i));
            } else if (ch == '\'') {
                quoted = !quoted;
            } else if (quoted || ch > 'z' || !Character.isLetter(ch)) {
                out.append(ch);
            } else {
                int width = 1;
                for (; i + 1 < pattern.length() && pattern.charAt(i + 1) == ch; i++) width++;
                out.append(field(ch, width, time, offset / MILLIS_PER_MINUTE));
            }
        }
        if (quoted) throw new IllegalArgumentException("Unterminated quote");
        return out;
    }

    private String field(char letter, int width, CivilTime time, int offsetMinutes) {
        int minutes = time.millisOfDay / MILLIS_PER_MINUTE;
        int hour = minutes / 60;
        int yearOfEra = time.year > 0 ? time.year : 1 - time.year;
        switch (letter) {
        case 'G': return time.year > 0 ? "AD" : "BC";
        case 'y': return width < 4 ? pad(yearOfEra % 100, 2) : pad(yearOfEra, width);
        case 'M': return width < 3 ? pad(time.month + 1, width) : abbreviate(MONTHS[time.month], width);
        case 'd': return pad(time.dayOfMonth + 1, width);
        case 'D': return pad(time.dayOfYear + 1, width);
        case 'F': return pad(time.dayOfMonth / 7 + 1, width);
        case 'E': return abbreviate(WEEKDAYS[time.weekday], width);
        case 'a': return hour < 12 ? "AM" : "PM";
        case 'H': return pad(hour, width);
        case 'k': return pad((hour + 23) % 24 + 1, width);
        case 'K': return pad(hour % 12, width);
        case 'h': return pad((hour + 11) % 12 + 1, width);
        case 'm': return pad(minutes % 60, width);
        case 's': return pad(time.millisOfDay / 1000 % 60, width);
        case 'S': return pad(time.millisOfDay % 1000, width);
        case 'z': return getTimeZone().getID();
        case 'Z': return (offsetMinutes < 0 ? '-' : '+') + hoursAndMinutes(Math.abs(offsetMinutes));
        default: throw new IllegalArgumentException("Illegal pattern character '" + letter + "'");
        }
    }

    private static String hoursAndMinutes(int minutes) { return pad(minutes / 60, 2) + pad(minutes % 60, 2); }

    private static String abbreviate(String name, int width) { return width < 4 ? name.substring(0, 3) : name; }

    private static String pad(int number, int width) {
        StringBuffer digits = new StringBuffer().append(number);
        while (digits.length() < width) digits.insert(0, '0');
        return digits.toString();
    }

    public boolean equals(Object other) {
        return other instanceof SimpleDateFormat && ((SimpleDateFormat) other).pattern.equals(pattern);
    }

    public int hashCode() { return pattern.hashCode(); }
}
