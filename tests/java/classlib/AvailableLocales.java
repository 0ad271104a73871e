import java.text.Collator;
import java.text.DateFormat;
import java.text.NumberFormat;
import java.util.Arrays;
import java.util.Calendar;
import java.util.List;
import java.util.Locale;

/** The locales that the library has: every one that a service of its own offers, and each a fresh array. */
public class AvailableLocales {
    public static void main(String[] arguments) {
        Locale[] available = Locale.getAvailableLocales();
        System.out.println(Arrays.asList(available)); // expect: [en, en_US]
        List all = Arrays.asList(available);
        Locale[][] offered = {Collator.getAvailableLocales(), DateFormat.getAvailableLocales(),
                              NumberFormat.getAvailableLocales(), Calendar.getAvailableLocales()};
        boolean covered = true;
        for (int i = 0; i < offered.length; i++) covered &= all.containsAll(Arrays.asList(offered[i]));
        System.out.println(covered); // expect: true
        available[0] = null;
        System.out.println(Locale.getAvailableLocales()[0]); // expect: en
    }
}
