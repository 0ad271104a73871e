package java.util;

import java.io.Serializable;

/** The name of a language and region. The library holds no data about any of them. */
public final class Locale implements Cloneable, Serializable {
    public static final Locale ENGLISH = new Locale("en");
    public static final Locale FRENCH = new Locale("fr");
    public static final Locale GERMAN = new Locale("de");
    public static final Locale ITALIAN = new Locale("it");
    public static final Locale JAPANESE = new Locale("ja");
    public static final Locale KOREAN = new Locale("ko");
    public static final Locale CHINESE = new Locale("zh");
    public static final Locale US = new Locale("en", "US");
    public static final Locale UK = new Locale("en", "GB");
    public static final Locale CANADA = new Locale("en", "CA");
    public static final Locale FRANCE = new Locale("fr", "FR");
    public static final Locale GERMANY = new Locale("de", "DE");
    public static final Locale ITALY = new Locale("it", "IT");
    public static final Locale JAPAN = new Locale("ja", "JP");
    public static final Locale KOREA = new Locale("ko", "KR");
    public static final Locale CANADA_FRENCH = new Locale("fr", "CA");
    public static final Locale CHINA = new Locale("zh", "CN");
    public static final Locale TAIWAN = new Locale("zh", "TW");
    public static final Locale PRC = CHINA;
    public static final Locale SIMPLIFIED_CHINESE = CHINA;
    public static final Locale TRADITIONAL_CHINESE = TAIWAN;

    private static Locale defaultLocale = new Locale(
        System.getProperty("user.language", "en"), System.getProperty("user.country", ""),
        System.getProperty("user.variant", ""));

    private final String language;
    private final String country;
    private final String variant;

    public Locale(String language) { this(language, "", ""); }

    public Locale(String language, String country) { this(language, country, ""); }

    public Locale(String language, String country, String variant) {
        this.language = language.toLowerCase();
        this.country = country.toUpperCase();
        this.variant = variant.toString();
    }

    public static Locale getDefault() { return defaultLocale; }

    public static void setDefault(Locale locale) {
        if (locale == null) throw new NullPointerException("Can't set default locale to NULL");
        defaultLocale = locale;
    }

    /** The locales whose text the library's formats and collators know: English, and English in the US. */
    public static Locale[] getAvailableLocales() { return new Locale[] {ENGLISH, US}; }

    public String getLanguage() { return language; }

    public String getCountry() { return country; }

    public String getVariant() { return variant; }

    public String toString() {
        if (country.length() == 0 && (variant.length() == 0 || language.length() == 0)) return language;
        return language + '_' + country + (variant.length() == 0 ? "" : '_' + variant);
    }

    public boolean equals(Object object) {
        if (!(object instanceof Locale)) return false;
        Locale other = (Locale) object;
        return language.equals(other.language) && country.equals(other.country) && variant.equals(other.variant);
    }

    public int hashCode() { return (language.hashCode() * 31 + country.hashCode()) * 31 + variant.hashCode(); }

    public Object clone() { return new Locale(language, country, variant); }

    private static final long serialVersionUID = 9149081749638150636L;

    /** The stored form of the period, with a hash code that a reader computes again. */
    private static final java.io.ObjectStreamField[] serialPersistentFields = {
        new java.io.ObjectStreamField("country", String.class), new java.io.ObjectStreamField("hashcode", Integer.TYPE),
        new java.io.ObjectStreamField("language", String.class), new java.io.ObjectStreamField("variant", String.class)};

    private void writeObject(java.io.ObjectOutputStream out) throws java.io.IOException {
        java.io.ObjectOutputStream.PutField fields = out.putFields();
        fields.put("country", country);
        fields.put("hashcode", -1);
        fields.put("language", language);
        fields.put("variant", variant);
        out.writeFields();
    }

    /** The fields are final, so the locale read is made anew from them. */
    private transient String readLanguage, readCountry, readVariant;

    private void readObject(java.io.ObjectInputStream in) throws java.io.IOException, ClassNotFoundException {
        java.io.ObjectInputStream.GetField fields = in.readFields();
        readLanguage = (String) fields.get("language", "");
        readCountry = (String) fields.get("country", "");
        readVariant = (String) fields.get("variant", "");
        if (readLanguage == null || readCountry == null || readVariant == null) {
            throw new java.io.InvalidObjectException("a locale without a language, country or variant");
        }
    }

    private Object readResolve() { return new Locale(readLanguage, readCountry, readVariant); }
}
