package java.util;

import java.io.ObjectOutputStream;
import java.io.ObjectInputStream;
import java.io.IOException;
import java.io.Serializable;
import java.text.DateFormat;
import java.text.SimpleDateFormat;

/**
 * An instant, in milliseconds since the start of 1970 in Greenwich. Its parts are those of a Gregorian calendar in the
 * default time zone: years count from 1900, months and weekdays from 0, and a part that is set beyond its range
 * carries into the larger ones.
 */
public class Date implements Serializable, Cloneable, Comparable {
    private static final int BASE_YEAR = 1900;

    private transient long time;

    public Date() { this(System.currentTimeMillis()); }

    public Date(long time) { this.time = time; }

    public Date(int year, int month, int day) { this(year, month, day, 0, 0, 0); }

    public Date(int year, int month, int day, int hour, int minute) { this(year, month, day, hour, minute, 0); }

    public Date(int year, int month, int day, int hour, int minute, int second) {
        time = new GregorianCalendar(year + BASE_YEAR, month, day, hour, minute, second).getTimeInMillis();
    }

    public static long UTC(int year, int month, int day, int hour, int minute, int second) {
        Calendar calendar = new GregorianCalendar(year + BASE_YEAR, month, day, hour, minute, second);
        calendar.setTimeZone(TimeZone.getTimeZone("GMT"));
        return calendar.getTimeInMillis();
    }

    /** A calendar at this instant, in the default time zone. */
    private Calendar calendar() {
        Calendar calendar = new GregorianCalendar();
        calendar.setTimeInMillis(time);
        return calendar;
    }

    private int get(int field) { return calendar().get(field); }

    private void set(int field, int value) {
        Calendar calendar = calendar();
        calendar.set(field, value);
        time = calendar.getTimeInMillis();
    }

    /** Years before the first count down from -1900, the year 1 BC. */
    public int getYear() {
        Calendar calendar = calendar();
        int year = calendar.get(Calendar.YEAR);
        return (calendar.get(Calendar.ERA) == GregorianCalendar.BC ? 1 - year : year) - BASE_YEAR;
    }

    public void setYear(int year) {
        Calendar calendar = calendar();
        calendar.set(Calendar.ERA, GregorianCalendar.AD);
        calendar.set(Calendar.YEAR, year + BASE_YEAR);
        time = calendar.getTimeInMillis();
    }

    public int getMonth() { return get(Calendar.MONTH); }

    public void setMonth(int month) { set(Calendar.MONTH, month); }

    public int getDate() { return get(Calendar.DATE); }

    public void setDate(int dayOfMonth) { set(Calendar.DATE, dayOfMonth); }

    public int getHours() { return get(Calendar.HOUR_OF_DAY); }

    public void setHours(int hour) { set(Calendar.HOUR_OF_DAY, hour); }

    public int getMinutes() { return get(Calendar.MINUTE); }

    public void setMinutes(int minute) { set(Calendar.MINUTE, minute); }

    public int getSeconds() { return get(Calendar.SECOND); }

    public void setSeconds(int second) { set(Calendar.SECOND, second); }

    public int getDay() { return get(Calendar.DAY_OF_WEEK) - Calendar.SUNDAY; }

    public int getTimezoneOffset() { return -TimeZone.getDefault().getOffset(time) / (60 * 1000); }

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

    private static final long serialVersionUID = 7523967970034938905L;

    /** The stored form is the time in milliseconds, written after the object's (no) fields. */
    private void writeObject(ObjectOutputStream out) throws IOException {
        out.defaultWriteObject();
        out.writeLong(time);
    }

    private void readObject(ObjectInputStream in) throws IOException, ClassNotFoundException {
        in.defaultReadObject();
        time = in.readLong();
    }
}
