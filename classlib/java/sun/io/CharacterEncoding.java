package sun.io;

import java.io.UnsupportedEncodingException;

/**
 * Converts between characters and bytes in UTF-8, ISO-8859-1 or US-ASCII. What cannot be encoded becomes '?', and what
 * cannot be decoded becomes U+FFFD. No character takes more than three bytes, and no byte gives several characters.
 */
public final class CharacterEncoding {
    static final int MAX_BYTES_PER_CHAR = 3;

    // The natives tell the encodings apart by the highest code point that each can hold.
    private static final CharacterEncoding UTF_8 = new CharacterEncoding("UTF8", 0x10FFFF);
    private static final CharacterEncoding LATIN_1 = new CharacterEncoding("ISO8859_1", 0xFF);
    private static final CharacterEncoding ASCII = new CharacterEncoding("ASCII", 0x7F);

    private static CharacterEncoding chosenDefault;

    private final String name;
    private final int highest;

    private CharacterEncoding(String name, int highest) {
        this.name = name;
        this.highest = highest;
    }

    /** Fixes the default once, at start-up. An unknown name leaves it at UTF-8. */
    public static void chooseDefault(String name) {
        if (chosenDefault != null) return;
        CharacterEncoding named = find(name);
        chosenDefault = named != null ? named : UTF_8;
    }

    public static CharacterEncoding getDefault() { return chosenDefault != null ? chosenDefault : UTF_8; }

    public static CharacterEncoding forName(String name) throws UnsupportedEncodingException {
        CharacterEncoding encoding = find(name);
        if (encoding == null) throw new UnsupportedEncodingException(name);
        return encoding;
    }

    private static CharacterEncoding find(String name) {
        if (name.equals("UTF-8")) return UTF_8;
        if (name.equals("ISO-8859-1")) return LATIN_1;
        String key = ',' + name.toUpperCase().replace('_', '-') + ',';
        if (",UTF-8,UTF8,".indexOf(key) >= 0) return UTF_8;
        if (",ISO-8859-1,ISO8859-1,8859-1,LATIN1,".indexOf(key) >= 0) return LATIN_1;
        return ",US-ASCII,ASCII,ISO646-US,646,".indexOf(key) >= 0 ? ASCII : null;
    }

    public String getName() { return name; }

    public byte[] encode(String text) {
        int length = text.length();
        long needed = encodedLength(highest, text);
        if (needed > Integer.MAX_VALUE) throw new OutOfMemoryError("text too long to encode");
        byte[] bytes = new byte[(int) needed];
        encodeText(highest, text, 0, length, bytes, 0);
        return bytes;
    }

    /** Answers the number of bytes. The caller has checked the range and left room for the worst case. */
    int encode(String text, int start, int length, byte[] target, int targetStart) {
        return encodeText(highest, text, start, length, target, targetStart);
    }

    /** Answers the number of characters. The target must have room for {@code length} of them. */
    public int decode(byte[] bytes, int start, int length, char[] target, int at) {
        if ((start | length | at) < 0 || length > bytes.length - start || length > target.length - at) {
            throw new ArrayIndexOutOfBoundsException();
        }
        return decodeBytes(highest, bytes, start, length, target, at);
    }

    /** How many of the first {@code length} bytes can be decoded without knowing those that follow. */
    public int completeLength(byte[] bytes, int length) {
        if (this != UTF_8) return length;
        for (int i = length - 1; i >= 0 && i >= length - MAX_BYTES_PER_CHAR; i--) {
            int lead = bytes[i] & 0xFF;
            if (lead < 0x80) break;
            if (lead < 0xC0) continue;
            int needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            return length - i < needed ? i : length;
        }
        return length;
    }

    private static native long encodedLength(int highest, String text);

    private static native int encodeText(int highest, String text, int start, int length, byte[] target, int at);

    private static native int decodeBytes(int highest, byte[] bytes, int start, int length, char[] target, int at);
}
