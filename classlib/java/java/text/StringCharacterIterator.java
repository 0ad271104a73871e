package java.text;

/** A cursor over a string, or over a range of one. */
public final class StringCharacterIterator implements CharacterIterator {
    private String text;
    private int begin;
    private int end;
    private int pos;

    public StringCharacterIterator(String text) { this(text, 0); }

    public StringCharacterIterator(String text, int pos) { this(text, 0, text.length(), pos); }

    public StringCharacterIterator(String text, int begin, int end, int pos) {
        if (text == null) throw new NullPointerException();
        if (begin < 0 || begin > end || end > text.length()) throw new IllegalArgumentException("Invalid substring range");
        if (pos < begin || pos > end) throw new IllegalArgumentException("Invalid position");
        this.text = text;
        this.begin = begin;
        this.end = end;
        this.pos = pos;
    }

    public void setText(String text) {
        if (text == null) throw new NullPointerException();
        this.text = text;
        begin = 0;
        end = text.length();
        pos = 0;
    }

    public char first() {
        pos = begin;
        return current();
    }

    public char last() {
        pos = end > begin ? end - 1 : end;
        return current();
    }

    public char setIndex(int position) {
        if (position < begin || position > end) throw new IllegalArgumentException("Invalid index");
        pos = position;
        return current();
    }

    public char current() { return pos >= begin && pos < end ? text.charAt(pos) : DONE; }

    public char next() {
        if (pos < end - 1) return text.charAt(++pos);
        pos = end;
        return DONE;
    }

    public char previous() {
        if (pos <= begin) return DONE;
        return text.charAt(--pos);
    }

    public int getBeginIndex() { return begin; }

    public int getEndIndex() { return end; }

    public int getIndex() { return pos; }

    public boolean equals(Object obj) {
        if (!(obj instanceof StringCharacterIterator)) return false;
        StringCharacterIterator other = (StringCharacterIterator) obj;
        return text.equals(other.text) && begin == other.begin && end == other.end && pos == other.pos;
    }

    public int hashCode() { return text.hashCode() ^ begin ^ end ^ pos; }

    public Object clone() {
        try {
            return super.clone();
        } catch (CloneNotSupportedException e) {
            throw new InternalError();
        }
    }
}
