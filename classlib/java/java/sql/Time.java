package java.sql;

import java.util.Calendar;
import java.util.GregorianCalendar;

/** A time of day, as SQL's TIME, whose text is hh:mm:ss in the local time zone. */
public class Time extends java.util.Date {
    public Time(long time) { super(time); }

    /** @deprecated use Time(long) */
    public Time(int hour, int minute, int second) { super(70, 0, 1, hour, minute, second); }

    /** Text of the form hh:mm:ss, as toString writes it. */
    public static Time valueOf(String s) {
        if (s == null) throw new IllegalArgumentException();
        int first = s.indexOf(':'), second = first < 0 ? -1 : s.indexOf(':', first + 1);
        if (first <= 0 || second < 0 || second == s.length() - 1) throw new IllegalArgumentException();
        try {
            int hour = Integer.parseInt(s.substring(0, first));
            int minute = Integer.parseInt(s.substring(first + 1, second));
            int secondOfMinute = Integer.parseInt(s.substring(second + 1));
            return new Time(new GregorianCalendar(1970, 0, 1, hour, minute, secondOfMinute).getTime().getTime());
        } catch (NumberFormatException e) {
            throw new IllegalArgumentException();
        }
    }

    public String toString() {
        Calendar calendar = new GregorianCalendar();
        calendar.setTime(this);
        return Timestamp.digits(calendar.get(Calendar.HOUR_OF_DAY), 2) + ':' + Timestamp.digits(calendar.get(Calendar.MINUTE), 2)
            + ':' + Timestamp.digits(calendar.get(Calendar.SECOND), 2);
    }

    /** @deprecated a time has no date */
    public int getDate() { throw new IllegalArgumentException(); }

    /** @deprecated a time has no date */
    public int getDay() { throw new IllegalArgumentException(); }

    /** @deprecated a time has no date */
    public int getMonth() { throw new IllegalArgumentException(); }

    /** @deprecated a time has no date */
    public int getYear() { throw new IllegalArgumentException(); }

    /** @deprecated a time has no date */
    public void setDate(int i) { throw new IllegalArgumentException(); }

    /** @deprecated a time has no date */
    public void setMonth(int i) { throw new IllegalArgumentException(); }

    /** @deprecated a time has no date */
    public void setYear(int i) { throw new IllegalArgumentException(); }
}
