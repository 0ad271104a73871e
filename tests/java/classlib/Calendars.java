import java.text.*;
import java.util.*;

/** The Gregorian calendar: fields, weeks, arithmetic, leniency, how set fields are resolved, and the Julian switch. */
public class Calendars {
    static final TimeZone GMT = TimeZone.getTimeZone("GMT");
    static final DateFormat DAY = new SimpleDateFormat("yyyy-MM-dd HH:mm EEE G");

    static void show(Object value) { System.out.println(value); }

    static GregorianCalendar at(int year, int month, int day, int hour) {
        GregorianCalendar calendar = new GregorianCalendar(GMT);
        calendar.clear();
        calendar.set(year, month, day, hour, 0);
        return calendar;
    }

    static String fields(Calendar calendar) {
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < Calendar.FIELD_COUNT; i++) text.append(i == 0 ? "" : " ").append(calendar.get(i));
        return text.toString();
    }

    public static void main(String[] args) {
        fieldsAndWeeks();
        arithmetic();
        leniency();
        resolution();
        julianSwitch();
    }

    static void fieldsAndWeeks() {
        GregorianCalendar calendar = new GregorianCalendar(GMT);
        calendar.setTimeInMillis(951827696789L);
        show(fields(calendar)); // expect: 1 2000 1 10 5 29 60 3 5 1 0 12 34 56 789 0 0
        calendar.setFirstDayOfWeek(Calendar.MONDAY);
        calendar.setMinimalDaysInFirstWeek(4);
        Calendar newYear = (Calendar) calendar.clone();
        newYear.set(Calendar.DAY_OF_YEAR, 1);
        Calendar lastDay = at(2001, Calendar.DECEMBER, 31, 0);
        show(calendar.get(Calendar.WEEK_OF_YEAR) + " " + calendar.get(Calendar.WEEK_OF_MONTH) + " "
             + newYear.get(Calendar.WEEK_OF_YEAR) + " " + lastDay.get(Calendar.WEEK_OF_YEAR)); // expect: 9 5 52 1
        Calendar february = at(2004, Calendar.FEBRUARY, 10, 0);
        int[] fields = {Calendar.DAY_OF_MONTH, Calendar.WEEK_OF_MONTH, Calendar.DAY_OF_WEEK_IN_MONTH, Calendar.WEEK_OF_YEAR};
        StringBuffer maxima = new StringBuffer();
        for (int i = 0; i < fields.length; i++) maxima.append(february.getActualMaximum(fields[i])).append(' ');
        show(maxima + "" + at(2005, 0, 1, 0).getActualMaximum(Calendar.WEEK_OF_YEAR) + " "
             + february.getMinimum(Calendar.DAY_OF_WEEK_IN_MONTH) + " " + february.getMaximum(Calendar.YEAR) + " "
             + february.getLeastMaximum(Calendar.DAY_OF_MONTH)); // expect: 29 5 5 52 53 -1 292278994 28

        Calendar copy = (Calendar) february.clone();
        boolean same = copy.equals(february) && copy.hashCode() == february.hashCode();
        copy.add(Calendar.MILLISECOND, 1);
        show(same + " " + copy.equals(february) + " " + copy.after(february) + " " + february.before(copy) + " "
             + february.before(new Date())); // expect: true false true true false
        Calendar cleared = new GregorianCalendar();
        cleared.clear();
        String text = cleared.toString();
        show(text.substring(0, text.indexOf(",zone=")) + text.substring(text.indexOf(",firstDayOfWeek")));
        // expect: java.util.GregorianCalendar[time=?,areFieldsSet=false,areAllFieldsSet=false,lenient=true,firstDayOfWeek=1,minimalDaysInFirstWeek=1,ERA=?,YEAR=?,MONTH=?,WEEK_OF_YEAR=?,WEEK_OF_MONTH=?,DAY_OF_MONTH=?,DAY_OF_YEAR=?,DAY_OF_WEEK=?,DAY_OF_WEEK_IN_MONTH=?,AM_PM=?,HOUR=?,HOUR_OF_DAY=?,MINUTE=?,SECOND=?,MILLISECOND=?,ZONE_OFFSET=?,DST_OFFSET=?]
    }

    static void arithmetic() {
        // From Saturday 31 January 2004, 10:00: whether to roll, the field, and the amount.
        int[][] steps = {
            {0, Calendar.MONTH, 1}, {0, Calendar.MONTH, 13}, {0, Calendar.MONTH, -2}, {0, Calendar.DATE, 30},
            {0, Calendar.WEEK_OF_YEAR, -5}, {0, Calendar.HOUR, 15}, {0, Calendar.MINUTE, -601}, {0, Calendar.AM_PM, 1},
            {0, Calendar.YEAR, -2004}, {1, Calendar.MONTH, 1}, {1, Calendar.MONTH, -1}, {1, Calendar.DATE, 5},
            {1, Calendar.HOUR_OF_DAY, 20}, {1, Calendar.HOUR, 3}, {1, Calendar.DAY_OF_WEEK, 1},
            {1, Calendar.DAY_OF_YEAR, -31}, {1, Calendar.WEEK_OF_MONTH, 1}, {1, Calendar.DAY_OF_WEEK_IN_MONTH, 1},
            {1, Calendar.YEAR, 1}, {1, Calendar.AM_PM, 3}};
        for (int i = 0; i < steps.length; i += 3) {
            StringBuffer line = new StringBuffer();
            for (int j = i; j < i + 3 && j < steps.length; j++) {
                Calendar calendar = at(2004, Calendar.JANUARY, 31, 10);
                if (steps[j][0] == 0) {
                    calendar.add(steps[j][1], steps[j][2]);
                } else {
                    calendar.roll(steps[j][1], steps[j][2]);
                }
                line.append(j == i ? "" : " | ").append(DAY.format(calendar.getTime()));
            }
            show(line);
        }
        // expect: 2004-02-29 10:00 Sun AD | 2005-02-28 10:00 Mon AD | 2003-11-30 10:00 Sun AD
        // expect: 2004-03-01 10:00 Mon AD | 2003-12-27 10:00 Sat AD | 2004-02-01 01:00 Sun AD
        // expect: 2004-01-30 23:59 Fri AD | 2004-01-31 22:00 Sat AD | 0001-01-31 10:00 Sat BC
        // expect: 2004-02-29 10:00 Sun AD | 2004-12-31 10:00 Fri AD | 2004-01-05 10:00 Mon AD
        // expect: 2004-01-31 06:00 Sat AD | 2004-01-31 01:00 Sat AD | 2004-01-25 10:00 Sun AD
        // expect: 2004-12-31 10:00 Fri AD | 2004-01-03 10:00 Sat AD | 2004-01-03 10:00 Sat AD
        // expect: 2005-01-31 10:00 Mon AD | 2004-01-31 22:00 Sat AD
        try {
            at(2004, 0, 1, 0).add(Calendar.ZONE_OFFSET, 1);
        } catch (IllegalArgumentException refused) {
            show("no zone arithmetic"); // expect: no zone arithmetic
        }
    }

    static void leniency() {
        // The year, month, day and hour to set, the last two fields of which may be out of range.
        int[][] dates = {{2003, 1, 29, 0}, {2004, 1, 29, 0}, {2004, 12, 1, 0}, {2004, 0, 0, 0}, {2004, 0, 1, 24}};
        for (int i = 0; i < dates.length; i++) {
            StringBuffer line = new StringBuffer();
            for (int lenient = 1; lenient >= 0; lenient--) {
                Calendar calendar = new GregorianCalendar(GMT);
                calendar.setLenient(lenient == 1);
                calendar.clear();
                calendar.set(dates[i][0], dates[i][1], dates[i][2], dates[i][3], 0);
                try {
                    line.append(DAY.format(calendar.getTime()));
                } catch (IllegalArgumentException refused) {
                    line.append(refused);
                }
                line.append(lenient == 1 ? " / " : "");
            }
            show(line);
        }
        // expect: 2003-03-01 00:00 Sat AD / java.lang.IllegalArgumentException
        // expect: 2004-02-29 00:00 Sun AD / 2004-02-29 00:00 Sun AD
        // expect: 2005-01-01 00:00 Sat AD / java.lang.IllegalArgumentException
        // expect: 2003-12-31 00:00 Wed AD / java.lang.IllegalArgumentException
        // expect: 2004-01-02 00:00 Fri AD / java.lang.IllegalArgumentException
        // A day that was worked out for one month is checked against the next one too.
        Calendar strict = at(2004, Calendar.JANUARY, 31, 0);
        strict.getTime();
        strict.setLenient(false);
        strict.set(Calendar.MONTH, Calendar.FEBRUARY);
        try {
            show(DAY.format(strict.getTime()));
        } catch (IllegalArgumentException refused) {
            show("31 February refused"); // expect: 31 February refused
        }
    }

    static void resolution() {
        Calendar calendar = at(2004, 0, 1, 0);
        calendar.clear();
        calendar.set(Calendar.YEAR, 2004);
        calendar.set(Calendar.MONTH, Calendar.FEBRUARY);
        calendar.set(Calendar.WEEK_OF_MONTH, 2);
        calendar.set(Calendar.DAY_OF_WEEK, Calendar.WEDNESDAY);
        StringBuffer line = new StringBuffer(DAY.format(calendar.getTime()));
        calendar.set(Calendar.DAY_OF_WEEK_IN_MONTH, -1);
        line.append(" | ").append(DAY.format(calendar.getTime()));
        calendar.clear();
        calendar.set(Calendar.YEAR, 2004);
        calendar.set(Calendar.DAY_OF_YEAR, 366);
        line.append(" | ").append(DAY.format(calendar.getTime()));
        show(line); // expect: 2004-02-11 00:00 Wed AD | 2004-02-25 00:00 Wed AD | 2004-12-31 00:00 Fri AD
        calendar.clear();
        calendar.set(Calendar.YEAR, 2004);
        calendar.set(Calendar.WEEK_OF_YEAR, 1);
        calendar.set(Calendar.DAY_OF_WEEK, Calendar.SUNDAY);
        line = new StringBuffer(DAY.format(calendar.getTime()));
        calendar.clear();
        calendar.set(Calendar.YEAR, 2004);
        calendar.set(Calendar.DAY_OF_YEAR, 100);
        calendar.set(Calendar.DATE, 5);
        calendar.set(Calendar.HOUR_OF_DAY, 15);
        calendar.set(Calendar.HOUR, 2);
        calendar.set(Calendar.AM_PM, Calendar.AM);
        line.append(" | ").append(DAY.format(calendar.getTime()));
        calendar.set(Calendar.HOUR_OF_DAY, 23);
        line.append(" | ").append(DAY.format(calendar.getTime()));
        calendar.clear();
        calendar.set(Calendar.YEAR, 1999);
        line.append(" | ").append(DAY.format(calendar.getTime()));
        show(line); // expect: 2003-12-28 00:00 Sun AD | 2004-01-05 02:00 Mon AD | 2004-01-05 23:00 Mon AD | 1999-01-01 00:00 Fri AD
    }

    static void julianSwitch() {
        GregorianCalendar calendar = at(1582, Calendar.OCTOBER, 15, 0);
        StringBuffer line = new StringBuffer(DAY.format(calendar.getTime()) + " " + calendar.get(Calendar.DAY_OF_YEAR));
        calendar.add(Calendar.DATE, -1);
        line.append(" | ").append(DAY.format(calendar.getTime())).append(' ').append(calendar.get(Calendar.DAY_OF_YEAR));
        calendar.set(Calendar.DATE, 10);
        line.append(" | ").append(DAY.format(calendar.getTime()));
        show(line); // expect: 1582-10-15 00:00 Fri AD 278 | 1582-10-04 00:00 Thu AD 277 | 1582-10-20 00:00 Wed AD
        show(calendar.getActualMaximum(Calendar.DAY_OF_YEAR) + " " + calendar.getActualMaximum(Calendar.DAY_OF_MONTH)
             + " " + at(1500, 0, 1, 0).getActualMaximum(Calendar.DAY_OF_YEAR) + " " + calendar.isLeapYear(1500) + " "
             + calendar.isLeapYear(1600) + " " + calendar.isLeapYear(1700) + " " + calendar.getGregorianChange().getTime());
        // expect: 355 31 366 true true false -12219292800000

        GregorianCalendar gregorian = at(1970, 0, 1, 0);
        gregorian.setGregorianChange(new Date(Long.MIN_VALUE));
        GregorianCalendar julian = at(1970, 0, 1, 0);
        julian.setGregorianChange(new Date(Long.MAX_VALUE));
        show(julian.get(Calendar.DATE) + " " + julian.get(Calendar.MONTH) + " " + julian.get(Calendar.YEAR) + " "
             + julian.isLeapYear(1900) + " " + gregorian.isLeapYear(1500)); // expect: 19 11 1969 true false
        gregorian.set(1582, Calendar.OCTOBER, 10);
        julian.set(1582, Calendar.OCTOBER, 10);
        show(gregorian.getTimeInMillis() + " " + julian.getTimeInMillis()); // expect: -12219724800000 -12218860800000

        Calendar first = at(1, Calendar.JANUARY, 1, 0);
        Date start = first.getTime();
        first.add(Calendar.DATE, -1);
        show(start.getTime() + " " + DAY.format(start) + " | " + DAY.format(first.getTime()) + " "
             + first.getActualMaximum(Calendar.DAY_OF_YEAR) + " " + start.getYear() + " " + start.getDay());
        // expect: -62135769600000 0001-01-01 00:00 Sat AD | 0001-12-31 00:00 Fri BC 366 -1899 6
        show(new Date(-12219292800001L)); // expect: Thu Oct 04 23:59:59 GMT 1582
    }
}
