package java.util;

import java.io.Serializable;
import java.text.SimpleDateFormat;

/** An instant, in milliseconds since the start of 1970 in Greenwich. There are no calendars to take it apart. */
public class Date implements Serializable, Cloneable, Comparable {
    private long time;

    public Date() { this(System.currentTimeMillis()); }

    public Date(long time) { this.time = time; }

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
}
