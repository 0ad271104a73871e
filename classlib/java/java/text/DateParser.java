package java.text;

import java.util.Date;
import java.util.TimeZone;
import sun.util.CivilTime;

/** Reads one date. Weekdays and weeks are read and, unless lenient, checked; they do not determine the date. */
final class DateParser {
    /** No number of this many digits overflows. */
    private static final int MAX_DIGITS = 9;
    /** A year of two digits lies in the century that began this long ago. */
    private static final int YEARS_BACK = 80;

    private final String text;
    private int at;
    private TimeZone zone;
    private final CivilTime time = new CivilTime();
    private boolean afternoon;
    private boolean usesHalfDays;
    private boolean beforeChrist;

    DateParser(String text, int start, TimeZone zone) {
        this.text = text;
        this.zone = zone;
        at = start;
    }

    /** After the date, or at what is wrong. */
    int index() { return at; }

    /** Null if the text does not fit. */
    Date parse(DatePart[] parts, boolean lenient) {
        int[] values = new int[parts.length];
        for (int i = 0; i < parts.length; i++) {
            values[i] = read(parts[i], i + 1 < parts.length && parts[i + 1].isNumber());
            if (values[i] < 0) return null;
            if (!parts[i].isLiteral()) apply(parts[i], values[i]);
        }
        if (afternoon && usesHalfDays) time.hour += 12;
        if (beforeChrist) time.year = 1 - time.year;
        return lenient || givesBack(parts, values) ? new Date(time.toInstant(zone)) : null;
    }

    /** A value that was out of range has been carried away. */
    private boolean givesBack(DatePart[] parts, int[] values) {
        CivilTime normal = new CivilTime(time.toInstant(0), 0);
        for (int i = 0; i < parts.length; i++) {
            if (!parts[i].isLiteral() && !parts[i].isZone() && parts[i].valueIn(normal) != values[i]) return false;
        }
        return true;
    }

    private void apply(DatePart part, int value) {
        switch (part.letter) {
        case 'G': beforeChrist = value == 0; break;
        case 'y': time.year = value; break;
        case 'M': time.month = part.isNumber() ? value - 1 : value; break;
        case 'd':
        case 'D': time.dayOfMonth = value - 1; break;
        case 'a': afternoon = value == 1; break;
        case 'H': time.hour = value; break;
        case 'k': time.hour = value == 24 ? 0 : value; break;
        case 'h':
        case 'K':
            time.hour = part.letter == 'h' && value == 12 ? 0 : value;
            usesHalfDays = true;
            break;
        case 'm': time.minute = value; break;
        case 's': time.second = value; break;
        case 'S': time.millisecond = value; break;
        default: break;
        }
    }

    // These answer -1 if the text does not fit.

    private int read(DatePart part, boolean touchesNumber) {
        if (part.isLiteral()) return skip(String.valueOf(part.letter), false) ? 0 : -1;
        while (isAtOneOf(" \t")) at++;
        if (part.isZone()) return readZone();
        if (!part.isNumber()) return readName(part.names());
        int start = at;
        int limit = start + (touchesNumber ? Math.min(part.width, MAX_DIGITS) : MAX_DIGITS);
        while (at < limit && isAtOneOf("0123456789")) at++;
        if (at == start) return -1;
        int value = Integer.parseInt(text.substring(start, at));
        return part.letter == 'y' && part.width <= 2 && at - start == 2 ? withCentury(value) : value;
    }

    private int readName(String[] names) {
        for (int i = 0; i < names.length; i++) {
            if (skip(names[i], true) || skip(DatePart.abbreviate(names[i]), true)) return i;
        }
        return -1;
    }

    private int readZone() {
        int start = at;
        if (!skip("GMT", true)) skip("UTC", true);
        int sign = at;
        if (isAtOneOf("+-")) {
            do at++; while (isAtOneOf("0123456789:"));
        }
        zone = TimeZone.getTimeZone("GMT" + text.substring(sign, at));
        boolean understood = at == sign ? at > start : !zone.getID().equals("GMT");
        return understood ? 0 : -1;
    }

    private static int withCentury(int year) {
        int first = new CivilTime(System.currentTimeMillis(), 0).year - YEARS_BACK;
        return first + (year - first % 100 + 100) % 100;
    }

    private boolean isAtOneOf(String choices) { return at < text.length() && choices.indexOf(text.charAt(at)) >= 0; }

    private boolean skip(String word, boolean ignoreCase) {
        boolean found = text.regionMatches(ignoreCase, at, word, 0, word.length());
        if (found) at += word.length();
        return found;
    }
}
