package java.util;

/**
 * A zone of the Gregorian calendar with one rule for the start of daylight saving and one for its end, each a month
 * and a day and a time of day. The day is a date (day 15, no weekday), the nth weekday of the month (day 2, SUNDAY; a
 * negative day counts from the end, -1 the last), or the first weekday on or after a date (day 8, -SUNDAY) or on or
 * before one (day -21, -SUNDAY). The time is wall time by default, or standard or universal time as the mode says. A
 * rule whose start month follows its end month saves over the new year, as in the southern hemisphere.
 */
public class SimpleTimeZone extends TimeZone {
    private static final long serialVersionUID = -403250971215465050L;

    public static final int WALL_TIME = 0;
    public static final int STANDARD_TIME = 1;
    public static final int UTC_TIME = 2;

    private static final int MILLIS_PER_DAY = 24 * 60 * 60 * 1000;
    private static final int DOM_MODE = 1, DOW_IN_MONTH_MODE = 2, DOW_GE_DOM_MODE = 3, DOW_LE_DOM_MODE = 4;
    private static final int[] DAYS_IN_MONTH = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

    private int rawOffset;
    private int dstSavings = 60 * 60 * 1000;
    private boolean useDaylight;
    private int startYear;
    private int startMonth, startDay, startDayOfWeek, startTime, startTimeMode, startMode;
    private int endMonth, endDay, endDayOfWeek, endTime, endTimeMode, endMode;

    public SimpleTimeZone(int rawOffset, String ID) {
        this.rawOffset = rawOffset;
        setID(ID);
    }

    public SimpleTimeZone(int rawOffset, String ID, int startMonth, int startDay, int startDayOfWeek, int startTime,
                          int endMonth, int endDay, int endDayOfWeek, int endTime) {
        this(rawOffset, ID, startMonth, startDay, startDayOfWeek, startTime, WALL_TIME, endMonth, endDay, endDayOfWeek,
             endTime, WALL_TIME, 60 * 60 * 1000);
    }

    public SimpleTimeZone(int rawOffset, String ID, int startMonth, int startDay, int startDayOfWeek, int startTime,
                          int endMonth, int endDay, int endDayOfWeek, int endTime, int dstSavings) {
        this(rawOffset, ID, startMonth, startDay, startDayOfWeek, startTime, WALL_TIME, endMonth, endDay, endDayOfWeek,
             endTime, WALL_TIME, dstSavings);
    }

    public SimpleTimeZone(int rawOffset, String ID, int startMonth, int startDay, int startDayOfWeek, int startTime,
                          int startTimeMode, int endMonth, int endDay, int endDayOfWeek, int endTime, int endTimeMode,
                          int dstSavings) {
        this(rawOffset, ID);
        if (dstSavings <= 0) throw new IllegalArgumentException("Illegal daylight saving value: " + dstSavings);
        this.dstSavings = dstSavings;
        this.startMonth = startMonth;
        this.startDay = startDay;
        this.startDayOfWeek = startDayOfWeek;
        this.startTime = startTime;
        this.startTimeMode = startTimeMode;
        this.endMonth = endMonth;
        this.endDay = endDay;
        this.endDayOfWeek = endDayOfWeek;
        this.endTime = endTime;
        this.endTimeMode = endTimeMode;
        decodeRules();
    }

    public void setStartYear(int year) { startYear = year; }

    public void setStartRule(int startMonth, int startDay, int startDayOfWeek, int startTime) {
        this.startMonth = startMonth;
        this.startDay = startDay;
        this.startDayOfWeek = startDayOfWeek;
        this.startTime = startTime;
        this.startTimeMode = WALL_TIME;
        decodeStartRule();
    }

    public void setStartRule(int startMonth, int startDay, int startTime) { setStartRule(startMonth, startDay, 0, startTime); }

    public void setStartRule(int startMonth, int startDay, int startDayOfWeek, int startTime, boolean after) {
        setStartRule(startMonth, after ? startDay : -startDay, -startDayOfWeek, startTime);
    }

    public void setEndRule(int endMonth, int endDay, int endDayOfWeek, int endTime) {
        this.endMonth = endMonth;
        this.endDay = endDay;
        this.endDayOfWeek = endDayOfWeek;
        this.endTime = endTime;
        this.endTimeMode = WALL_TIME;
        decodeEndRule();
    }

    public void setEndRule(int endMonth, int endDay, int endTime) { setEndRule(endMonth, endDay, 0, endTime); }

    public void setEndRule(int endMonth, int endDay, int endDayOfWeek, int endTime, boolean after) {
        setEndRule(endMonth, after ? endDay : -endDay, -endDayOfWeek, endTime);
    }

    private void decodeRules() {
        decodeStartRule();
        decodeEndRule();
    }

    private void decodeStartRule() {
        useDaylight = startDay != 0 && endDay != 0;
        if (startDay == 0) return;
        startMode = decodeRule("start", startMonth, startDay, startDayOfWeek, startTime, startTimeMode);
        if (startDayOfWeek < 0) startDayOfWeek = -startDayOfWeek;
        if (startMode == DOW_LE_DOM_MODE) startDay = -startDay;
    }

    private void decodeEndRule() {
        useDaylight = startDay != 0 && endDay != 0;
        if (endDay == 0) return;
        endMode = decodeRule("end", endMonth, endDay, endDayOfWeek, endTime, endTimeMode);
        if (endDayOfWeek < 0) endDayOfWeek = -endDayOfWeek;
        if (endMode == DOW_LE_DOM_MODE) endDay = -endDay;
    }

    /** Checks a rule as the constructors and setters take it, and answers its mode. */
    private static int decodeRule(String which, int month, int day, int dayOfWeek, int time, int timeMode) {
        if (month < Calendar.JANUARY || month > Calendar.DECEMBER) throw new IllegalArgumentException("Illegal " + which + " month " + month);
        if (time < 0 || time > MILLIS_PER_DAY) throw new IllegalArgumentException("Illegal " + which + " time " + time);
        if (timeMode < WALL_TIME || timeMode > UTC_TIME) throw new IllegalArgumentException("Illegal " + which + " time mode " + timeMode);
        int mode;
        if (dayOfWeek == 0) {
            mode = DOM_MODE;
        } else if (dayOfWeek > 0) {
            mode = DOW_IN_MONTH_MODE;
        } else {
            dayOfWeek = -dayOfWeek;
            mode = day > 0 ? DOW_GE_DOM_MODE : DOW_LE_DOM_MODE;
            day = Math.abs(day);
        }
        if (dayOfWeek > Calendar.SATURDAY) throw new IllegalArgumentException("Illegal " + which + " day of week " + dayOfWeek);
        if (mode == DOW_IN_MONTH_MODE) {
            if (day < -5 || day > 5) throw new IllegalArgumentException("Illegal " + which + " day of week in month " + day);
        } else if (day < 1 || day > DAYS_IN_MONTH[month] + (month == Calendar.FEBRUARY ? 1 : 0)) {
            throw new IllegalArgumentException("Illegal " + which + " day " + day);
        }
        return mode;
    }

    private static boolean isLeap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

    private static int daysIn(int year, int month) { return month == Calendar.FEBRUARY && isLeap(year) ? 29 : DAYS_IN_MONTH[month]; }

    /** Days from 1 January of 1970 to the date, in the proleptic Gregorian calendar. */
    private static long dayNumber(int year, int month, int day) {
        long y = year - (month < 2 ? 1 : 0);
        long m = (month + 10) % 12;
        long era = (y >= 0 ? y : y - 399) / 400;
        long yearOfEra = y - era * 400;
        long dayOfYear = (153 * m + 2) / 5 + day - 1;
        long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
        return era * 146097 + dayOfEra - 719468;
    }

    /** 1 for Sunday to 7 for Saturday, as Calendar numbers them. */
    private static int dayOfWeek(long dayNumber) { return (int) (((dayNumber + 4) % 7 + 7) % 7) + 1; }

    /** The day of the month on which the rule falls in the year. */
    private static int ruleDay(int year, int month, int day, int dayOfWeek, int mode) {
        int length = daysIn(year, month);
        switch (mode) {
        case DOM_MODE:
            return Math.min(day, length);
        case DOW_IN_MONTH_MODE:
            if (day > 0) {
                int first = dayOfWeek(dayNumber(year, month, 1));
                return 1 + (dayOfWeek - first + 7) % 7 + (day - 1) * 7;
            } else {
                int last = dayOfWeek(dayNumber(year, month, length));
                return length - (last - dayOfWeek + 7) % 7 + (day + 1) * 7;
            }
        case DOW_GE_DOM_MODE: {
            int from = Math.min(day, length);
            return from + (dayOfWeek - dayOfWeek(dayNumber(year, month, from)) + 7) % 7;
        }
        default: {
            int from = Math.min(day, length);
            return from - (dayOfWeek(dayNumber(year, month, from)) - dayOfWeek + 7) % 7;
        }
        }
    }

    /** The transition, in milliseconds of local standard time since 1970. */
    private long transition(int year, boolean start) {
        int month = start ? startMonth : endMonth;
        int day = ruleDay(year, month, start ? startDay : endDay, start ? startDayOfWeek : endDayOfWeek, start ? startMode : endMode);
        long local = dayNumber(year, month, day) * MILLIS_PER_DAY + (start ? startTime : endTime);
        int mode = start ? startTimeMode : endTimeMode;
        if (mode == UTC_TIME) return local + rawOffset;
        if (mode == WALL_TIME && !start) return local - dstSavings;
        return local;
    }

    /** Whether a local standard time of the year saves daylight. */
    private boolean saving(int year, long localStandard) {
        if (!useDaylight || year < startYear) return false;
        long begins = transition(year, true), ends = transition(year, false);
        if (startMonth <= endMonth || begins < ends) return localStandard >= begins && localStandard < ends;
        return localStandard >= begins || localStandard < ends;
    }

    public int getOffset(int era, int year, int month, int day, int dayOfWeek, int millis) {
        if (era != GregorianCalendar.AD && era != GregorianCalendar.BC) throw new IllegalArgumentException("Illegal era " + era);
        if (month < Calendar.JANUARY || month > Calendar.DECEMBER) throw new IllegalArgumentException("Illegal month " + month);
        if (day < 1 || day > 31) throw new IllegalArgumentException("Illegal day " + day);
        if (dayOfWeek < Calendar.SUNDAY || dayOfWeek > Calendar.SATURDAY) throw new IllegalArgumentException("Illegal day of week " + dayOfWeek);
        if (millis < 0 || millis >= MILLIS_PER_DAY) throw new IllegalArgumentException("Illegal millis " + millis);
        int yearNumber = era == GregorianCalendar.AD ? year : 1 - year;
        long local = dayNumber(yearNumber, month, day) * MILLIS_PER_DAY + millis;
        return rawOffset + (saving(yearNumber, local) ? dstSavings : 0);
    }

    public int getOffset(long date) {
        long local = date + rawOffset;
        long days = local >= 0 ? local / MILLIS_PER_DAY : (local - MILLIS_PER_DAY + 1) / MILLIS_PER_DAY;
        return rawOffset + (saving(yearOfDay(days), local) ? dstSavings : 0);
    }

    private static int yearOfDay(long dayNumber) {
        long shifted = dayNumber + 719468;
        long era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
        long dayOfEra = shifted - era * 146097;
        long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        long m = (5 * dayOfYear + 2) / 153;
        return (int) (yearOfEra + era * 400 + (m >= 10 ? 1 : 0));
    }

    public int getRawOffset() { return rawOffset; }

    public void setRawOffset(int offsetMillis) { rawOffset = offsetMillis; }

    public void setDSTSavings(int millisSavedDuringDST) {
        if (millisSavedDuringDST <= 0) throw new IllegalArgumentException("Illegal daylight saving value: " + millisSavedDuringDST);
        dstSavings = millisSavedDuringDST;
    }

    public int getDSTSavings() { return useDaylight ? dstSavings : 0; }

    public boolean useDaylightTime() { return useDaylight; }

    public boolean inDaylightTime(Date date) { return getOffset(date.getTime()) != rawOffset; }

    public Object clone() { return super.clone(); }

    public synchronized int hashCode() {
        return startMonth ^ startDay ^ startDayOfWeek ^ startTime ^ endMonth ^ endDay ^ endDayOfWeek ^ endTime ^ rawOffset;
    }

    public boolean equals(Object obj) {
        if (this == obj) return true;
        if (!(obj instanceof SimpleTimeZone)) return false;
        SimpleTimeZone that = (SimpleTimeZone) obj;
        return getID().equals(that.getID()) && hasSameRules(that);
    }

    public boolean hasSameRules(TimeZone other) {
        if (this == other) return true;
        if (!(other instanceof SimpleTimeZone)) return false;
        SimpleTimeZone that = (SimpleTimeZone) other;
        return rawOffset == that.rawOffset && useDaylight == that.useDaylight
            && (!useDaylight || (dstSavings == that.dstSavings && startMode == that.startMode
                                 && startMonth == that.startMonth && startDay == that.startDay
                                 && startDayOfWeek == that.startDayOfWeek && startTime == that.startTime
                                 && startTimeMode == that.startTimeMode && endMode == that.endMode
                                 && endMonth == that.endMonth && endDay == that.endDay
                                 && endDayOfWeek == that.endDayOfWeek && endTime == that.endTime
                                 && endTimeMode == that.endTimeMode && startYear == that.startYear));
    }

    public String toString() {
        return getClass().getName() + "[id=" + getID() + ",offset=" + rawOffset + ",dstSavings=" + dstSavings
            + ",useDaylight=" + useDaylight + ",startYear=" + startYear + ",startMode=" + startMode + ",startMonth="
            + startMonth + ",startDay=" + startDay + ",startDayOfWeek=" + startDayOfWeek + ",startTime=" + startTime
            + ",startTimeMode=" + startTimeMode + ",endMode=" + endMode + ",endMonth=" + endMonth + ",endDay=" + endDay
            + ",endDayOfWeek=" + endDayOfWeek + ",endTime=" + endTime + ",endTimeMode=" + endTimeMode + ']';
    }
}
