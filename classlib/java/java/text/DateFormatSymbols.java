package java.text;

import java.io.Serializable;
import java.util.Arrays;
import java.util.Locale;

/**
 * The words with which dates are written. Every locale gets those of the United States; the months have a thirteenth,
 * empty entry and the weekdays an empty one before Sunday, so that a calendar's field indexes them.
 */
public class DateFormatSymbols implements Serializable, Cloneable {
    static final String PATTERN_CHARS = "GyMdkHmsSEDFwWahKzZ";

    private String[] eras = {"BC", "AD"};
    private String[] months = {
        "January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
        "December", ""};
    private String[] shortMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", ""};
    private String[] weekdays = {"", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    private String[] shortWeekdays = {"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    private String[] ampms = {"AM", "PM"};
    /** By zone: its ID, then its long and short names, then the same in daylight saving time. */
    private String[][] zoneStrings = {
        {"GMT", "Greenwich Mean Time", "GMT", "Greenwich Mean Time", "GMT"},
        {"UTC", "Coordinated Universal Time", "UTC", "Coordinated Universal Time", "UTC"}};
    private String localPatternChars = PATTERN_CHARS;

    public DateFormatSymbols() {}

    public DateFormatSymbols(Locale locale) {}

    public String[] getEras() { return copy(eras); }

    public void setEras(String[] values) { eras = copy(values); }

    public String[] getMonths() { return copy(months); }

    public void setMonths(String[] values) { months = copy(values); }

    public String[] getShortMonths() { return copy(shortMonths); }

    public void setShortMonths(String[] values) { shortMonths = copy(values); }

    public String[] getWeekdays() { return copy(weekdays); }

    public void setWeekdays(String[] values) { weekdays = copy(values); }

    public String[] getShortWeekdays() { return copy(shortWeekdays); }

    public void setShortWeekdays(String[] values) { shortWeekdays = copy(values); }

    public String[] getAmPmStrings() { return copy(ampms); }

    public void setAmPmStrings(String[] values) { ampms = copy(values); }

    public String[][] getZoneStrings() {
        String[][] result = new String[zoneStrings.length][];
        for (int i = 0; i < result.length; i++) result[i] = copy(zoneStrings[i]);
        return result;
    }

    public void setZoneStrings(String[][] values) {
        String[][] kept = new String[values.length][];
        for (int i = 0; i < kept.length; i++) kept[i] = copy(values[i]);
        zoneStrings = kept;
    }

    public String getLocalPatternChars() { return localPatternChars; }

    public void setLocalPatternChars(String chars) { localPatternChars = chars.toString(); }

    // For the formats of this package, which do not change them.

    String[] eras() { return eras; }

    String[] months() { return months; }

    String[] shortMonths() { return shortMonths; }

    String[] weekdays() { return weekdays; }

    String[] shortWeekdays() { return shortWeekdays; }

    String[] ampms() { return ampms; }

    /** The names of a zone, or null if it has none. */
    String[] zoneNames(String id) {
        for (int i = 0; i < zoneStrings.length; i++) {
            if (zoneStrings[i][0].equals(id)) return zoneStrings[i];
        }
        return null;
    }

    String[][] zones() { return zoneStrings; }

    private static String[] copy(String[] values) { return (String[]) values.clone(); }

    public Object clone() {
        try {
            DateFormatSymbols copy = (DateFormatSymbols) super.clone();
            copy.setZoneStrings(zoneStrings);
            return copy;
        } catch (CloneNotSupportedException impossible) {
            throw new InternalError();
        }
    }

    public int hashCode() {
        int result = 0;
        for (int i = 0; i < zoneStrings.length && i < 5; i++) result ^= zoneStrings[i][0].hashCode();
        return result;
    }

    public boolean equals(Object object) {
        if (!(object instanceof DateFormatSymbols)) return false;
        DateFormatSymbols other = (DateFormatSymbols) object;
        if (zoneStrings.length != other.zoneStrings.length) return false;
        for (int i = 0; i < zoneStrings.length; i++) {
            if (!Arrays.equals(zoneStrings[i], other.zoneStrings[i])) return false;
        }
        return Arrays.equals(eras, other.eras) && Arrays.equals(months, other.months)
            && Arrays.equals(shortMonths, other.shortMonths) && Arrays.equals(weekdays, other.weekdays)
            && Arrays.equals(shortWeekdays, other.shortWeekdays) && Arrays.equals(ampms, other.ampms)
            && localPatternChars.equals(other.localPatternChars);
    }
}
