package java.text;

/**
 * The collation elements of a text, one at a time, as its collator orders them: each is an order whose top 16 bits
 * are its primary weight, the next 8 its secondary and the lowest 8 its tertiary, with the levels past the collator's
 * strength cleared. A character may expand to several elements, and several characters may contract to one.
 */
public final class CollationElementIterator {
    public static final int NULLORDER = 0xffffffff;

    private final RuleBasedCollator collator;
    private String text;
    private int[] orders;
    /** The place in the text after each element. */
    private int[] ends;
    private int count;
    /** The element that next answers. */
    private int index;

    CollationElementIterator(String text, RuleBasedCollator collator) {
        this.collator = collator;
        setText(text);
    }

    static String textOf(CharacterIterator source) {
        StringBuffer text = new StringBuffer();
        for (char c = source.first(); c != CharacterIterator.DONE; c = source.next()) text.append(c);
        return text.toString();
    }

    static int orderOf(int[] weights, int element) {
        return Math.min(weights[3 * element], 0xFFFF) << 16 | Math.min(weights[3 * element + 1], 0xFF) << 8
            | Math.min(weights[3 * element + 2], 0xFF);
    }

    public void setText(String source) {
        text = source;
        int[][] elementEnds = new int[1][];
        int[] weights = collator.weightsOf(source, elementEnds);
        count = weights.length / 3;
        orders = new int[count];
        int kept = kept();
        for (int i = 0; i < count; i++) orders[i] = orderOf(weights, i) & kept;
        ends = elementEnds[0];
        index = 0;
    }

    /** The bits of the levels that the collator's strength compares. */
    private int kept() {
        int strength = collator.getStrength();
        return strength == Collator.PRIMARY ? 0xFFFF0000 : strength == Collator.SECONDARY ? 0xFFFFFF00 : -1;
    }

    public void setText(CharacterIterator source) { setText(textOf(source)); }

    public void reset() { index = 0; }

    public int next() { return index < count ? orders[index++] : NULLORDER; }

    public int previous() { return index > 0 ? orders[--index] : NULLORDER; }

    /** The place in the text of the characters of the element that next answers. */
    public int getOffset() { return index == 0 ? 0 : index >= count ? text.length() : ends[index - 1]; }

    /** Goes to the element whose characters hold the place, or else to the first after it. */
    public void setOffset(int offset) {
        index = 0;
        while (index < count && ends[index] <= offset) index++;
    }

    /** At least 1: how many elements a character may expand to when the last of them has this order. */
    public int getMaxExpansion(int order) { return collator.maxExpansion(order, kept()); }

    public static final int primaryOrder(int order) { return order >>> 16; }

    public static final short secondaryOrder(int order) { return (short) (order >> 8 & 0xFF); }

    public static final short tertiaryOrder(int order) { return (short) (order & 0xFF); }
}
