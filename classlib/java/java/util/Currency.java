package java.util;

/**
 * A currency by its ISO 4217 code, one instance a code, with its usual number of fraction digits. The library knows
 * the currencies of the period's most used countries; a locale's country finds its currency, and a country of none, or
 * one that the table lacks, finds none.
 */
public final class Currency implements java.io.Serializable {
    private static final long serialVersionUID = -158308464356906721L;

    /** Code, fraction digits, then the countries that use it. */
    private static final String[] TABLE = {
        "USD 2 US AS EC FM GU MH MP PR PW TC VG VI", "EUR 2 AD AT BE DE ES FI FR GR IE IT LU MC NL PT SM VA",
        "GBP 2 GB", "JPY 0 JP", "CHF 2 CH LI", "CAD 2 CA", "AUD 2 AU KI NR TV", "NZD 2 NZ CK NU TK",
        "SEK 2 SE", "NOK 2 NO SJ BV", "DKK 2 DK FO GL", "ISK 0 IS", "PLN 2 PL", "CZK 2 CZ", "SKK 2 SK",
        "HUF 2 HU", "SIT 2 SI", "HRK 2 HR", "ROL 2 RO", "BGN 2 BG", "TRL 0 TR", "RUB 2 RU", "UAH 2 UA",
        "ILS 2 IL", "EGP 2 EG", "ZAR 2 ZA LS NA", "MAD 2 MA", "SAR 2 SA", "AED 2 AE", "KWD 3 KW", "BHD 3 BH",
        "INR 2 IN BT", "PKR 2 PK", "CNY 2 CN", "HKD 2 HK", "TWD 2 TW", "KRW 0 KR", "SGD 2 SG", "MYR 2 MY",
        "THB 2 TH", "IDR 2 ID", "PHP 2 PH", "VND 2 VN", "MXN 2 MX", "BRL 2 BR", "ARS 2 AR", "CLP 0 CL",
        "COP 2 CO", "PEN 2 PE", "VEB 2 VE", "UYU 2 UY", "CYP 2 CY", "MTL 2 MT", "EEK 2 EE", "LVL 2 LV", "LTL 2 LT",
        "XAU -1", "XAG -1", "XXX -1", "XDR -1"};

    private static final Map instances = new HashMap();

    private final String currencyCode;
    private final transient int fractionDigits;

    private Currency(String currencyCode, int fractionDigits) {
        this.currencyCode = currencyCode;
        this.fractionDigits = fractionDigits;
    }

    public static Currency getInstance(String currencyCode) {
        if (currencyCode == null) throw new NullPointerException();
        synchronized (instances) {
            Currency known = (Currency) instances.get(currencyCode);
            if (known != null) return known;
            for (int i = 0; i < TABLE.length; i++) {
                if (TABLE[i].startsWith(currencyCode + " ")) {
                    StringTokenizer words = new StringTokenizer(TABLE[i]);
                    words.nextToken();
                    Currency made = new Currency(currencyCode, Integer.parseInt(words.nextToken()));
                    instances.put(currencyCode, made);
                    return made;
                }
            }
        }
        throw new IllegalArgumentException();
    }

    /** The currency of the locale's country; null for a country that the table gives none. */
    public static Currency getInstance(Locale locale) {
        String country = locale.getCountry();
        if (country == null || country.length() != 2) throw new IllegalArgumentException();
        if (locale.getVariant().equals("EURO")) return getInstance("EUR");
        for (int i = 0; i < TABLE.length; i++) {
            StringTokenizer words = new StringTokenizer(TABLE[i]);
            String code = words.nextToken();
            words.nextToken();
            while (words.hasMoreTokens()) {
                if (words.nextToken().equals(country)) return getInstance(code);
            }
        }
        return null;
    }

    public String getCurrencyCode() { return currencyCode; }

    public String getSymbol() { return getSymbol(Locale.getDefault()); }

    /** "$" for the dollar in the United States; the code everywhere else, as the library has no locale data. */
    public String getSymbol(Locale locale) {
        if (locale == null) throw new NullPointerException();
        return currencyCode.equals("USD") && "US".equals(locale.getCountry()) ? "$" : currencyCode;
    }

    public int getDefaultFractionDigits() { return fractionDigits; }

    public String toString() { return currencyCode; }

    private Object readResolve() { return getInstance(currencyCode); }
}
