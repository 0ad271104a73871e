package java.sql;

import java.util.Calendar;
import java.util.GregorianCalendar;

/** A day, as SQL's DATE: the time of day is not part of it, and its text is yyyy-mm-dd in the local time zone. */
public class Date extends java.util.Date {
    public Date(long date) { super(date); }

    /** @deprecated use Date(long) */
    public Date(int year, int month, int day) { super(year, month, day); }

    /** Text of the form yyyy-mm-dd, as toString writes it. */
    public static Date valueOf(String s) {
        if (s == null) throw new IllegalArgumentException();
        int first = s.indexOf('-'), second = first < 0 ? -1 : s.indexOf('-', first + 1);
        if (first <= 0 || second < 0 || second == s.length() - 1) throw new IllegalArgumentException();
        try {
            int year = Integer.parseInt(s.substring(0, first));
            int month = Integer.parseInt(s.substring(first + 1, second));
            int day = Integer.parseInt(s.substring(second + 1));
            return new Date(new GregorianCalendar(year, month - 1, day).getTime().getTime());
        } catch (NumberFormatException e) {
            throw new IllegalArgumentException();
        }
    }

    public String toString() {
        Calendar calendar = new GregorianCalendar();
        calendar.setTime(this);
        return Timestamp.digits(calendar.get(Calendar.YEAR), 4) + '-' + Timestamp.digits(calendar.get(Calendar.MONTH) + 1, 2)
            + '-' + Timestamp.digits(calendar.get(Calendar.DAY_OF_MONTH), 2);
    }

    /** @deprecated a date has no time of day */
    public int getHours() { throw new IllegalArgumentException(); }

    /** @deprecated a date has no time of day */
    public int getMinutes() { throw new IllegalArgumentException(); }

    /** @deprecated a date has no time of day */
    public int getSeconds() { throw new IllegalArgumentException(); }

    /** @deprecated a date has no time of day */
    public void setHours(int i) { throw new IllegalArgumentException(); }

    /** @deprecated a date has no time of day */
    public void setMinutes(int i) { throw new IllegalArgumentException(); }

    /** @deprecated a date has no time of day */
    public void setSeconds(int i) { throw new IllegalArgumentException(); }
}
