package java.util;

import java.io.Serializable;

/** An offset from Greenwich time. The library knows no regions, only fixed offsets, and the default is GMT. */
public abstract class TimeZone implements Serializable, Cloneable {
    private static final long serialVersionUID = 3581463369166924961L;
    private static final int MILLIS_PER_MINUTE = 60 * 1000;

    public static final int SHORT = 0;
    public static final int LONG = 1;

    private static TimeZone defaultZone;

    private String id;

    private static final class Fixed extends TimeZone {
        private int offset;

        Fixed(String id, int offset) {
            setID(id);
            this.offset = offset;
        }

        public int getRawOffset() { return offset; }

        public void setRawOffset(int millis) { offset = millis; }

        public boolean useDaylightTime() { return false; }

        public boolean inDaylightTime(Date date) { return false; }

        public int getOffset(int era, int year, int month, int day, int dayOfWeek, int milliseconds) { return offset; }

        public boolean equals(Object object) {
            if (!(object instanceof Fixed)) return false;
            Fixed other = (Fixed) object;
            return other.getID().equals(getID()) && other.offset == offset;
        }

        public int hashCode() { return getID().hashCode() ^ offset; }
    }

    public static String[] getAvailableIDs() { return new String[] {"GMT", "UTC"}; }

    public static String[] getAvailableIDs(int rawOffset) { return rawOffset == 0 ? getAvailableIDs() : new String[0]; }

    /** Also understands "GMT+2", "GMT-05:30" and "GMT+0100". Any other name gives GMT. */
    public static TimeZone getTimeZone(String id) {
        TimeZone custom = id.startsWith("GMT+") || id.startsWith("GMT-") ? custom(id.charAt(3), id.substring(4)) : null;
        return custom != null ? custom : new Fixed(id.equals("UTC") ? id : "GMT", 0);
    }

    /** Null if the distance is malformed. */
    private static TimeZone custom(char sign, String distance) {
        int colon = distance.indexOf(':');
        int hoursEnd = colon >= 0 ? colon : distance.length() > 2 ? distance.length() - 2 : distance.length();
        String minutesText = hoursEnd == distance.length() ? "00" : distance.substring(Math.max(hoursEnd, colon + 1));
        int hours = parseBelow(24, distance.substring(0, hoursEnd));
        int minutes = minutesText.length() == 2 ? parseBelow(60, minutesText) : -1;
        if (hours < 0 || minutes < 0) return null;
        int offset = (hours * 60 + minutes) * MILLIS_PER_MINUTE;
        String id = "GMT" + sign + (hours < 10 ? "0" : "") + hours + ':' + minutesText;
        return new Fixed(id, sign == '-' ? -offset : offset);
    }

    /** Negative unless the text is a natural number below the limit. */
    private static int parseBelow(int limit, String text) {
        try {
            int value = Integer.parseInt(text);
            return value < limit ? value : -1;
        } catch (NumberFormatException malformed) {
            return -1;
        }
    }

    public static synchronized TimeZone getDefault() {
        return defaultZone == null ? getTimeZone("GMT") : (TimeZone) defaultZone.clone();
    }

    public static synchronized void setDefault(TimeZone zone) { defaultZone = zone; }

    public String getID() { return id; }

    public void setID(String id) { this.id = id.toString(); }

    /** The offset from Greenwich time, daylight saving included, at a local standard time of that day. */
    public abstract int getOffset(int era, int year, int month, int day, int dayOfWeek, int milliseconds);

    public abstract int getRawOffset();

    public abstract void setRawOffset(int millis);

    public abstract boolean useDaylightTime();

    public abstract boolean inDaylightTime(Date date);

    public int getDSTSavings() { return useDaylightTime() ? 60 * 60 * 1000 : 0; }

    public int getOffset(long time) { return getRawOffset() + (inDaylightTime(new Date(time)) ? getDSTSavings() : 0); }

    public final String getDisplayName() { return getDisplayName(false, LONG, Locale.getDefault()); }

    public final String getDisplayName(Locale locale) { return getDisplayName(false, LONG, locale); }

    public final String getDisplayName(boolean daylight, int style) { return getDisplayName(daylight, style, Locale.getDefault()); }

    /**
     * Greenwich and universal time have names; every other zone is named by its offset, "GMT-08:00", with daylight
     * saving added where asked for and the zone keeps it.
     */
    public String getDisplayName(boolean daylight, int style, Locale locale) {
        if (style != SHORT && style != LONG) throw new IllegalArgumentException("Illegal style: " + style);
        if (locale == null) throw new NullPointerException();
        boolean saving = daylight && useDaylightTime();
        if (!saving && getRawOffset() == 0 && (id.equals("GMT") || id.equals("UTC"))) {
            if (id.equals("UTC")) return style == LONG ? "Coordinated Universal Time" : "UTC";
            return style == LONG ? "Greenwich Mean Time" : "GMT";
        }
        int offset = getRawOffset() + (saving ? getDSTSavings() : 0);
        int minutes = Math.abs(offset) / MILLIS_PER_MINUTE;
        StringBuffer name = new StringBuffer("GMT").append(offset < 0 ? '-' : '+');
        if (minutes / 60 < 10) name.append('0');
        name.append(minutes / 60).append(':');
        if (minutes % 60 < 10) name.append('0');
        return name.append(minutes % 60).toString();
    }

    public boolean hasSameRules(TimeZone other) {
        return other != null && getRawOffset() == other.getRawOffset() && useDaylightTime() == other.useDaylightTime();
    }

    public Object clone() {
        try {
            return super.clone();
        } catch (CloneNotSupportedException impossible) {
            throw new InternalError();
        }
    }
}
