package java.util;

import java.io.Serializable;

/** An offset from Greenwich time. The library knows no regions: its one zone is GMT, which is also the default. */
public abstract class TimeZone implements Serializable, Cloneable {
    private static final long MILLIS_PER_DAY = 24 * 60 * 60 * 1000;
    private static final int DAYS_PER_400_YEARS = 146097;
    private static final int[] MONTH_LENGTHS = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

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

    /** The text of {@link Date#toString}, in the Gregorian calendar. */
    String format(long time) {
        long local = time + getOffset(time);
        int seconds = (int) (remainder(local, MILLIS_PER_DAY) / 1000);
        long days = (local - remainder(local, MILLIS_PER_DAY)) / MILLIS_PER_DAY;
        int day = (int) remainder(days, DAYS_PER_400_YEARS);
        long year = 1970 + (days - day) / DAYS_PER_400_YEARS * 400;
        int month = 0;
        for (int length; day >= (length = lengthOf(month, year)); month = (month + 1) % 12) {
            day -= length;
            if (month == 11) year++;
        }
        return abbreviation("ThuFriSatSunMonTueWed", (int) remainder(days, 7)) + ' '
            + abbreviation("JanFebMarAprMayJunJulAugSepOctNovDec", month) + ' ' + twoDigits(day + 1) + ' '
            + twoDigits(seconds / 3600) + ':' + twoDigits(seconds / 60 % 60) + ':' + twoDigits(seconds % 60) + ' ' + id
            + ' ' + year;
    }

    /** Never negative. */
    private static long remainder(long value, long divisor) { return (value % divisor + divisor) % divisor; }

    private static int lengthOf(int month, long year) {
        boolean leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        return MONTH_LENGTHS[month] + (month == 1 && leap ? 1 : 0);
    }

    private static String abbreviation(String names, int index) { return names.substring(3 * index, 3 * index + 3); }

    private static String twoDigits(int value) { return (value < 10 ? "0" : "") + value; }
}
