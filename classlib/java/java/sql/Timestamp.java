package java.sql;

import java.util.Calendar;
import java.util.GregorianCalendar;

/**
 * A moment to the nanosecond, as SQL's TIMESTAMP: whole seconds in the date it extends and the nanoseconds beside
 * them; its text is yyyy-mm-dd hh:mm:ss.fffffffff in the local time zone, with no trailing zeros after the first digit
 * of the fraction.
 */
public class Timestamp extends java.util.Date {
    private static final String FORMAT_ERROR = "Timestamp format must be yyyy-mm-dd hh:mm:ss.fffffffff";

    private int nanos;

    /** @deprecated use Timestamp(long) */
    public Timestamp(int year, int month, int date, int hour, int minute, int second, int nano) {
        super(year, month, date, hour, minute, second);
        checkNanos(nano);
        nanos = nano;
    }

    public Timestamp(long time) {
        super(time / 1000 * 1000);
        nanos = (int) (time % 1000 * 1000000);
        if (nanos < 0) {
            nanos += 1000000000;
            super.setTime((time / 1000 - 1) * 1000);
        }
    }

    public void setTime(long time) {
        super.setTime(time / 1000 * 1000);
        nanos = (int) (time % 1000 * 1000000);
        if (nanos < 0) {
            nanos += 1000000000;
            super.setTime((time / 1000 - 1) * 1000);
        }
    }

    public long getTime() { return super.getTime() + nanos / 1000000; }

    public static Timestamp valueOf(String s) {
        if (s == null) throw new IllegalArgumentException("null string");
        s = s.trim();
        int space = s.indexOf(' ');
        if (space < 0) throw new IllegalArgumentException(FORMAT_ERROR);
        String day = s.substring(0, space), time = s.substring(space + 1);
        int dash1 = day.indexOf('-'), dash2 = dash1 < 0 ? -1 : day.indexOf('-', dash1 + 1);
        int colon1 = time.indexOf(':'), colon2 = colon1 < 0 ? -1 : time.indexOf(':', colon1 + 1);
        int period = colon2 < 0 ? -1 : time.indexOf('.', colon2 + 1);
        if (dash1 <= 0 || dash2 < 0 || colon1 <= 0 || colon2 < 0) throw new IllegalArgumentException(FORMAT_ERROR);
        try {
            int year = Integer.parseInt(day.substring(0, dash1));
            int month = Integer.parseInt(day.substring(dash1 + 1, dash2));
            int date = Integer.parseInt(day.substring(dash2 + 1));
            int hour = Integer.parseInt(time.substring(0, colon1));
            int minute = Integer.parseInt(time.substring(colon1 + 1, colon2));
            int second = Integer.parseInt(period < 0 ? time.substring(colon2 + 1) : time.substring(colon2 + 1, period));
            int nano = 0;
            if (period >= 0) {
                String fraction = time.substring(period + 1);
                if (fraction.length() == 0 || fraction.length() > 9) throw new IllegalArgumentException(FORMAT_ERROR);
                for (int i = 0; i < fraction.length(); i++) {
                    if (!Character.isDigit(fraction.charAt(i))) throw new IllegalArgumentException(FORMAT_ERROR);
                }
                nano = Integer.parseInt((fraction + "000000000").substring(0, 9));
            }
            Timestamp stamp = new Timestamp(new GregorianCalendar(year, month - 1, date, hour, minute, second).getTime().getTime());
            stamp.nanos = nano;
            return stamp;
        } catch (NumberFormatException e) {
            throw new IllegalArgumentException(FORMAT_ERROR);
        }
    }

    public String toString() {
        Calendar calendar = new GregorianCalendar();
        calendar.setTime(new java.util.Date(super.getTime()));
        String fraction = digits(nanos, 9);
        int end = fraction.length();
        while (end > 1 && fraction.charAt(end - 1) == '0') end--;
        return digits(calendar.get(Calendar.YEAR), 4) + '-' + digits(calendar.get(Calendar.MONTH) + 1, 2) + '-'
            + digits(calendar.get(Calendar.DAY_OF_MONTH), 2) + ' ' + digits(calendar.get(Calendar.HOUR_OF_DAY), 2) + ':'
            + digits(calendar.get(Calendar.MINUTE), 2) + ':' + digits(calendar.get(Calendar.SECOND), 2) + '.'
            + fraction.substring(0, end);
    }

    static String digits(int value, int width) {
        StringBuffer text = new StringBuffer(String.valueOf(value));
        while (text.length() < width) text.insert(0, '0');
        return text.toString();
    }

    public int getNanos() { return nanos; }

    public void setNanos(int n) {
        checkNanos(n);
        nanos = n;
    }

    private static void checkNanos(int n) {
        if (n < 0 || n > 999999999) throw new IllegalArgumentException("nanos > 999999999 or < 0");
    }

    public boolean equals(Timestamp ts) { return ts != null && super.getTime() == ts.superTime() && nanos == ts.nanos; }

    private long superTime() { return super.getTime(); }

    public boolean equals(Object ts) { return ts instanceof Timestamp && equals((Timestamp) ts); }

    public int hashCode() { return super.hashCode(); }

    public boolean before(Timestamp ts) { return compareTo(ts) < 0; }

    public boolean after(Timestamp ts) { return compareTo(ts) > 0; }

    public int compareTo(Timestamp ts) {
        long mine = super.getTime(), other = ts.superTime();
        if (mine != other) return mine < other ? -1 : 1;
        return nanos < ts.nanos ? -1 : nanos == ts.nanos ? 0 : 1;
    }

    public int compareTo(Object o) { return compareTo((Timestamp) o); }
}
