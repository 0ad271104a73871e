package sun.util;

import java.util.TimeZone;

/** A local time taken apart by the Gregorian calendar, also before that was introduced. */
public final class CivilTime {
    public static final int MILLIS_PER_MINUTE = 60 * 1000;

    private static final long MILLIS_PER_DAY = 24 * 60 * MILLIS_PER_MINUTE;
    private static final int DAYS_PER_400_YEARS = 146097;
    private static final int[] MONTH_LENGTHS = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    private static final int EPOCH_YEAR = 1970;
    private static final int WEEKDAY_OF_EPOCH = 4;

    /** Year 0 is 1 BC. All the others count from zero. */
    public int year;
    public int month;
    public int dayOfMonth;
    public int hour;
    public int minute;
    public int second;
    public int millisecond;
    // These two follow from the others. The week begins on Sunday.
    public int dayOfYear;
    public int weekday;

    /** The start of 1970. */
    public CivilTime() { this(0, 0); }

    /** The time of an instant at a place that is {@code offset} milliseconds ahead of Greenwich. */
    public CivilTime(long instant, int offset) {
        int millisOfDay = remainder(instant + offset, MILLIS_PER_DAY);
        hour = millisOfDay / MILLIS_PER_MINUTE / 60;
        minute = millisOfDay / MILLIS_PER_MINUTE % 60;
        second = millisOfDay / 1000 % 60;
        millisecond = millisOfDay % 1000;
        long days = (instant + offset - millisOfDay) / MILLIS_PER_DAY;
        weekday = remainder(days + WEEKDAY_OF_EPOCH, 7);
        dayOfYear = remainder(days, DAYS_PER_400_YEARS);
        year = EPOCH_YEAR + (int) ((days - dayOfYear) / DAYS_PER_400_YEARS) * 400;
        for (; dayOfYear >= lengthOf(year); year++) dayOfYear -= lengthOf(year);
        for (dayOfMonth = dayOfYear; dayOfMonth >= lengthOf(year, month); month++) dayOfMonth -= lengthOf(year, month);
    }

    /** The reverse of the constructor. A field beyond its range carries into the larger ones. */
    public long toInstant(int offset) {
        int monthOfYear = remainder(month, 12);
        long years = year - EPOCH_YEAR + ((long) month - monthOfYear) / 12;
        int yearOfCycle = remainder(years, 400);
        long days = (years - yearOfCycle) / 400 * DAYS_PER_400_YEARS + dayOfMonth;
        for (int i = 0; i < yearOfCycle; i++) days += lengthOf(EPOCH_YEAR + i);
        for (int i = 0; i < monthOfYear; i++) days += lengthOf(EPOCH_YEAR + yearOfCycle, i);
        long millisOfDay = (hour * 60L + minute) * MILLIS_PER_MINUTE + second * 1000L + millisecond;
        return days * MILLIS_PER_DAY + millisOfDay - offset;
    }

    public long toInstant(TimeZone zone) { return toInstant(zone.getOffset(toInstant(zone.getRawOffset()))); }

    /** Week 1 is the one with the first of January, even for its days in December. */
    public int weekOfYear() { return dayOfYear - weekday + 7 > lengthOf(year) ? 1 : weekOf(dayOfYear); }

    public int weekOfMonth() { return weekOf(dayOfMonth); }

    private int weekOf(int day) { return (day - weekday + 6) / 7 + 1; }

    /** Never negative. */
    private static int remainder(long value, long divisor) { return (int) ((value % divisor + divisor) % divisor); }

    private static int leapDays(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0) ? 1 : 0; }

    private static int lengthOf(int year) { return 365 + leapDays(year); }

    private static int lengthOf(int year, int month) {
        return MONTH_LENGTHS[month] + (month == 1 ? leapDays(year) : 0);
    }
}
