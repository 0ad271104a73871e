package java.text;

/** The boundaries of one kind, found for the whole text when it is set, and a cursor over them. */
final class SimpleBreakIterator extends BreakIterator {
    static final int CHARACTER = 0, WORD = 1, LINE = 2, SENTENCE = 3;

    private final int kind;
    private CharacterIterator text = new StringCharacterIterator("");
    private int[] boundaries = {0};
    private int current;

    SimpleBreakIterator(int kind) { this.kind = kind; }

    public void setText(CharacterIterator newText) {
        text = newText;
        StringBuffer chars = new StringBuffer();
        for (char c = newText.first(); c != CharacterIterator.DONE; c = newText.next()) chars.append(c);
        int begin = newText.getBeginIndex();
        int[] found = find(chars.toString());
        for (int i = 0; i < found.length; i++) found[i] += begin;
        boundaries = found;
        current = 0;
        newText.first();
    }

    public CharacterIterator getText() { return text; }

    public int first() {
        current = 0;
        return boundaries[0];
    }

    public int last() {
        current = boundaries.length - 1;
        return boundaries[current];
    }

    public int next(int n) {
        int target = current + n;
        if (target < 0) {
            current = 0;
            return DONE;
        }
        if (target >= boundaries.length) {
            current = boundaries.length - 1;
            return DONE;
        }
        current = target;
        return boundaries[current];
    }

    public int next() { return next(1); }

    public int previous() { return next(-1); }

    public int current() { return boundaries[current]; }

    public int following(int offset) {
        checkOffset(offset);
        for (int i = 0; i < boundaries.length; i++) {
            if (boundaries[i] > offset) {
                current = i;
                return boundaries[i];
            }
        }
        current = boundaries.length - 1;
        return DONE;
    }

    public int preceding(int offset) {
        checkOffset(offset);
        for (int i = boundaries.length - 1; i >= 0; i--) {
            if (boundaries[i] < offset) {
                current = i;
                return boundaries[i];
            }
        }
        current = 0;
        return DONE;
    }

    public boolean isBoundary(int offset) {
        checkOffset(offset);
        for (int i = 0; i < boundaries.length; i++) {
            if (boundaries[i] == offset) {
                current = i;
                return true;
            }
        }
        following(offset);
        return false;
    }

    private void checkOffset(int offset) {
        if (offset < text.getBeginIndex() || offset > text.getEndIndex()) throw new IllegalArgumentException("offset out of bounds");
    }

    private int[] find(String s) {
        int[] found = new int[s.length() + 2];
        int count = 0;
        found[count++] = 0;
        for (int i = 1; i < s.length(); i++) {
            if (breaksBefore(s, i)) found[count++] = i;
        }
        if (s.length() > 0) found[count++] = s.length();
        int[] exact = new int[count];
        System.arraycopy(found, 0, exact, 0, count);
        return exact;
    }

    private static boolean isMark(char c) { return c >= '\u0300' && c <= '\u036F'; }

    private static boolean isWordPart(char c) { return Character.isLetterOrDigit(c) || isMark(c) || c == '_'; }

    private static boolean isSpace(char c) { return Character.isWhitespace(c) || c == '\u00A0'; }

    private boolean breaksBefore(String s, int i) {
        char before = s.charAt(i - 1), at = s.charAt(i);
        if (before >= '\uD800' && before < '\uDC00' && at >= '\uDC00' && at < '\uE000') return false;
        if (before == '\r' && at == '\n') return false;
        if (isMark(at)) return false;
        switch (kind) {
        case CHARACTER:
            return true;
        case WORD:
            return wordBreak(s, i, before, at);
        case LINE:
            return lineBreak(s, i, before, at);
        default:
            return sentenceBreak(s, i, before, at);
        }
    }

    /** Letters and digits make words, with an apostrophe between letters and a point or comma between digits. */
    private static boolean wordBreak(String s, int i, char before, char at) {
        if (isWordPart(before) && isWordPart(at)) return false;
        char next = i + 1 < s.length() ? s.charAt(i + 1) : 0;
        char earlier = i >= 2 ? s.charAt(i - 2) : 0;
        if (Character.isLetter(before) && (at == '\'' || at == '\u2019') && Character.isLetter(next)) return false;
        if (Character.isLetter(earlier) && (before == '\'' || before == '\u2019') && Character.isLetter(at)) return false;
        if (Character.isDigit(before) && (at == '.' || at == ',') && Character.isDigit(next)) return false;
        if (Character.isDigit(earlier) && (before == '.' || before == ',') && Character.isDigit(at)) return false;
        if (isSpace(before) && isSpace(at) && before != '\n' && before != '\r') return false;
        return true;
    }

    /** A line may break after white space, and after a hyphen within a word; it must after the end of a line. */
    private static boolean lineBreak(String s, int i, char before, char at) {
        if (before == '\n' || before == '\r' || before == '\u2028' || before == '\u2029') return true;
        if (isSpace(at)) return false;
        if (isSpace(before)) return true;
        return before == '-' && Character.isLetter(at) && i >= 2 && Character.isLetter(s.charAt(i - 2));
    }

    /** A sentence ends at a stop, with its closing quotes and brackets, once white space and a new start follow. */
    private static boolean sentenceBreak(String s, int i, char before, char at) {
        if (before == '\u2029' || (before == '\n' && i >= 2 && s.charAt(i - 2) == '\n')) return true;
        if (!isSpace(before) || isSpace(at)) return false;
        int j = i - 1;
        while (j >= 0 && isSpace(s.charAt(j))) j--;
        while (j >= 0 && "\"')]}\u201d\u2019".indexOf(s.charAt(j)) >= 0) j--;
        if (j < 0) return false;
        char stop = s.charAt(j);
        if (stop == '?' || stop == '!') return true;
        return stop == '.' && !Character.isLowerCase(at);
    }
}
