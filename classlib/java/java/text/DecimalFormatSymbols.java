package java.text;

import java.io.Serializable;
import java.util.Locale;

/** The characters with which a {@link DecimalFormat} writes numbers. Every locale gets those of the United States. */
public final class DecimalFormatSymbols implements Cloneable, Serializable {
    private char zeroDigit = '0';
    private char groupingSeparator = ',';
    private char decimalSeparator = '.';
    private char perMill = '\u2030';
    private char percent = '%';
    private char digit = '#';
    private char patternSeparator = ';';
    private String infinity = "\u221e";
    private String naN = "\ufffd";
    private char minusSign = '-';
    private String currencySymbol = "$";
    private String intlCurrencySymbol = "USD";
    private char monetarySeparator = '.';
    private char exponential = 'E';

    public DecimalFormatSymbols() {}

    public DecimalFormatSymbols(Locale locale) {}

    public char getZeroDigit() { return zeroDigit; }

    public void setZeroDigit(char zeroDigit) { this.zeroDigit = zeroDigit; }

    public char getGroupingSeparator() { return groupingSeparator; }

    public void setGroupingSeparator(char groupingSeparator) { this.groupingSeparator = groupingSeparator; }

    public char getDecimalSeparator() { return decimalSeparator; }

    public void setDecimalSeparator(char decimalSeparator) { this.decimalSeparator = decimalSeparator; }

    public char getPerMill() { return perMill; }

    public void setPerMill(char perMill) { this.perMill = perMill; }

    public char getPercent() { return percent; }

    public void setPercent(char percent) { this.percent = percent; }

    public char getDigit() { return digit; }

    public void setDigit(char digit) { this.digit = digit; }

    public char getPatternSeparator() { return patternSeparator; }

    public void setPatternSeparator(char patternSeparator) { this.patternSeparator = patternSeparator; }

    public String getInfinity() { return infinity; }

    public void setInfinity(String infinity) { this.infinity = infinity; }

    public String getNaN() { return naN; }

    public void setNaN(String naN) { this.naN = naN; }

    public char getMinusSign() { return minusSign; }

    public void setMinusSign(char minusSign) { this.minusSign = minusSign; }

    public String getCurrencySymbol() { return currencySymbol; }

    public void setCurrencySymbol(String currencySymbol) { this.currencySymbol = currencySymbol; }

    public String getInternationalCurrencySymbol() { return intlCurrencySymbol; }

    public void setInternationalCurrencySymbol(String symbol) { intlCurrencySymbol = symbol; }

    public char getMonetaryDecimalSeparator() { return monetarySeparator; }

    public void setMonetaryDecimalSeparator(char separator) { monetarySeparator = separator; }

    char getExponentialSymbol() { return exponential; }

    void setExponentialSymbol(char exponential) { this.exponential = exponential; }

    public Object clone() {
        try {
            return super.clone();
        } catch (CloneNotSupportedException impossible) {
            throw new InternalError();
        }
    }

    public boolean equals(Object object) {
        if (!(object instanceof DecimalFormatSymbols)) return false;
        DecimalFormatSymbols other = (DecimalFormatSymbols) object;
        return zeroDigit == other.zeroDigit && groupingSeparator == other.groupingSeparator
            && decimalSeparator == other.decimalSeparator && perMill == other.perMill && percent == other.percent
            && digit == other.digit && patternSeparator == other.patternSeparator && infinity.equals(other.infinity)
            && naN.equals(other.naN) && minusSign == other.minusSign && currencySymbol.equals(other.currencySymbol)
            && intlCurrencySymbol.equals(other.intlCurrencySymbol) && monetarySeparator == other.monetarySeparator
            && exponential == other.exponential;
    }

    public int hashCode() { return (zeroDigit * 37 + groupingSeparator) * 37 + decimalSeparator; }
}
