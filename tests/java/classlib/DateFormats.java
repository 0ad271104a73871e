import java.text.*;
import java.util.*;

/** Simple date formats over their calendar and number format: every letter, the styles, symbols, and reading. */
public class DateFormats {
    static final Date LEAP_DAY = new Date(951827696789L); // Tuesday 29 February 2000, 12:34:56.789 in Greenwich

    static void show(Object value) { System.out.println(value); }

    static String write(String pattern, String zone, Date date) {
        DateFormat format = new SimpleDateFormat(pattern);
        format.setTimeZone(TimeZone.getTimeZone(zone));
        return format.format(date);
    }

    static String read(DateFormat format, String text) {
        ParsePosition position = new ParsePosition(0);
        Date date = format.parse(text, position);
        return date == null ? "refused at " + position.getErrorIndex() : date + " @" + position.getIndex();
    }

    /** As logging libraries write their own: a calendar, and no number format. */
    static class HourFormat extends DateFormat {
        HourFormat() { setCalendar(Calendar.getInstance(TimeZone.getTimeZone("GMT+0100"))); }

        public StringBuffer format(Date date, StringBuffer out, FieldPosition position) {
            calendar.setTime(date);
            return out.append(calendar.get(Calendar.HOUR_OF_DAY)).append('h');
        }

        public Date parse(String text, ParsePosition position) { return null; }
    }

    public static void main(String[] args) throws Exception {
        DateFormat hours = new HourFormat();
        show(hours.format(new Date(0)) + " " + ((DateFormat) hours.clone()).format(new Date(3600000)) + " "
             + hours.equals(hours) + " " + hours.equals(hours.clone()) + " " + hours.getTimeZone().getID());
        // expect: 1h 2h true false GMT+01:00
        writing();
        styles();
        reading();
    }

    static void writing() {
        show(write("G yy yyyy M MM MMM MMMM d dd h hh H HH m s S SSS E EEEE D F w W a k K z zzzz Z", "GMT", LEAP_DAY));
        // expect: AD 00 2000 2 02 Feb February 29 29 12 12 12 12 34 56 789 789 Tue Tuesday 60 5 10 5 PM 12 0 GMT Greenwich Mean Time +0000
        show(write("h k K H a|y yyy yyyyy|z zzzz Z|'o''clock' h 'at' ''", "GMT+0530", new Date(-19800000)));
        // expect: 12 24 0 0 AM|70 70 01970|GMT+05:30 GMT+05:30 +0530|o'clock 12 at '
        show(write("yyyy-MM-dd HH:mm z", "UTC", new Date(-1)) + " | " + write("zzzz", "UTC", LEAP_DAY));
        // expect: 1969-12-31 23:59 UTC | Coordinated Universal Time

        SimpleDateFormat format = new SimpleDateFormat("yyyy-MM-dd w");
        DecimalFormatSymbols letters = new DecimalFormatSymbols();
        letters.setZeroDigit('a');
        format.setNumberFormat(new DecimalFormat("#", letters));
        Calendar iso = new GregorianCalendar(TimeZone.getTimeZone("GMT"));
        iso.setFirstDayOfWeek(Calendar.MONDAY);
        iso.setMinimalDaysInFirstWeek(4);
        format.setCalendar(iso);
        Date newYear = new Date(946684800000L); // Saturday 1 January 2000
        show(format.format(newYear) + " " + read(format, "bjjj-ab-ab fc") + " " + format.getCalendar().getFirstDayOfWeek());
        // expect: caaa-ab-ab fc Fri Jan 01 00:00:00 GMT 1999 @13 2

        DateFormatSymbols symbols = new DateFormatSymbols();
        show(symbols.getMonths().length + " [" + symbols.getMonths()[12] + "] [" + symbols.getWeekdays()[0] + "] "
             + symbols.getShortWeekdays()[Calendar.SUNDAY] + " " + symbols.getShortMonths()[Calendar.MAY] + " "
             + symbols.getEras()[0] + " " + symbols.getAmPmStrings()[1] + " " + symbols.getLocalPatternChars() + " "
             + symbols.getZoneStrings()[0][1]);
        // expect: 13 [] [] Sun May BC PM GyMdkHmsSEDFwWahKzZ Greenwich Mean Time
        symbols.setMonths(new String[] {"janvier", "f\u00e9vrier", "mars", "avril", "mai", "juin", "juillet", "ao\u00fbt",
                                        "septembre", "octobre", "novembre", "d\u00e9cembre", ""});
        symbols.setLocalPatternChars("abcdefghijklmnopqrs");
        SimpleDateFormat french = new SimpleDateFormat("d MMMM yyyy", symbols);
        symbols.setMonths(new String[13]); // The format holds its own copy.
        show(french.format(LEAP_DAY) + " " + french.toLocalizedPattern() + " " + read(french, "1 MARS 2000"));
        // expect: 29 février 2000 d cccc bbbb Wed Mar 01 00:00:00 GMT 2000 @11
        french.applyLocalizedPattern("dd.cc.bbbb");
        show(french.toPattern() + " " + french.format(LEAP_DAY)); // expect: dd.MM.yyyy 29.02.2000

        String[] malformed = {"yyyy-qq", "'abc"};
        for (int i = 0; i < malformed.length; i++) {
            try {
                show("accepted " + new SimpleDateFormat(malformed[i]).toPattern());
            } catch (IllegalArgumentException refused) {
                show(refused.getMessage());
            }
        }
        // expect: Illegal pattern character 'q'
        // expect: Unterminated quote
        try {
            DateFormat.getDateInstance().format("today");
        } catch (IllegalArgumentException refused) {
            show(refused.getMessage() + " " + DateFormat.getTimeInstance().format(new Long(3600000)));
            // expect: Cannot format given Object as a Date 1:00:00 AM
        }
    }

    static void styles() {
        StringBuffer line = new StringBuffer();
        for (int style = DateFormat.FULL; style <= DateFormat.SHORT; style++) {
            line.append(((SimpleDateFormat) DateFormat.getDateInstance(style)).toPattern()).append(" / ");
            line.append(((SimpleDateFormat) DateFormat.getTimeInstance(style)).toPattern()).append(" | ");
        }
        show(line);
        // expect: EEEE, MMMM d, yyyy / h:mm:ss a z | MMMM d, yyyy / h:mm:ss a z | MMM d, yyyy / h:mm:ss a | M/d/yy / h:mm a | 
        show(DateFormat.getDateTimeInstance(DateFormat.LONG, DateFormat.SHORT).format(LEAP_DAY) + " | "
             + DateFormat.getInstance().format(LEAP_DAY) + " | " + new SimpleDateFormat().format(LEAP_DAY) + " | "
             + DateFormat.getDateTimeInstance().format(LEAP_DAY));
        // expect: February 29, 2000 12:34 PM | 2/29/00 12:34 PM | 2/29/00 12:34 PM | Feb 29, 2000 12:34:56 PM
    }

    static void reading() throws ParseException {
        // The pattern and the text, read leniently and then strictly.
        String[][] cases = {
            {"yyyy-MM-dd HH:mm:ss", "2004-02-29 13:45:01"}, {"MMM d, yyyy", "feb 29, 2004"}, {"h:mm a", "12:30 PM"},
            {"k:mm", "24:00"}, {"EEEE, yyyy-MM-dd", "Monday, 2004-02-29"}, {"yyyy-MM-dd", "2004-13-01"},
            {"HH:mm z", "10:00 GMT+02:00"}, {"HH:mm Z", "10:00 -0130"}, {"HH:mm z", "10:00 coordinated universal time"},
            {"HH:mm z", "10:00 XYZ"}, {"yyyy-MM-dd", "2004-02"}, {"yyyyMMdd", "2004229"}, {"G yyyy", "BC 44"},
            {"HH a", "13 AM"}, {"hh a", "11 PM"}};
        // Abutting numbers take the widths of their fields, so "2004229" has the month 22.
        for (int i = 0; i < cases.length; i++) {
            DateFormat format = new SimpleDateFormat(cases[i][0]);
            String lenient = read(format, cases[i][1]);
            format.setLenient(false);
            show(lenient + " / " + read(format, cases[i][1]));
        }
        // expect: Sun Feb 29 13:45:01 GMT 2004 @19 / Sun Feb 29 13:45:01 GMT 2004 @19
        // expect: Sun Feb 29 00:00:00 GMT 2004 @12 / Sun Feb 29 00:00:00 GMT 2004 @12
        // expect: Thu Jan 01 12:30:00 GMT 1970 @8 / Thu Jan 01 12:30:00 GMT 1970 @8
        // expect: Thu Jan 01 00:00:00 GMT 1970 @5 / Thu Jan 01 00:00:00 GMT 1970 @5
        // expect: Sun Feb 29 00:00:00 GMT 2004 @18 / Sun Feb 29 00:00:00 GMT 2004 @18
        // expect: Sat Jan 01 00:00:00 GMT 2005 @10 / refused at 10
        // expect: Thu Jan 01 08:00:00 GMT 1970 @15 / Thu Jan 01 08:00:00 GMT 1970 @15
        // expect: Thu Jan 01 11:30:00 GMT 1970 @11 / Thu Jan 01 11:30:00 GMT 1970 @11
        // expect: Thu Jan 01 10:00:00 GMT 1970 @32 / Thu Jan 01 10:00:00 GMT 1970 @32
        // expect: refused at 6 / refused at 6
        // expect: refused at 7 / refused at 7
        // expect: Sun Oct 09 00:00:00 GMT 2005 @7 / refused at 7
        // expect: Sun Jan 01 00:00:00 GMT 0044 @5 / Sun Jan 01 00:00:00 GMT 0044 @5
        // expect: Thu Jan 01 13:00:00 GMT 1970 @5 / Thu Jan 01 13:00:00 GMT 1970 @5
        // expect: Thu Jan 01 23:00:00 GMT 1970 @5 / Thu Jan 01 23:00:00 GMT 1970 @5

        // Two digits name a year within the hundred years from the start; that start's own two digits are ambiguous.
        SimpleDateFormat twoDigits = new SimpleDateFormat("dd/MM/yy");
        twoDigits.set2DigitYearStart(new SimpleDateFormat("yyyy-MM-dd").parse("1950-06-01"));
        String[] years = {"01/01/49", "01/01/50", "01/07/50", "01/01/51", "01/01/1949", "01/01/5"};
        StringBuffer line = new StringBuffer();
        for (int i = 0; i < years.length; i++) line.append(new SimpleDateFormat("yyyy").format(twoDigits.parse(years[i]))).append(' ');
        show(line + "" + twoDigits.get2DigitYearStart().getTime()); // expect: 2049 2050 1950 1951 1949 0005 -618105600000
        Calendar start = Calendar.getInstance();
        start.setTime(new SimpleDateFormat().get2DigitYearStart());
        show(Calendar.getInstance().get(Calendar.YEAR) - start.get(Calendar.YEAR) + " years back"); // expect: 80 years back

        ParsePosition middle = new ParsePosition(3);
        Date found = new SimpleDateFormat("yyyy-MM-dd").parse("on 2004-02-29!", middle);
        show(found + " " + middle.getIndex()); // expect: Sun Feb 29 00:00:00 GMT 2004 13
        try {
            DateFormat.getDateInstance().parse("x");
        } catch (ParseException refused) {
            show(refused.getMessage() + " at " + refused.getErrorOffset()); // expect: Unparseable date: "x" at 0
        }
    }
}
