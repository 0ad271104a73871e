package java.text;

/** A local time taken apart by the Gregorian calendar, also before that was introduced. */
final class CivilTime {
    private static final long MILLIS_PER_DAY = 24 * 60 * 60 * 1000;
    private static final int DAYS_PER_400_YEARS = 146097;
    private static final int[] MONTH_LENGTHS = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    private static final int WEEKDAY_OF_EPOCH = 4;

    /** Year 0 is 1 BC. All the others count from zero, the weekday from Sunday. */
    int year;
    int month;
    int dayOfMonth;
    int dayOfYear;
    int weekday;
    int millisOfDay;

    /** From the milliseconds since 1970 began at that place. */
    CivilTime(long millis) {
        millisOfDay = remainder(millis, MILLIS_PER_DAY);
        long days = (millis - millisOfDay) / MILLIS_PER_DAY;
        weekday = remainder(days + WEEKDAY_OF_EPOCH, 7);
        dayOfYear = remainder(days, DAYS_PER_400_YEARS);
        year = 1970 + (int) ((days - dayOfYear) / DAYS_PER_400_YEARS) * 400;
        for (; dayOfYear >= 365 + leapDays(); year++) dayOfYear -= 365 + leapDays();
        for (dayOfMonth = dayOfYear; dayOfMonth >= monthLength(); month++) dayOfMonth -= monthLength();
    }

    /** Never negative. */
    private static int remainder(long value, long divisor) { return (int) ((value % divisor + divisor) % divisor); }

    private int leapDays() { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0) ? 1 : 0; }

    private int monthLength() { return MONTH_LENGTHS[month] + (month == 1 ? leapDays() : 0); }
}
