package java.util;

import java.io.Serializable;

/**
 * An instant and its fields (year, month, day, hour and the rest) in a time zone. Setting a field leaves the instant
 * to be worked out again at the next read, from the fields that were set most recently; a lenient calendar carries a
 * field that is out of range into the larger ones, and any other refuses it with an IllegalArgumentException.
 * Without locale data, every locale gets the weeks of the United States: they begin on Sunday, and the first week of
 * a year or month is the one that holds its first day.
 */
public abstract class Calendar implements Serializable, Cloneable {
    public static final int ERA = 0;
    public static final int YEAR = 1;
    public static final int MONTH = 2;
    public static final int WEEK_OF_YEAR = 3;
    public static final int WEEK_OF_MONTH = 4;
    public static final int DATE = 5;
    public static final int DAY_OF_MONTH = 5;
    public static final int DAY_OF_YEAR = 6;
    public static final int DAY_OF_WEEK = 7;
    public static final int DAY_OF_WEEK_IN_MONTH = 8;
    public static final int AM_PM = 9;
    public static final int HOUR = 10;
    public static final int HOUR_OF_DAY = 11;
    public static final int MINUTE = 12;
    public static final int SECOND = 13;
    public static final int MILLISECOND = 14;
    public static final int ZONE_OFFSET = 15;
    public static final int DST_OFFSET = 16;
    public static final int FIELD_COUNT = 17;

    public static final int SUNDAY = 1;
    public static final int MONDAY = 2;
    public static final int TUESDAY = 3;
    public static final int WEDNESDAY = 4;
    public static final int THURSDAY = 5;
    public static final int FRIDAY = 6;
    public static final int SATURDAY = 7;

    public static final int JANUARY = 0;
    public static final int FEBRUARY = 1;
    public static final int MARCH = 2;
    public static final int APRIL = 3;
    public static final int MAY = 4;
    public static final int JUNE = 5;
    public static final int JULY = 6;
    public static final int AUGUST = 7;
    public static final int SEPTEMBER = 8;
    public static final int OCTOBER = 9;
    public static final int NOVEMBER = 10;
    public static final int DECEMBER = 11;
    public static final int UNDECIMBER = 12;

    public static final int AM = 0;
    public static final int PM = 1;

    private static final String[] FIELD_NAMES = {
        "ERA", "YEAR", "MONTH", "WEEK_OF_YEAR", "WEEK_OF_MONTH", "DAY_OF_MONTH", "DAY_OF_YEAR", "DAY_OF_WEEK",
        "DAY_OF_WEEK_IN_MONTH", "AM_PM", "HOUR", "HOUR_OF_DAY", "MINUTE", "SECOND", "MILLISECOND", "ZONE_OFFSET",
        "DST_OFFSET"};

    // What each field's stamp says of it: never set, worked out from the instant, or set by a caller, the later the
    // higher. The instant is worked out from the fields with the highest stamps.
    static final int UNSET = 0;
    static final int COMPUTED = 1;
    static final int MINIMUM_USER_STAMP = 2;

    protected int[] fields = new int[FIELD_COUNT];
    protected boolean[] isSet = new boolean[FIELD_COUNT];
    protected long time;
    protected boolean isTimeSet;
    protected boolean areFieldsSet;

    transient int[] stamp = new int[FIELD_COUNT];
    private transient int nextStamp = MINIMUM_USER_STAMP;
    private boolean lenient = true;
    private TimeZone zone;
    private int firstDayOfWeek = SUNDAY;
    private int minimalDaysInFirstWeek = 1;

    protected Calendar() { this(TimeZone.getDefault(), Locale.getDefault()); }

    protected Calendar(TimeZone zone, Locale locale) { this.zone = zone; }

    public static synchronized Calendar getInstance() { return new GregorianCalendar(); }

    public static synchronized Calendar getInstance(TimeZone zone) { return new GregorianCalendar(zone); }

    public static synchronized Calendar getInstance(Locale locale) { return new GregorianCalendar(locale); }

    public static synchronized Calendar getInstance(TimeZone zone, Locale locale) {
        return new GregorianCalendar(zone, locale);
    }

    public static synchronized Locale[] getAvailableLocales() { return new Locale[] {Locale.US}; }

    protected abstract void computeTime();

    protected abstract void computeFields();

    public final Date getTime() { return new Date(getTimeInMillis()); }

    public final void setTime(Date date) { setTimeInMillis(date.getTime()); }

    public long getTimeInMillis() {
        if (!isTimeSet) updateTime();
        return time;
    }

    public void setTimeInMillis(long millis) {
        time = millis;
        isTimeSet = true;
        computeFields();
        areFieldsSet = true;
    }

    public final int get(int field) {
        complete();
        return internalGet(field);
    }

    protected final int internalGet(int field) { return fields[field]; }

    /** Sets a field as the calendar itself does, so that it does not count as set by the caller. */
    final void internalSet(int field, int value) {
        fields[field] = value;
        isSet[field] = true;
        stamp[field] = COMPUTED;
    }

    public final void set(int field, int value) {
        isTimeSet = false;
        fields[field] = value;
        isSet[field] = true;
        stamp[field] = nextStamp++;
        areFieldsSet = false;
    }

    public final void set(int year, int month, int date) {
        set(YEAR, year);
        set(MONTH, month);
        set(DATE, date);
    }

    public final void set(int year, int month, int date, int hour, int minute) {
        set(year, month, date);
        set(HOUR_OF_DAY, hour);
        set(MINUTE, minute);
    }

    public final void set(int year, int month, int date, int hour, int minute, int second) {
        set(year, month, date, hour, minute);
        set(SECOND, second);
    }

    public final void clear() {
        for (int i = 0; i < FIELD_COUNT; i++) clearField(i);
        areFieldsSet = false;
        isTimeSet = false;
    }

    public final void clear(int field) {
        clearField(field);
        areFieldsSet = false;
        isTimeSet = false;
    }

    private void clearField(int field) {
        fields[field] = 0;
        isSet[field] = false;
        stamp[field] = UNSET;
    }

    public final boolean isSet(int field) { return stamp[field] != UNSET; }

    protected void complete() {
        if (!isTimeSet) updateTime();
        if (!areFieldsSet) {
            computeFields();
            areFieldsSet = true;
        }
    }

    private void updateTime() {
        computeTime();
        isTimeSet = true;
        areFieldsSet = false; // Fields out of range are brought back into it.
    }

    public boolean equals(Object object) {
        if (!(object instanceof Calendar)) return false;
        Calendar other = (Calendar) object;
        return getTimeInMillis() == other.getTimeInMillis() && lenient == other.lenient
            && firstDayOfWeek == other.firstDayOfWeek && minimalDaysInFirstWeek == other.minimalDaysInFirstWeek
            && zone.equals(other.zone);
    }

    public int hashCode() {
        int others = (lenient ? 1 : 0) | firstDayOfWeek << 1 | minimalDaysInFirstWeek << 4 | zone.hashCode() << 7;
        long millis = getTimeInMillis();
        return (int) millis ^ (int) (millis >> 32) ^ others;
    }

    /** Only another calendar can be before or after this one. */
    public boolean before(Object when) {
        return when instanceof Calendar && getTimeInMillis() < ((Calendar) when).getTimeInMillis();
    }

    public boolean after(Object when) {
        return when instanceof Calendar && getTimeInMillis() > ((Calendar) when).getTimeInMillis();
    }

    public abstract void add(int field, int amount);

    public abstract void roll(int field, boolean up);

    /** Rolls one unit at a time; a subclass may do better. */
    public void roll(int field, int amount) {
        for (; amount > 0; amount--) roll(field, true);
        for (; amount < 0; amount++) roll(field, false);
    }

    public void setTimeZone(TimeZone value) {
        zone = value;
        areFieldsSet = false; // The fields are worked out again in the new zone.
    }

    public TimeZone getTimeZone() { return zone; }

    public void setLenient(boolean lenient) { this.lenient = lenient; }

    public boolean isLenient() { return lenient; }

    public void setFirstDayOfWeek(int value) {
        if (firstDayOfWeek == value) return;
        firstDayOfWeek = value;
        areFieldsSet = false;
    }

    public int getFirstDayOfWeek() { return firstDayOfWeek; }

    public void setMinimalDaysInFirstWeek(int value) {
        if (minimalDaysInFirstWeek == value) return;
        minimalDaysInFirstWeek = value;
        areFieldsSet = false;
    }

    public int getMinimalDaysInFirstWeek() { return minimalDaysInFirstWeek; }

    public abstract int getMinimum(int field);

    public abstract int getMaximum(int field);

    public abstract int getGreatestMinimum(int field);

    public abstract int getLeastMaximum(int field);

    public int getActualMinimum(int field) { return getMinimum(field); }

    /** The highest value that the field takes, found by trying each from its least maximum upwards. */
    public int getActualMaximum(int field) {
        Calendar trial = (Calendar) clone();
        trial.setLenient(true);
        int result = getLeastMaximum(field);
        for (int value = result + 1; value <= getMaximum(field); value++) {
            trial.set(field, value);
            if (trial.get(field) != value) break;
            result = value;
        }
        return result;
    }

    public Object clone() {
        try {
            Calendar copy = (Calendar) super.clone();
            copy.fields = (int[]) fields.clone();
            copy.isSet = (boolean[]) isSet.clone();
            copy.stamp = (int[]) stamp.clone();
            copy.zone = (TimeZone) zone.clone();
            return copy;
        } catch (CloneNotSupportedException impossible) {
            throw new InternalError();
        }
    }

    public String toString() {
        StringBuffer text = new StringBuffer(getClass().getName());
        text.append("[time=").append(isTimeSet ? String.valueOf(time) : "?");
        text.append(",areFieldsSet=").append(areFieldsSet);
        text.append(",areAllFieldsSet=").append(areFieldsSet);
        text.append(",lenient=").append(lenient);
        text.append(",zone=").append(zone);
        text.append(",firstDayOfWeek=").append(firstDayOfWeek);
        text.append(",minimalDaysInFirstWeek=").append(minimalDaysInFirstWeek);
        for (int i = 0; i < FIELD_COUNT; i++) {
            text.append(',').append(FIELD_NAMES[i]).append('=').append(isSet(i) ? String.valueOf(fields[i]) : "?");
        }
        return text.append(']').toString();
    }
}
