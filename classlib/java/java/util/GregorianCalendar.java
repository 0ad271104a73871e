package java.util;

/**
 * The calendar of most of the world: Gregorian from its introduction on 15 October 1582, Julian before it, when
 * every fourth year was a leap year. The day after 4 October 1582 is 15 October; a lenient calendar reads the ten
 * missing days as Julian, so that 10 October is 20 October. {@link #setGregorianChange} moves the switch, to the
 * beginning of time for a calendar that is Gregorian throughout or to its end for one that is Julian throughout.
 *
 * <p>Days are counted from 1 January 1970; a year is proleptic inside this class (0 is 1 BC, -1 is 2 BC), and its
 * era and year of era only in the fields.
 */
public class GregorianCalendar extends Calendar {
    public static final int BC = 0;
    public static final int AD = 1;

    private static final long MILLIS_PER_DAY = 24 * 60 * 60 * 1000L;
    private static final int MILLIS_PER_HOUR = 60 * 60 * 1000;
    private static final long DEFAULT_CUTOVER = -12219292800000L;
    private static final int EPOCH_YEAR = 1970;

    // By field.
    private static final int[] MIN_VALUES = {0, 1, 0, 1, 0, 1, 1, 1, -1, 0, 0, 0, 0, 0, 0, -12 * MILLIS_PER_HOUR, 0};
    private static final int[] GREATEST_MIN_VALUES = {
        0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, -12 * MILLIS_PER_HOUR, 0};
    private static final int[] LEAST_MAX_VALUES = {
        1, 292269054, 11, 52, 4, 28, 365, 7, 4, 1, 11, 23, 59, 59, 999, 12 * MILLIS_PER_HOUR, MILLIS_PER_HOUR};
    private static final int[] MAX_VALUES = {
        1, 292278994, 11, 53, 6, 31, 366, 7, 6, 1, 11, 23, 59, 59, 999, 12 * MILLIS_PER_HOUR, MILLIS_PER_HOUR};
    /** What a step of each field adds to the instant, if it is a fixed time. */
    private static final long[] FIELD_MILLIS = {
        0, 0, 0, 7 * MILLIS_PER_DAY, 7 * MILLIS_PER_DAY, MILLIS_PER_DAY, MILLIS_PER_DAY, MILLIS_PER_DAY,
        7 * MILLIS_PER_DAY, 12 * MILLIS_PER_HOUR, MILLIS_PER_HOUR, MILLIS_PER_HOUR, 60 * 1000, 1000, 1, 0, 0};

    /** The Julian day count lines up with the Gregorian on 5 October 1582 (Julian), 15 October (Gregorian). */
    private static final long JULIAN_SHIFT = julianCount(1582, OCTOBER, 5) - gregorianDay(1582, OCTOBER, 15);

    private long gregorianCutover = DEFAULT_CUTOVER;
    private transient long cutoverDay = floorDiv(DEFAULT_CUTOVER, MILLIS_PER_DAY);
    private transient int cutoverYear = 1582;

    public GregorianCalendar() { this(TimeZone.getDefault(), Locale.getDefault()); }

    public GregorianCalendar(TimeZone zone) { this(zone, Locale.getDefault()); }

    public GregorianCalendar(Locale locale) { this(TimeZone.getDefault(), locale); }

    public GregorianCalendar(TimeZone zone, Locale locale) {
        super(zone, locale);
        setTimeInMillis(System.currentTimeMillis());
    }

    public GregorianCalendar(int year, int month, int date) { this(year, month, date, 0, 0, 0); }

    public GregorianCalendar(int year, int month, int date, int hour, int minute) {
        this(year, month, date, hour, minute, 0);
    }

    public GregorianCalendar(int year, int month, int date, int hour, int minute, int second) {
        super(TimeZone.getDefault(), Locale.getDefault());
        set(ERA, AD);
        set(YEAR, year);
        set(MONTH, month);
        set(DATE, date);
        set(HOUR_OF_DAY, hour);
        set(MINUTE, minute);
        set(SECOND, second);
    }

    public void setGregorianChange(Date date) {
        complete();
        gregorianCutover = date.getTime();
        cutoverDay = floorDiv(gregorianCutover, MILLIS_PER_DAY);
        cutoverYear = gregorianYear(cutoverDay);
        areFieldsSet = false; // The instant stays, and its fields follow the new rule.
    }

    public final Date getGregorianChange() { return new Date(gregorianCutover); }

    /** By the rule of the calendar in force in that year: every fourth year before the switch. */
    public boolean isLeapYear(int year) {
        if (year < cutoverYear) return floorMod(year, 4) == 0;
        return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    }

    // Counting days.

    private static long floorDiv(long dividend, long divisor) {
        long quotient = dividend / divisor;
        return quotient * divisor > dividend ? quotient - 1 : quotient;
    }

    private static int floorMod(long dividend, int divisor) {
        return (int) (dividend - floorDiv(dividend, divisor) * divisor);
    }

    /** The day of a Gregorian date; the month may be out of range. */
    private static long gregorianDay(long year, int month, int dayOfMonth) {
        year += floorDiv(month, 12);
        month = floorMod(month, 12);
        long shifted = month < 2 ? year - 1 : year; // Years that begin in March put the leap day last.
        long era = floorDiv(shifted, 400);
        long yearOfEra = shifted - era * 400;
        int dayOfShiftedYear = (153 * (month < 2 ? month + 10 : month - 2) + 2) / 5 + dayOfMonth - 1;
        long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfShiftedYear;
        return era * 146097 + dayOfEra - 719468;
    }

    /** The same count for a Julian date, from an origin of its own that {@link #JULIAN_SHIFT} brings into line. */
    private static long julianCount(long year, int month, int dayOfMonth) {
        year += floorDiv(month, 12);
        month = floorMod(month, 12);
        long shifted = month < 2 ? year - 1 : year;
        int dayOfShiftedYear = (153 * (month < 2 ? month + 10 : month - 2) + 2) / 5 + dayOfMonth - 1;
        return shifted * 365 + floorDiv(shifted, 4) + dayOfShiftedYear;
    }

    /** The day of a date by the calendar in force: Gregorian unless that falls before the switch. */
    private long dayOf(long year, int month, int dayOfMonth) {
        long day = gregorianDay(year, month, dayOfMonth);
        return day >= cutoverDay ? day : julianCount(year, month, dayOfMonth) - JULIAN_SHIFT;
    }

    /** Year, month and day of month of a day, by the calendar in force. */
    private int[] dateOf(long day) { return dateOf(day, day >= cutoverDay); }

    private static int[] dateOf(long day, boolean gregorian) {
        long shifted;
        int dayOfShiftedYear;
        if (gregorian) {
            long count = day + 719468;
            long era = floorDiv(count, 146097);
            int dayOfEra = (int) (count - era * 146097);
            int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
            shifted = era * 400 + yearOfEra;
            dayOfShiftedYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        } else {
            long count = day + JULIAN_SHIFT;
            long cycle = floorDiv(count, 1461);
            int dayOfCycle = (int) (count - cycle * 1461);
            int yearOfCycle = (dayOfCycle - dayOfCycle / 1460) / 365;
            shifted = cycle * 4 + yearOfCycle;
            dayOfShiftedYear = dayOfCycle - 365 * yearOfCycle;
        }
        int shiftedMonth = (5 * dayOfShiftedYear + 2) / 153;
        int dayOfMonth = dayOfShiftedYear - (153 * shiftedMonth + 2) / 5 + 1;
        int month = shiftedMonth < 10 ? shiftedMonth + 2 : shiftedMonth - 10;
        return new int[] {(int) (month < 2 ? shifted + 1 : shifted), month, dayOfMonth};
    }

    private static int gregorianYear(long day) { return dateOf(day, true)[0]; }

    private static int dayOfWeek(long day) { return floorMod(day + 4, 7) + 1; } // 1 January 1970 was a Thursday.

    private int yearLength(int year) { return (int) (dayOf(year + 1, JANUARY, 1) - dayOf(year, JANUARY, 1)); }

    /** The number of the month's last day, which is more than its length in the month of the switch. */
    private int lastDayOfMonth(int year, int month) { return dateOf(dayOf(year, month + 1, 1) - 1)[2]; }

    /** Where a day falls among the days of a week, from zero. */
    private int relativeDay(int dayOfWeek) { return floorMod(dayOfWeek - getFirstDayOfWeek(), 7); }

    /** The week of a year or month in which its day falls, counted from one; zero is the week before the first. */
    private int weekNumber(int dayOfPeriod, int dayOfWeek) {
        int periodStart = floorMod(relativeDay(dayOfWeek) - dayOfPeriod + 1, 7);
        int week = (dayOfPeriod + periodStart - 1) / 7;
        return 7 - periodStart >= getMinimalDaysInFirstWeek() ? week + 1 : week;
    }

    /** The first day of the first week of a year or month that begins on {@code first}. */
    private long firstWeekStart(long first) {
        int lead = relativeDay(dayOfWeek(first));
        return 7 - lead >= getMinimalDaysInFirstWeek() ? first - lead : first - lead + 7;
    }

    /** The era is AD unless it is set to BC, and the year 1970 unless it is set. */
    private int prolepticYear() {
        int year = isSet(YEAR) ? internalGet(YEAR) : EPOCH_YEAR;
        return isSet(ERA) && internalGet(ERA) == BC ? 1 - year : year;
    }

    // From the instant to the fields and back.

    protected void computeFields() {
        TimeZone zone = getTimeZone();
        int rawOffset = zone.getRawOffset();
        int dstOffset = zone.getOffset(time) - rawOffset;
        long local = time + rawOffset + dstOffset;
        long day = floorDiv(local, MILLIS_PER_DAY);
        int millisOfDay = (int) (local - day * MILLIS_PER_DAY);
        int[] date = dateOf(day);
        int year = date[0];
        int weekday = dayOfWeek(day);
        int dayOfYear = (int) (day - dayOf(year, JANUARY, 1)) + 1;
        internalSet(ERA, year > 0 ? AD : BC);
        internalSet(YEAR, year > 0 ? year : 1 - year);
        internalSet(MONTH, date[1]);
        internalSet(DATE, date[2]);
        internalSet(DAY_OF_WEEK, weekday);
        internalSet(DAY_OF_YEAR, dayOfYear);
        internalSet(WEEK_OF_YEAR, weekOfYear(year, dayOfYear, weekday));
        internalSet(WEEK_OF_MONTH, weekNumber(date[2], weekday));
        internalSet(DAY_OF_WEEK_IN_MONTH, (date[2] - 1) / 7 + 1);
        internalSet(AM_PM, millisOfDay / (12 * MILLIS_PER_HOUR));
        internalSet(HOUR, millisOfDay / MILLIS_PER_HOUR % 12);
        internalSet(HOUR_OF_DAY, millisOfDay / MILLIS_PER_HOUR);
        internalSet(MINUTE, millisOfDay / 60000 % 60);
        internalSet(SECOND, millisOfDay / 1000 % 60);
        internalSet(MILLISECOND, millisOfDay % 1000);
        internalSet(ZONE_OFFSET, rawOffset);
        internalSet(DST_OFFSET, dstOffset);
    }

    /**
     * The last days of December may be in the first week of the next year, and the first of January in the last week
     * of the year before.
     */
    private int weekOfYear(int year, int dayOfYear, int weekday) {
        int week = weekNumber(dayOfYear, weekday);
        if (week == 0) return weekNumber(dayOfYear + yearLength(year - 1), weekday);
        int lastDay = yearLength(year);
        int lastRelative = floorMod(relativeDay(weekday) + lastDay - dayOfYear, 7);
        boolean nextYearsFirst = 6 - lastRelative >= getMinimalDaysInFirstWeek()
            && dayOfYear + 7 - relativeDay(weekday) > lastDay;
        return nextYearsFirst ? 1 : week;
    }

    protected void computeTime() {
        if (!isLenient() && !fieldsInRange()) throw new IllegalArgumentException();
        long local = resolveDay(prolepticYear()) * MILLIS_PER_DAY + resolveMillisOfDay();
        TimeZone zone = getTimeZone();
        int zoneOffset = stamp[ZONE_OFFSET] >= MINIMUM_USER_STAMP ? internalGet(ZONE_OFFSET) : zone.getRawOffset();
        int dstOffset = stamp[DST_OFFSET] >= MINIMUM_USER_STAMP
            ? internalGet(DST_OFFSET)
            : zone.getOffset(local - zoneOffset) - zone.getRawOffset();
        time = local - zoneOffset - dstOffset;
    }

    /** Two fields that count only together were set when the later of them was. */
    private static int aggregate(int one, int other) {
        return one == UNSET || other == UNSET ? UNSET : Math.max(one, other);
    }

    /**
     * The day that the most recently set fields name: a month and its day, a month's week and weekday, a month's
     * n-th weekday, a day of the year, or a week of the year and its weekday.
     */
    private long resolveDay(int year) {
        int dowStamp = stamp[DAY_OF_WEEK];
        int monthStamp = stamp[MONTH];
        int domStamp = stamp[DAY_OF_MONTH];
        int womStamp = aggregate(stamp[WEEK_OF_MONTH], dowStamp);
        int dowimStamp = aggregate(stamp[DAY_OF_WEEK_IN_MONTH], dowStamp);
        int doyStamp = stamp[DAY_OF_YEAR];
        int woyStamp = aggregate(stamp[WEEK_OF_YEAR], dowStamp);
        int best = Math.max(Math.max(Math.max(domStamp, womStamp), Math.max(dowimStamp, doyStamp)), woyStamp);
        if (best == UNSET) {
            // No whole combination: a week or weekday alone implies the rest, and a month alone or nothing means
            // its first day.
            womStamp = stamp[WEEK_OF_MONTH];
            dowimStamp = Math.max(stamp[DAY_OF_WEEK_IN_MONTH], dowStamp);
            woyStamp = stamp[WEEK_OF_YEAR];
            best = Math.max(Math.max(womStamp, dowimStamp), woyStamp);
            if (best == UNSET) best = domStamp = monthStamp;
        }
        int weekday = isSet(DAY_OF_WEEK) ? internalGet(DAY_OF_WEEK) : getFirstDayOfWeek();
        int weekDay = relativeDay(weekday);
        boolean useMonth = best == domStamp
            || best == womStamp && stamp[WEEK_OF_MONTH] >= stamp[WEEK_OF_YEAR]
            || best == dowimStamp && stamp[DAY_OF_WEEK_IN_MONTH] >= stamp[WEEK_OF_YEAR];
        if (!useMonth) {
            long first = dayOf(year, JANUARY, 1);
            if (best == doyStamp) return first + internalGet(DAY_OF_YEAR) - 1;
            return firstWeekStart(first) + (internalGet(WEEK_OF_YEAR) - 1) * 7L + weekDay;
        }
        int month = isSet(MONTH) ? internalGet(MONTH) : JANUARY;
        // Not the first of the month and a count of days: in the month of the switch they are apart by ten more.
        if (best == domStamp) return dayOf(year, month, isSet(DAY_OF_MONTH) ? internalGet(DAY_OF_MONTH) : 1);
        long first = dayOf(year, month, 1);
        if (best == womStamp) return firstWeekStart(first) + (internalGet(WEEK_OF_MONTH) - 1) * 7L + weekDay;
        int nth = isSet(DAY_OF_WEEK_IN_MONTH) ? internalGet(DAY_OF_WEEK_IN_MONTH) : 1;
        if (nth >= 0) return first + floorMod(weekday - dayOfWeek(first), 7) + (nth - 1) * 7L;
        long last = dayOf(year, month + 1, 1) - 1;
        return last - floorMod(dayOfWeek(last) - weekday, 7) + (nth + 1) * 7L;
    }

    /** The hour of the day, unless the hour of the half day was set later; AM_PM only says which half that is. */
    private long resolveMillisOfDay() {
        long hours = 0;
        int best = Math.max(stamp[HOUR], stamp[HOUR_OF_DAY]);
        if (best != UNSET) {
            hours = best == stamp[HOUR_OF_DAY] ? internalGet(HOUR_OF_DAY)
                                               : internalGet(HOUR) + 12L * internalGet(AM_PM);
        }
        return ((hours * 60 + internalGet(MINUTE)) * 60 + internalGet(SECOND)) * 1000 + internalGet(MILLISECOND);
    }

    /** What a calendar that is not lenient accepts: every field that is set within its range. */
    private boolean fieldsInRange() {
        for (int field = 0; field < FIELD_COUNT; field++) {
            if (field == DATE || field == DAY_OF_YEAR || !isSet(field)) continue;
            if (internalGet(field) < getMinimum(field) || internalGet(field) > getMaximum(field)) return false;
        }
        int year = prolepticYear();
        if (isSet(DATE)) {
            int date = internalGet(DATE);
            if (date < 1 || date > lastDayOfMonth(year, isSet(MONTH) ? internalGet(MONTH) : JANUARY)) return false;
        }
        if (isSet(DAY_OF_YEAR) && (internalGet(DAY_OF_YEAR) < 1 || internalGet(DAY_OF_YEAR) > yearLength(year))) {
            return false;
        }
        return !isSet(DAY_OF_WEEK_IN_MONTH) || internalGet(DAY_OF_WEEK_IN_MONTH) != 0;
    }

    // Arithmetic.

    /**
     * Years and months keep the day of the month where the new month has it, and take its last day otherwise; the
     * other fields move the instant by a fixed time, keeping the time of day across a change of daylight saving.
     */
    public void add(int field, int amount) {
        if (field < 0 || field >= ZONE_OFFSET) throw new IllegalArgumentException();
        if (amount == 0) return;
        complete();
        if (field == ERA) {
            set(ERA, Math.max(BC, Math.min(AD, internalGet(ERA) + amount)));
            pinDayOfMonth();
        } else if (field == YEAR) {
            setProlepticYear(prolepticYear() + amount);
            pinDayOfMonth();
        } else if (field == MONTH) {
            long months = internalGet(MONTH) + (long) amount;
            setProlepticYear((int) (prolepticYear() + floorDiv(months, 12)));
            set(MONTH, floorMod(months, 12));
            pinDayOfMonth();
        } else {
            boolean keepsTimeOfDay = FIELD_MILLIS[field] >= 12 * MILLIS_PER_HOUR;
            int dst = internalGet(DST_OFFSET);
            setTimeInMillis(time + amount * FIELD_MILLIS[field]);
            int newDst = internalGet(DST_OFFSET);
            if (keepsTimeOfDay && newDst != dst) setTimeInMillis(time + dst - newDst);
        }
    }

    private void setProlepticYear(int year) {
        set(ERA, year > 0 ? AD : BC);
        set(YEAR, year > 0 ? year : 1 - year);
    }

    private void pinDayOfMonth() {
        int last = lastDayOfMonth(prolepticYear(), internalGet(MONTH));
        if (internalGet(DATE) > last) set(DATE, last);
    }

    public void roll(int field, boolean up) { roll(field, up ? 1 : -1); }

    /**
     * Changes one field and no larger one, wrapping within its range: the day of the month within the month, the day
     * of the week within the week, a week within the year or month keeping its weekday.
     */
    public void roll(int field, int amount) {
        if (field < 0 || field >= ZONE_OFFSET) throw new IllegalArgumentException();
        if (amount == 0) return;
        complete();
        switch (field) {
        case MONTH:
            set(MONTH, floorMod(internalGet(MONTH) + (long) amount, 12));
            pinDayOfMonth();
            break;
        case AM_PM:
        case HOUR:
        case HOUR_OF_DAY: {
            // By the instant, so that a change of daylight saving time in between does not move the hour.
            int range = getMaximum(field) + 1;
            int value = internalGet(field);
            long steps = floorMod(value + (long) amount, range) - value;
            setTimeInMillis(time + steps * FIELD_MILLIS[field]);
            break;
        }
        case ERA:
        case YEAR:
        case MINUTE:
        case SECOND:
        case MILLISECOND: {
            int min = getMinimum(field);
            int range = getMaximum(field) - min + 1;
            set(field, floorMod(internalGet(field) - min + (long) amount, range) + min);
            if (field <= YEAR) pinDayOfMonth();
            break;
        }
        case DATE: {
            int last = lastDayOfMonth(prolepticYear(), internalGet(MONTH));
            moveDays(floorMod(internalGet(DATE) - 1 + (long) amount, last) + 1 - internalGet(DATE));
            break;
        }
        case DAY_OF_YEAR: {
            int length = yearLength(prolepticYear());
            moveDays(floorMod(internalGet(DAY_OF_YEAR) - 1 + (long) amount, length) + 1 - internalGet(DAY_OF_YEAR));
            break;
        }
        case DAY_OF_WEEK: {
            int lead = relativeDay(internalGet(DAY_OF_WEEK));
            moveDays(floorMod(lead + (long) amount, 7) - lead);
            break;
        }
        case DAY_OF_WEEK_IN_MONTH: {
            int date = internalGet(DATE);
            int first = (date - 1) % 7 + 1;
            int count = (lastDayOfMonth(prolepticYear(), internalGet(MONTH)) - first) / 7 + 1;
            moveDays(first + floorMod((date - first) / 7 + (long) amount, count) * 7 - date);
            break;
        }
        case WEEK_OF_MONTH:
            rollWeek(internalGet(DATE), lastDayOfMonth(prolepticYear(), internalGet(MONTH)), amount);
            break;
        default:
            rollWeek(internalGet(DAY_OF_YEAR), yearLength(prolepticYear()), amount);
            break;
        }
    }

    /** Moves a day of a period by whole weeks, wrapping among the weeks that the period touches, and stays in it. */
    private void rollWeek(int day, int periodLength, int amount) {
        int weekday = relativeDay(internalGet(DAY_OF_WEEK));
        int lead = floorMod(weekday - day + 1, 7); // The days of the first week before the period begins.
        int weeks = (periodLength - 1 + lead) / 7 + 1;
        int week = (day - 1 + lead) / 7;
        int target = floorMod(week + (long) amount, weeks) * 7 + weekday - lead + 1;
        moveDays(Math.max(1, Math.min(periodLength, target)) - day);
    }

    private void moveDays(long days) {
        if (days != 0) add(DATE, (int) days);
    }

    // Ranges.

    public int getMinimum(int field) { return MIN_VALUES[field]; }

    public int getMaximum(int field) { return MAX_VALUES[field]; }

    public int getGreatestMinimum(int field) { return GREATEST_MIN_VALUES[field]; }

    public int getLeastMaximum(int field) { return LEAST_MAX_VALUES[field]; }

    public int getActualMinimum(int field) { return getMinimum(field); }

    /** The highest value that the field takes in the calendar's present month or year. */
    public int getActualMaximum(int field) {
        complete();
        int year = prolepticYear();
        switch (field) {
        case DAY_OF_MONTH: return lastDayOfMonth(year, internalGet(MONTH));
        case DAY_OF_YEAR: return yearLength(year);
        case DAY_OF_WEEK_IN_MONTH: return (lastDayOfMonth(year, internalGet(MONTH)) - 1) / 7 + 1;
        case WEEK_OF_MONTH: {
            int last = lastDayOfMonth(year, internalGet(MONTH));
            return weekNumber(last, dayOfWeek(dayOf(year, internalGet(MONTH), last)));
        }
        case WEEK_OF_YEAR: {
            // The last week that begins in the year: December's last days may be in next year's first week.
            long day = dayOf(year + 1, JANUARY, 1) - 1;
            int week = weekOfYear(year, yearLength(year), dayOfWeek(day));
            return week == 1 ? weekOfYear(year, yearLength(year) - 7, dayOfWeek(day - 7)) : week;
        }
        default: return getMaximum(field);
        }
    }

    public boolean equals(Object object) {
        return object instanceof GregorianCalendar && super.equals(object)
            && gregorianCutover == ((GregorianCalendar) object).gregorianCutover;
    }

    public int hashCode() { return super.hashCode() ^ (int) cutoverDay; }
}
