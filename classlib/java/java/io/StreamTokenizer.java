package java.io;

/** Cuts a stream into words, numbers, quoted strings and single characters, by a table of what each character does. */
public class StreamTokenizer {
    public static final int TT_EOF = -1;
    public static final int TT_EOL = '\n';
    public static final int TT_NUMBER = -2;
    public static final int TT_WORD = -3;
    private static final int TT_NOTHING = -4;

    // The roles of a character; one without any is a token by itself. Characters beyond the table are letters.
    private static final int WHITESPACE = 1;
    private static final int DIGIT = 2;
    private static final int LETTER = 4;
    private static final int QUOTE = 8;
    private static final int COMMENT = 16;

    private static final int NO_LOOKAHEAD = -2;

    public int ttype = TT_NOTHING;
    public String sval;
    public double nval;

    private Reader reader;
    private InputStream stream;
    private final byte[] roles = new byte[256];
    private int lookahead = NO_LOOKAHEAD;
    private boolean afterReturn;
    private boolean pushedBack;
    private int line = 1;
    private boolean eolIsSignificant;
    private boolean slashStarComments;
    private boolean slashSlashComments;
    private boolean lowerCase;

    private StreamTokenizer(Object source, boolean isReader) {
        if (source == null) throw new NullPointerException();
        if (isReader) {
            reader = (Reader) source;
        } else {
            stream = (InputStream) source;
        }
        wordChars('a', 'z');
        wordChars('A', 'Z');
        wordChars(0xA0, 0xFF);
        whitespaceChars(0, ' ');
        commentChar('/');
        quoteChar('"');
        quoteChar('\'');
        parseNumbers();
    }

    public StreamTokenizer(Reader reader) { this(reader, true); }

    /** @deprecated Does not decode: every byte becomes one character. */
    public StreamTokenizer(InputStream stream) { this(stream, false); }

    // The syntax

    private void assign(int low, int high, int role, boolean keepOthers) {
        for (int ch = Math.max(low, 0); ch <= high && ch < roles.length; ch++) {
            roles[ch] = (byte) (keepOthers ? roles[ch] | role : role);
        }
    }

    public void resetSyntax() { ordinaryChars(0, roles.length); }

    public void wordChars(int low, int high) { assign(low, high, LETTER, true); }

    public void whitespaceChars(int low, int high) { assign(low, high, WHITESPACE, false); }

    public void ordinaryChars(int low, int high) { assign(low, high, 0, false); }

    public void ordinaryChar(int ch) { assign(ch, ch, 0, false); }

    public void commentChar(int ch) { assign(ch, ch, COMMENT, false); }

    public void quoteChar(int ch) { assign(ch, ch, QUOTE, false); }

    public void parseNumbers() {
        assign('0', '9', DIGIT, true);
        assign('-', '.', DIGIT, true);
    }

    public void eolIsSignificant(boolean flag) { eolIsSignificant = flag; }

    public void slashStarComments(boolean flag) { slashStarComments = flag; }

    public void slashSlashComments(boolean flag) { slashSlashComments = flag; }

    public void lowerCaseMode(boolean flag) { lowerCase = flag; }

    private boolean has(int role, int ch) { return ch >= 0 && ((ch < roles.length ? roles[ch] : LETTER) & role) != 0; }

    // Reading

    private int peek() throws IOException {
        if (lookahead == NO_LOOKAHEAD) lookahead = reader != null ? reader.read() : stream.read();
        return lookahead;
    }

    private int take() throws IOException {
        int ch = peek();
        lookahead = NO_LOOKAHEAD;
        return ch;
    }

    private boolean takeIf(int ch) throws IOException { return peek() == ch && take() == ch; }

    private boolean atLineEnd() throws IOException { return peek() < 0 || peek() == '\n' || peek() == '\r'; }

    /** Counts a character if it ends a line. A line feed after a carriage return ends none. */
    private boolean countLineEnd(int ch) {
        boolean ends = ch == '\r' || ch == '\n' && !afterReturn;
        afterReturn = ch == '\r';
        if (ends) line++;
        return ends;
    }

    public int nextToken() throws IOException {
        if (!pushedBack) {
            sval = null;
            do {
                ttype = scan(take());
            } while (ttype == TT_NOTHING);
        }
        pushedBack = false;
        return ttype;
    }

    /** The token that starts with the character, or TT_NOTHING after whitespace or a comment. */
    private int scan(int ch) throws IOException {
        if (ch < 0) return TT_EOF;
        if (has(WHITESPACE, ch)) return countLineEnd(ch) && eolIsSignificant ? TT_EOL : TT_NOTHING;
        afterReturn = false;
        if (has(DIGIT, ch)) return scanNumber(ch);
        if (has(LETTER, ch)) return scanWord(ch);
        if (has(QUOTE, ch)) return scanQuoted(ch);
        if (ch == '/' && slashStarComments && takeIf('*')) return skipBlockComment();
        if (!has(COMMENT, ch) && !(ch == '/' && slashSlashComments && peek() == '/')) return ch;
        while (!atLineEnd()) take();
        return TT_NOTHING;
    }

    private int scanNumber(int first) throws IOException {
        if (first == '-' && peek() != '.' && (peek() < '0' || peek() > '9')) return first;
        double digits = first >= '0' ? first - '0' : 0;
        double scale = 1;
        for (boolean inFraction = first == '.';; take()) {
            int ch = peek();
            if (ch == '.' && !inFraction) {
                inFraction = true;
            } else if (ch >= '0' && ch <= '9') {
                digits = digits * 10 + (ch - '0');
                if (inFraction) scale *= 10;
            } else {
                break;
            }
        }
        nval = (first == '-' ? -digits : digits) / scale;
        return TT_NUMBER;
    }

    private int scanWord(int first) throws IOException {
        StringBuffer word = new StringBuffer().append((char) first);
        while (has(LETTER | DIGIT, peek())) word.append((char) take());
        sval = lowerCase ? word.toString().toLowerCase() : word.toString();
        return TT_WORD;
    }

    private int scanQuoted(int quote) throws IOException {
        StringBuffer text = new StringBuffer();
        while (!takeIf(quote) && !atLineEnd()) {
            int ch = take();
            text.append((char) (ch == '\\' && peek() >= 0 ? scanEscape(take()) : ch));
        }
        sval = text.toString();
        return quote;
    }

    private int scanEscape(int first) throws IOException {
        int letter = "abfnrtv".indexOf(first);
        if (letter >= 0) return "\007\b\f\n\r\t\013".charAt(letter);
        if (first < '0' || first > '7') return first;
        int value = first - '0';
        for (int more = first <= '3' ? 2 : 1; more > 0 && peek() >= '0' && peek() <= '7'; more--) {
            value = value * 8 + take() - '0';
        }
        return value;
    }

    private int skipBlockComment() throws IOException {
        for (int ch = take(); ch >= 0; ch = take()) {
            countLineEnd(ch);
            if (ch == '*' && takeIf('/')) return TT_NOTHING;
        }
        return TT_EOF;
    }

    public void pushBack() { pushedBack = ttype != TT_NOTHING; }

    public int lineno() { return line; }

    public String toString() { return "Token[" + describeToken() + "], line " + line; }

    private String describeToken() {
        switch (ttype) {
        case TT_EOF: return "EOF";
        case TT_EOL: return "EOL";
        case TT_NUMBER: return "n=" + nval;
        case TT_NOTHING: return "NOTHING";
        default: return sval != null ? sval : "'" + (char) ttype + "'";
        }
    }
}
