import java.text.*;
import java.util.*;

/** Message formats: gaps with their own formats, quoting, choices that hold messages, patterns, and reading back. */
public class Messages {
    static void show(Object value) { System.out.println(value); }

    static String fill(String pattern, Object[] arguments) { return MessageFormat.format(pattern, arguments); }

    public static void main(String[] args) throws Exception {
        Date epoch = new Date(0);
        show(fill("{0,number,integer} of {1,number,#.#} is {2,number,percent}, {3,number,currency}",
                  new Object[] {new Double(2.5), new Double(3.14159), new Double(0.125), new Double(1234.5)}));
        // expect: 2 of 3.1 is 12%, $1,234.50
        show(fill("{0,date}|{0,time}|{0,date,short}|{0,time,short}|{0,date,long}|{0,DATE,Full}|{0,time,full}|"
                  + "{0,date,yyyy.MM.dd}", new Object[] {epoch}));
        // expect: Jan 1, 1970|12:00:00 AM|1/1/70|12:00 AM|January 1, 1970|Thursday, January 1, 1970|12:00:00 AM GMT|1970.01.01
        String files = "There {0,choice,0#are no files|1#is one file|1<are {0,number,integer} files}.";
        int[] counts = {0, 1, 1273};
        for (int i = 0; i < counts.length; i++) show(fill(files, new Object[] {new Integer(counts[i])}));
        // expect: There are no files.
        // expect: There is one file.
        // expect: There are 1,273 files.
        show(fill("'{0}' is {0}, it''s '{'quoted'}', {0,date,'day' d} {1,number,'#'#} and {2}",
                  new Object[] {epoch, new Integer(5)}));
        // expect: {0} is 1/1/70 12:00 AM, it's {quoted}, day 1 #5 and {2}
        show(fill("{0} {1} {2} {3}", new Object[] {null, new Double(1234.5), "text", Arrays.asList(new Object[] {"a"})}));
        // expect: null 1,234.5 text [a]

        MessageFormat described = new MessageFormat(
            "{0,number,integer} '{' {1,date,short} {2,choice,0#a|1#b} it''s {3,time} {4,number,0.00} {5}");
        show(described.toPattern());
        // expect: {0,number,integer} '{' {1,date,short} {2,choice,0.0#a|1.0#b} it''s {3,time} {4,number,#0.00} {5}
        MessageFormat swapped = new MessageFormat("{1} {0}");
        swapped.setFormatByArgumentIndex(0, NumberFormat.getPercentInstance());
        show(swapped.format(new Object[] {new Double(0.5), "x"}) + " " + (swapped.getFormats()[1] != null) + " "
             + swapped.getFormatsByArgumentIndex().length); // expect: x 50% true 2

        String[] malformed = {"{0", "{0,foo}", "{x}", "{-1}", "{0,number,#.#.#}", "{0,date,yyyy-qq}"};
        for (int i = 0; i < malformed.length; i++) {
            try {
                show("accepted " + new MessageFormat(malformed[i]).toPattern());
            } catch (IllegalArgumentException refused) {
                show("[" + refused.getMessage() + "]");
            }
        }
        // expect: [Unmatched braces in the pattern.]
        // expect: [unknown format type at ]
        // expect: [can't parse argument number x]
        // expect: [negative argument number -1]
        // expect: [Multiple decimal separators in pattern "#.#.#"]
        // expect: [Illegal pattern character 'q']
        try {
            fill("{0,number}", new Object[] {"seven"});
        } catch (IllegalArgumentException refused) {
            show(refused.getMessage()); // expect: Cannot format given Object as a Number
        }

        MessageFormat reader = new MessageFormat("{0} has {1,number} items, {2,date,yyyy-MM-dd}");
        show(Arrays.asList(reader.parse("box has 1,234 items, 2004-02-29")));
        // expect: [box, 1234, Sun Feb 29 00:00:00 GMT 2004]
        try {
            reader.parse("box has many items");
        } catch (ParseException refused) {
            show(refused.getMessage() + " at " + refused.getErrorOffset()); // expect: MessageFormat parse error! at 8
        }
    }
}
