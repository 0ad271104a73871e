package java.lang;

import java.util.Locale;

/** The case conversions of strings beyond ASCII, where a letter may depend on its neighbours or become several. */
final class CaseMapping {
    private static final char CAPITAL_SIGMA = '\u03A3';
    private static final char FINAL_SIGMA = '\u03C2';
    private static final char CAPITAL_DOTTED_I = '\u0130';
    private static final char SMALL_DOTLESS_I = '\u0131';

    private CaseMapping() {}

    static String toLowerCase(String text) {
        char[] chars = text.toCharArray();
        for (int i = 0; i < chars.length; i++) {
            chars[i] = chars[i] == CAPITAL_SIGMA && endsWord(text, i) ? FINAL_SIGMA : Character.toLowerCase(chars[i]);
        }
        return unlessUnchanged(text, new String(0, chars.length, chars));
    }

    static String toUpperCase(String text) {
        StringBuffer result = new StringBuffer(text.length());
        for (int i = 0; i < text.length(); i++) {
            char ch = text.charAt(i);
            String expansion = ch < Character.ASCII_LIMIT ? null : upperCaseExpansion(ch);
            if (expansion != null) {
                result.append(expansion);
            } else {
                result.append(Character.toUpperCase(ch));
            }
        }
        return unlessUnchanged(text, result.toString());
    }

    /** Converts the letters for which the locale departs from the general rules. */
    static String prepareToLower(String text, Locale locale) {
        return isTurkish(locale) ? text.replace('I', SMALL_DOTLESS_I) : text;
    }

    /** Converts the letters for which the locale departs from the general rules. */
    static String prepareToUpper(String text, Locale locale) {
        return isTurkish(locale) ? text.replace('i', CAPITAL_DOTTED_I) : text;
    }

    private static boolean isTurkish(Locale locale) { return locale.getLanguage().equals("tr"); }

    private static boolean endsWord(String text, int index) {
        return index > 0 && Character.isLetter(text.charAt(index - 1))
            && (index + 1 == text.length() || !Character.isLetter(text.charAt(index + 1)));
    }

    private static String unlessUnchanged(String original, String result) {
        return result.equals(original) ? original : result;
    }

    /** The capitals of a letter that becomes more than one, or null. */
    private static native String upperCaseExpansion(char ch);
}
