package java.text;

import java.util.Locale;

/**
 * Finds the boundaries in text of characters as people see them, of words, of the places where a line may break, and
 * of sentences. The boundaries are found once for each text, by rules for Latin text; the iterator then moves over
 * them.
 */
public abstract class BreakIterator implements Cloneable {
    public static final int DONE = -1;

    protected BreakIterator() {}

    public Object clone() {
        try {
            return super.clone();
        } catch (CloneNotSupportedException e) {
            throw new InternalError();
        }
    }

    public abstract int first();

    public abstract int last();

    public abstract int next(int n);

    public abstract int next();

    public abstract int previous();

    public abstract int following(int offset);

    public int preceding(int offset) {
        int position = following(offset);
        while (position >= offset && position != DONE) position = previous();
        return position;
    }

    public boolean isBoundary(int offset) {
        if (offset == 0) return true;
        return following(offset - 1) == offset;
    }

    public abstract int current();

    public abstract CharacterIterator getText();

    public void setText(String newText) { setText(new StringCharacterIterator(newText)); }

    public abstract void setText(CharacterIterator newText);

    public static BreakIterator getWordInstance() { return getWordInstance(Locale.getDefault()); }

    public static BreakIterator getWordInstance(Locale where) { return new SimpleBreakIterator(SimpleBreakIterator.WORD); }

    public static BreakIterator getLineInstance() { return getLineInstance(Locale.getDefault()); }

    public static BreakIterator getLineInstance(Locale where) { return new SimpleBreakIterator(SimpleBreakIterator.LINE); }

    public static BreakIterator getCharacterInstance() { return getCharacterInstance(Locale.getDefault()); }

    public static BreakIterator getCharacterInstance(Locale where) {
        return new SimpleBreakIterator(SimpleBreakIterator.CHARACTER);
    }

    public static BreakIterator getSentenceInstance() { return getSentenceInstance(Locale.getDefault()); }

    public static BreakIterator getSentenceInstance(Locale where) {
        return new SimpleBreakIterator(SimpleBreakIterator.SENTENCE);
    }

    public static synchronized Locale[] getAvailableLocales() { return new Locale[] {Locale.ENGLISH, Locale.US}; }
}
