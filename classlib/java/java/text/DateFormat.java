package java.text;

import java.util.Date;
import java.util.TimeZone;

/** Turns dates into text. Without locale data the standard styles are those of the United States. */
public abstract class DateFormat extends Format {
    public static final int FULL = 0;
    public static final int LONG = 1;
    public static final int MEDIUM = 2;
    public static final int SHORT = 3;
    public static final int DEFAULT = MEDIUM;

    // By style.
    private static final String[] DATE_PATTERNS = {"EEEE, MMMM d, yyyy", "MMMM d, yyyy", "MMM d, yyyy", "M/d/yy"};
    private static final String[] TIME_PATTERNS = {"h:mm:ss a z", "h:mm:ss a z", "h:mm:ss a", "h:mm a"};

    private TimeZone zone = TimeZone.getDefault();

    protected DateFormat() {}

    public static final DateFormat getInstance() { return getDateTimeInstance(SHORT, SHORT); }

    public static final DateFormat getDateInstance() { return getDateInstance(DEFAULT); }

    public static final DateFormat getDateInstance(int style) { return new SimpleDateFormat(DATE_PATTERNS[style]); }

    public static final DateFormat getTimeInstance() { return getTimeInstance(DEFAULT); }

    public static final DateFormat getTimeInstance(int style) { return new SimpleDateFormat(TIME_PATTERNS[style]); }

    public static final DateFormat getDateTimeInstance() { return getDateTimeInstance(DEFAULT, DEFAULT); }

    public static final DateFormat getDateTimeInstance(int dateStyle, int timeStyle) {
        return new SimpleDateFormat(DATE_PATTERNS[dateStyle] + ' ' + TIME_PATTERNS[timeStyle]);
    }

    public TimeZone getTimeZone() { return zone; }

    public void setTimeZone(TimeZone zone) { this.zone = zone; }

    public abstract StringBuffer format(Date date, StringBuffer out, FieldPosition position);

    public final String format(Date date) { return format((Object) date); }

    public final StringBuffer format(Object value, StringBuffer out, FieldPosition position) {
        if (value instanceof Number) return format(new Date(((Number) value).longValue()), out, position);
        if (value instanceof Date) return format((Date) value, out, position);
        throw new IllegalArgumentException("Cannot format given Object as a Date");
    }
}
