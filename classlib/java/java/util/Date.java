package java.util;

import java.io.Serializable;
import java.text.DateFormat;
import java.text.SimpleDateFormat;
import sun.util.CivilTime;

/**
 * An instant, in milliseconds since the start of 1970 in Greenwich. Its parts are those in the default time zone: years
 * count from 1900, months and weekdays from 0, and a part that is set beyond its range carries into the larger ones.
 */
public class Date implements Serializable, Cloneable, Comparable {
    private static final int BASE_YEAR = 1900;

    private long time;

    public Date() { this(System.currentTimeMillis()); }

    public Date(long time) { this.time = time; }

    public Date(int year, int month, int day) { this(year, month, day, 0, 0, 0); }

    public Date(int year, int month, int day, int hour, int minute) { this(year, month, day, hour, minute, 0); }

    public Date(int year, int month, int day, int hour, int minute, int second) {
        setParts(assemble(year, month, day, hour, minute, second));
    }

    public static long UTC(int year, int month, int day, int hour, int minute, int second) {
        return assemble(year, month, day, hour, minute, second).toInstant(0);
    }

    private static CivilTime assemble(int year, int month, int day, int hour, int minute, int second) {
        CivilTime parts = new CivilTime();
        parts.year = year + BASE_YEAR;
        parts.month = month;
        parts.dayOfMonth = day - 1;
        parts.hour = hour;
        parts.minute = minute;
        parts.second = second;
        return parts;
    }

    private CivilTime parts() { return new CivilTime(time, TimeZone.getDefault().getOffset(time)); }

    private void setParts(CivilTime parts) { time = parts.toInstant(TimeZone.getDefault()); }

    public int getYear() { return parts().year - BASE_YEAR; }

    public void setYear(int year) {
        CivilTime parts = parts();
        parts.year = year + BASE_YEAR;
        setParts(parts);
    }

    public int getMonth() { return parts().month; }

    public void setMonth(int month) {
        CivilTime parts = parts();
        parts.month = month;
        setParts(parts);
    }

    public int getDate() { return parts().dayOfMonth + 1; }

    public void setDate(int dayOfMonth) {
        CivilTime parts = parts();
        parts.dayOfMonth = dayOfMonth - 1;
        setParts(parts);
    }

    public int getHours() { return parts().hour; }

    public void setHours(int hour) {
        CivilTime parts = parts();
        parts.hour = hour;
        setParts(parts);
    }

    public int getMinutes() { return parts().minute; }

    public void setMinutes(int minute) {
        CivilTime parts = parts();
        parts.minute = minute;
        setParts(parts);
    }

    public int getSeconds() { return parts().second; }

    public void setSeconds(int second) {
        CivilTime parts = parts();
        parts.second = second;
        setParts(parts);
    }

    public int getDay() { return parts().weekday; }

    public int getTimezoneOffset() { return -TimeZone.getDefault().getOffset(time) / CivilTime.MILLIS_PER_MINUTE; }

    public long getTime() { return time; }

    public void setTime(long time) { this.time = time; }

    public boolean before(Date other) { return getTime() < other.getTime(); }

    public boolean after(Date other) { return getTime() > other.getTime(); }

    public int compareTo(Date other) { return before(other) ? -1 : after(other) ? 1 : 0; }

    public int compareTo(Object other) { return compareTo((Date) other); }

    public boolean equals(Object other) { return other instanceof Date && ((Date) other).getTime() == getTime(); }

    public int hashCode() { return (int) (getTime() ^ getTime() >>> 32); }

    public Object clone() {
        try {
            return super.clone();
        } catch (CloneNotSupportedException impossible) {
            throw new InternalError();
        }
    }

    /** In the form "Thu Jan 01 00:00:00 GMT 1970", by the default time zone. */
    public String toString() { return new SimpleDateFormat("EEE MMM dd HH:mm:ss zzz yyyy").format(this); }

    public String toGMTString() {
        DateFormat format = new SimpleDateFormat("d MMM yyyy HH:mm:ss z");
        format.setTimeZone(TimeZone.getTimeZone("GMT"));
        return format.format(this);
    }

    public String toLocaleString() { return DateFormat.getDateTimeInstance().format(this); }
}
