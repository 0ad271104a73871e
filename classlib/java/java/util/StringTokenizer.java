package java.util;

/** Cuts a string into the runs between its delimiter characters. */
public class StringTokenizer implements Enumeration {
    /** Delimiters below this are looked up in a mask. */
    private static final int MASK_LIMIT = 64;

    private final String text;
    private final char[] chars;
    private final boolean returnDelimiters;
    private String delimiters;
    private long lowDelimiters;
    private boolean hasHighDelimiters;
    private int position;

    public StringTokenizer(String text) { this(text, " \t\n\r\f", false); }

    public StringTokenizer(String text, String delimiters) { this(text, delimiters, false); }

    public StringTokenizer(String text, String delimiters, boolean returnDelimiters) {
        this.text = text;
        chars = text.toCharArray();
        this.returnDelimiters = returnDelimiters;
        setDelimiters(delimiters);
    }

    private void setDelimiters(String newDelimiters) {
        delimiters = newDelimiters;
        lowDelimiters = 0;
        hasHighDelimiters = false;
        for (int i = newDelimiters.length() - 1; i >= 0; i--) {
            char ch = newDelimiters.charAt(i);
            if (ch < MASK_LIMIT) {
                lowDelimiters |= 1L << ch;
            } else {
                hasHighDelimiters = true;
            }
        }
    }

    /** The end of the run of delimiters, or of other characters, that starts at {@code at}. */
    private int skip(int at, boolean ofDelimiters) {
        for (char[] all = chars; at < all.length; at++) {
            char ch = all[at];
            boolean isDelimiter = ch < MASK_LIMIT ? ((int) (lowDelimiters >>> ch) & 1) != 0
                                                  : hasHighDelimiters && delimiters.indexOf(ch, 0) >= 0;
            if (isDelimiter != ofDelimiters) break;
        }
        return at;
    }

    private int tokenStart(int at) { return returnDelimiters ? at : skip(at, true); }

    private int tokenEnd(int start) {
        int end = skip(start, false);
        return end > start ? end : start + 1;
    }

    public boolean hasMoreTokens() { return tokenStart(position) < chars.length; }

    public String nextToken() {
        int start = tokenStart(position);
        if (start == chars.length) throw new NoSuchElementException();
        position = tokenEnd(start);
        return text.substring(start, position);
    }

    public String nextToken(String newDelimiters) {
        setDelimiters(newDelimiters);
        return nextToken();
    }

    public int countTokens() {
        int count = 0;
        for (int at = tokenStart(position); at < chars.length; at = tokenStart(tokenEnd(at))) count++;
        return count;
    }

    public boolean hasMoreElements() { return hasMoreTokens(); }

    public Object nextElement() { return nextToken(); }
}
