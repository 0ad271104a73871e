package sun.io;

/**
 * UTF-16 in either byte order, two bytes to a unit. A marked form writes a byte-order mark before its first character,
 * and reads one if it is there, taking its own order where none is; an unmarked form takes a mark for a character.
 */
final class UnicodeEncoding extends CharacterEncoding {
    private static final byte[] BIG_MARK = {(byte) 0xFE, (byte) 0xFF};
    private static final byte[] LITTLE_MARK = {(byte) 0xFF, (byte) 0xFE};
    private static final UnicodeEncoding BIG = new UnicodeEncoding("UnicodeBigUnmarked", true, false);
    private static final UnicodeEncoding LITTLE = new UnicodeEncoding("UnicodeLittleUnmarked", false, false);

    private final boolean bigEndian;
    private final boolean marked;

    UnicodeEncoding(String name, boolean bigEndian, boolean marked) {
        super(name, 0xFFFF);
        this.bigEndian = bigEndian;
        this.marked = marked;
    }

    public byte[] mark() {
        if (!marked) return NO_MARK;
        return bigEndian ? BIG_MARK : LITTLE_MARK;
    }

    /** A text of its own: the mark, if any, comes first. */
    public byte[] encode(String text) {
        byte[] mark = text.length() == 0 ? NO_MARK : mark();
        byte[] bytes = new byte[mark.length + 2 * text.length()];
        System.arraycopy(mark, 0, bytes, 0, mark.length);
        encode(text, 0, text.length(), bytes, mark.length);
        return bytes;
    }

    long encodedLength(String text) { return 2L * text.length(); }

    int encode(String text, int start, int length, byte[] target, int at) {
        int high = bigEndian ? 0 : 1;
        for (int i = 0; i < length; i++, at += 2) {
            char unit = text.charAt(start + i);
            target[at + high] = (byte) (unit >> 8);
            target[at + 1 - high] = (byte) unit;
        }
        return 2 * length;
    }

    /** +1 for a big-endian mark at {@code at}, -1 for a little-endian one, 0 for none. */
    private static int orderMark(byte[] bytes, int at, int length) {
        if (length < 2) return 0;
        int first = bytes[at] & 0xFF, second = bytes[at + 1] & 0xFF;
        if (first == 0xFE && second == 0xFF) return 1;
        return first == 0xFF && second == 0xFE ? -1 : 0;
    }

    /** The range is a whole text, so a marked form looks for its mark at the start. */
    int decodeChecked(byte[] bytes, int start, int length, char[] target, int at) {
        boolean big = bigEndian;
        int order = marked ? orderMark(bytes, start, length) : 0;
        if (order != 0) {
            big = order > 0;
            start += 2;
            length -= 2;
        }
        int high = big ? 0 : 1;
        int count = 0;
        for (; length >= 2; start += 2, length -= 2) {
            target[at + count++] = (char) ((bytes[start + high] & 0xFF) << 8 | bytes[start + 1 - high] & 0xFF);
        }
        if (length == 1) target[at + count++] = '\ufffd';
        return count;
    }

    boolean keepsAscii() { return false; }

    public int completeLength(byte[] bytes, int length) { return length & ~1; }

    public CharacterEncoding following(byte[] bytes, int length, boolean atEnd) {
        if (!marked) return this;
        if (length < 2 && !atEnd) return null;
        int order = orderMark(bytes, 0, length);
        return (order == 0 ? bigEndian : order > 0) ? BIG : LITTLE;
    }

    public int markLength(byte[] bytes, int length) { return marked && orderMark(bytes, 0, length) != 0 ? 2 : 0; }
}
