import java.util.*;

/** Zones with rules of daylight saving: their offsets on either side of each change, in both hemispheres; currencies. */
public class TimeZones {
    public static void main(String[] a) {
        // US rules of the period: first Sunday of April 2:00 to last Sunday of October 2:00.
        SimpleTimeZone pacific = new SimpleTimeZone(-8 * 3600000, "America/Los_Angeles", Calendar.APRIL, 1, -Calendar.SUNDAY, 7200000, Calendar.OCTOBER, -1, Calendar.SUNDAY, 7200000);
        System.out.println(pacific.getOffset(GregorianCalendar.AD, 2004, Calendar.JULY, 4, Calendar.SUNDAY, 0) / 3600000); // expect: -7
        System.out.println(pacific.getOffset(GregorianCalendar.AD, 2004, Calendar.JANUARY, 4, Calendar.SUNDAY, 0) / 3600000); // expect: -8
        GregorianCalendar cal = new GregorianCalendar(pacific);
        cal.clear(); cal.set(2004, Calendar.APRIL, 4, 1, 59);
        System.out.println(pacific.inDaylightTime(cal.getTime()) + " " + cal.get(Calendar.DST_OFFSET)); // expect: false 0
        cal.clear(); cal.set(2004, Calendar.APRIL, 4, 3, 0);
        System.out.println(pacific.inDaylightTime(cal.getTime()) + " " + cal.get(Calendar.DST_OFFSET)); // expect: true 3600000
        cal.clear(); cal.set(2004, Calendar.OCTOBER, 31, 0, 59);
        System.out.println(pacific.inDaylightTime(cal.getTime())); // expect: true
        cal.clear(); cal.set(2004, Calendar.OCTOBER, 31, 3, 0);
        System.out.println(pacific.inDaylightTime(cal.getTime())); // expect: false
        System.out.println(pacific.getDisplayName(false, TimeZone.SHORT) + " " + pacific.getDisplayName(true, TimeZone.LONG) + " " + TimeZone.getTimeZone("GMT").getDisplayName() + " " + TimeZone.getTimeZone("GMT+05:30").getDisplayName(false, TimeZone.SHORT)); // expect: GMT-08:00 GMT-07:00 Greenwich Mean Time GMT+05:30
        SimpleTimeZone south = new SimpleTimeZone(10 * 3600000, "Australia/Sydney", Calendar.OCTOBER, -1, Calendar.SUNDAY, 7200000, SimpleTimeZone.STANDARD_TIME, Calendar.MARCH, -1, Calendar.SUNDAY, 7200000, SimpleTimeZone.STANDARD_TIME, 3600000);
        System.out.println(south.getOffset(GregorianCalendar.AD, 2004, Calendar.JANUARY, 15, Calendar.THURSDAY, 0) / 3600000 + " " + south.getOffset(GregorianCalendar.AD, 2004, Calendar.JULY, 15, Calendar.THURSDAY, 0) / 3600000); // expect: 11 10
        try { new SimpleTimeZone(0, "x", 13, 1, 0, 0, 1, 1, 0, 0); } catch (IllegalArgumentException e) { System.out.println(e.getMessage()); } // expect: Illegal start month 13
        System.out.println(pacific.hasSameRules((TimeZone) pacific.clone()) + " " + pacific.useDaylightTime() + " " + pacific.getDSTSavings()); // expect: true true 3600000
        Currency euro = Currency.getInstance("EUR");
        System.out.println(euro + " " + euro.getDefaultFractionDigits() + " " + (Currency.getInstance(Locale.FRANCE) == euro) + " " + Currency.getInstance(Locale.JAPAN).getDefaultFractionDigits()); // expect: EUR 2 true 0
        System.out.println(Currency.getInstance(Locale.US).getSymbol(Locale.US) + " " + Currency.getInstance("GBP").getSymbol(Locale.US)); // expect: $ GBP
        try {
            Currency.getInstance("ZZZ");
        } catch (IllegalArgumentException e) {
            System.out.println("unknown currency"); // expect: unknown currency
        }
    }
}
