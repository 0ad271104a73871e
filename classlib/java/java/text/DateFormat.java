package java.text;

import java.util.Calendar;
import java.util.Date;
import java.util.Locale;
import java.util.TimeZone;

/** Turns dates into text and back. Without locale data, every locale gets the styles of the United States. */
public abstract class DateFormat extends Format {
    public static final int FULL = 0;
    public static final int LONG = 1;
    public static final int MEDIUM = 2;
    public static final int SHORT = 3;
    public static final int DEFAULT = MEDIUM;

    public static final int ERA_FIELD = 0;
    public static final int YEAR_FIELD = 1;
    public static final int MONTH_FIELD = 2;
    public static final int DATE_FIELD = 3;
    public static final int HOUR_OF_DAY1_FIELD = 4;
    public static final int HOUR_OF_DAY0_FIELD = 5;
    public static final int MINUTE_FIELD = 6;
    public static final int SECOND_FIELD = 7;
    public static final int MILLISECOND_FIELD = 8;
    public static final int DAY_OF_WEEK_FIELD = 9;
    public static final int DAY_OF_YEAR_FIELD = 10;
    public static final int DAY_OF_WEEK_IN_MONTH_FIELD = 11;
    public static final int WEEK_OF_YEAR_FIELD = 12;
    public static final int WEEK_OF_MONTH_FIELD = 13;
    public static final int AM_PM_FIELD = 14;
    public static final int HOUR1_FIELD = 15;
    public static final int HOUR0_FIELD = 16;
    public static final int TIMEZONE_FIELD = 17;

    // By style.
    private static final String[] DATE_PATTERNS = {"EEEE, MMMM d, yyyy", "MMMM d, yyyy", "MMM d, yyyy", "M/d/yy"};
    private static final String[] TIME_PATTERNS = {"h:mm:ss a z", "h:mm:ss a z", "h:mm:ss a", "h:mm a"};

    /** Takes the dates apart and puts them together; it holds the time zone and the leniency. */
    protected Calendar calendar;
    /** Writes and reads the numbers within dates. */
    protected NumberFormat numberFormat;

    protected DateFormat() {}

    public static final DateFormat getInstance() { return getDateTimeInstance(SHORT, SHORT); }

    public static final DateFormat getDateInstance() { return getDateInstance(DEFAULT); }

    public static final DateFormat getDateInstance(int style) {
        return new SimpleDateFormat(DATE_PATTERNS[checkStyle(style, "date")]);
    }

    public static final DateFormat getTimeInstance() { return getTimeInstance(DEFAULT); }

    public static final DateFormat getTimeInstance(int style) {
        return new SimpleDateFormat(TIME_PATTERNS[checkStyle(style, "time")]);
    }

    public static final DateFormat getDateTimeInstance() { return getDateTimeInstance(DEFAULT, DEFAULT); }

    public static final DateFormat getDateTimeInstance(int dateStyle, int timeStyle) {
        return new SimpleDateFormat(
            DATE_PATTERNS[checkStyle(dateStyle, "date")] + ' ' + TIME_PATTERNS[checkStyle(timeStyle, "time")]);
    }

    public static final DateFormat getDateInstance(int style, Locale locale) { return getDateInstance(style); }

    public static final DateFormat getTimeInstance(int style, Locale locale) { return getTimeInstance(style); }

    public static final DateFormat getDateTimeInstance(int dateStyle, int timeStyle, Locale locale) {
        return getDateTimeInstance(dateStyle, timeStyle);
    }

    private static int checkStyle(int style, String kind) {
        if (style < FULL || style > SHORT) throw new IllegalArgumentException("Illegal " + kind + " style " + style);
        return style;
    }

    public static Locale[] getAvailableLocales() { return new Locale[] {Locale.US}; }

    public void setCalendar(Calendar value) { calendar = value; }

    public Calendar getCalendar() { return calendar; }

    public void setNumberFormat(NumberFormat value) { numberFormat = value; }

    public NumberFormat getNumberFormat() { return numberFormat; }

    public boolean isLenient() { return calendar.isLenient(); }

    public void setLenient(boolean lenient) { calendar.setLenient(lenient); }

    public TimeZone getTimeZone() { return calendar.getTimeZone(); }

    public void setTimeZone(TimeZone zone) { calendar.setTimeZone(zone); }

    public abstract StringBuffer format(Date date, StringBuffer out, FieldPosition position);

    public final String format(Date date) { return format((Object) date); }

    public final StringBuffer format(Object value, StringBuffer out, FieldPosition position) {
        if (value instanceof Number) return format(new Date(((Number) value).longValue()), out, position);
        if (value instanceof Date) return format((Date) value, out, position);
        throw new IllegalArgumentException("Cannot format given Object as a Date");
    }

    public abstract Date parse(String text, ParsePosition position);

    public Date parse(String text) throws ParseException {
        ParsePosition position = new ParsePosition(0);
        Date date = parse(text, position);
        if (date == null) throw new ParseException("Unparseable date: \"" + text + '"', position.getErrorIndex());
        return date;
    }

    public Object parseObject(String text, ParsePosition position) { return parse(text, position); }

    public Object parseObject(String text) throws ParseException { return parse(text); }

    /** A subclass may leave the calendar or the number format unset; it is then equal only to itself. */
    public int hashCode() { return numberFormat == null ? System.identityHashCode(this) : numberFormat.hashCode(); }

    public boolean equals(Object object) {
        if (object == this) return true;
        if (!(object instanceof DateFormat) || calendar == null || numberFormat == null) return false;
        DateFormat other = (DateFormat) object;
        if (other.calendar == null || other.numberFormat == null) return false;
        return calendar.getFirstDayOfWeek() == other.calendar.getFirstDayOfWeek()
            && calendar.getMinimalDaysInFirstWeek() == other.calendar.getMinimalDaysInFirstWeek()
            && calendar.isLenient() == other.calendar.isLenient()
            && calendar.getTimeZone().equals(other.calendar.getTimeZone()) && numberFormat.equals(other.numberFormat);
    }

    public Object clone() {
        DateFormat copy = (DateFormat) super.clone();
        if (calendar != null) copy.calendar = (Calendar) calendar.clone();
        if (numberFormat != null) copy.numberFormat = (NumberFormat) numberFormat.clone();
        return copy;
    }
}
