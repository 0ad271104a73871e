// options: -Xverify:all
import java.text.*;
import java.util.*;

public class Dates {
    static void show(Object value) { System.out.println(value); }

    static String parse(String pattern, boolean lenient, String text) {
        DateFormat format = new SimpleDateFormat(pattern);
        format.setLenient(lenient);
        try {
            return format.parse(text).toGMTString();
        } catch (ParseException refused) {
            return "refused at " + refused.getErrorOffset();
        }
    }

    public static void main(String[] args) {
        Date date = new Date(104, 0, 31, 23, 59);
        date.setMonth(13);
        show(date + " " + date.getDay()); // expect: Thu Mar 03 23:59:00 GMT 2005 4
        show(Date.UTC(-300, -1, 0, 0, 0, -1) + " " + new Date(-1).getYear()); // expect: -11678860801000 69

        DateFormat format = new SimpleDateFormat("w/W 'o''clock' h a Z z");
        format.setTimeZone(TimeZone.getTimeZone("GMT-530"));
        show(format.format(new Date(104, 11, 26, 5, 29))); // expect: 52/4 o'clock 11 PM -0530 GMT-05:30
        show(format.format(new Date(104, 11, 26, 5, 30))); // expect: 1/5 o'clock 12 AM -0530 GMT-05:30

        show(parse("yyyyMMddHHmm", false, "200402291230")); // expect: 29 Feb 2004 12:30:00 GMT
        show(parse("EEE, d MMM yy h:mm a Z", false, "sunday, 29 FEB 04 12:30 am +0100"));
        // expect: 28 Feb 2004 23:30:00 GMT
        show(parse("yyyy-MM-dd", true, "2003-2-29")); // expect: 1 Mar 2003 00:00:00 GMT
        show(parse("yyyy-MM-dd", false, "2003-2-29") + ", " + parse("yyyy-MM-dd", true, "2003-x"));
        // expect: refused at 9, refused at 5

        Object[] values = {new Integer(-123456), new Double(999.9996), new Float(0.0625), new Date(0)};
        show(MessageFormat.format("{0} {1} {2} '{3}' {3} {4}", values));
        // expect: -123,456 1,000 0.062 {3} 1/1/70 12:00 AM {4}
    }
}
