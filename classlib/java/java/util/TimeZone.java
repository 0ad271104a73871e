package java.util;

import java.io.Serializable;

/** An offset from Greenwich time. The library knows no regions: its one zone is GMT, which is also the default. */
public abstract class TimeZone implements Serializable, Cloneable {
    private static TimeZone defaultZone;

    private String id;

    private static final class Fixed extends TimeZone {
        private int offset;

        Fixed() { setID("GMT"); }

        public int getRawOffset() { return offset; }

        public void setRawOffset(int millis) { offset = millis; }

        public boolean useDaylightTime() { return false; }

        public boolean inDaylightTime(Date date) { return false; }
    }

    public static synchronized TimeZone getDefault() {
        return defaultZone == null ? new Fixed() : (TimeZone) defaultZone.clone();
    }

    public static synchronized void setDefault(TimeZone zone) { defaultZone = zone; }

    public String getID() { return id; }

    public void setID(String id) { this.id = id.toString(); }

    public abstract int getRawOffset();

    public abstract void setRawOffset(int millis);

    public abstract boolean useDaylightTime();

    public abstract boolean inDaylightTime(Date date);

    public int getDSTSavings() { return useDaylightTime() ? 60 * 60 * 1000 : 0; }

    public int getOffset(long time) { return getRawOffset() + (inDaylightTime(new Date(time)) ? getDSTSavings() : 0); }

    public Object clone() {
        try {
            return super.clone();
        } catch (CloneNotSupportedException impossible) {
            throw new InternalError();
        }
    }
}
