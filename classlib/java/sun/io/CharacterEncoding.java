package sun.io;

import java.io.UnsupportedEncodingException;

/**
 * Converts between characters and bytes. What cannot be encoded becomes '?', and what cannot be decoded becomes U+FFFD.
 * No character takes more than three bytes, and no byte gives several characters. UTF-8, ISO-8859-1 and US-ASCII are
 * converted by native code; the forms of UTF-16 and windows-1252 are subclasses. Each is known by the name that
 * readers and writers report, and found by any of its historic names.
 */
public class CharacterEncoding {
    static final int MAX_BYTES_PER_CHAR = 3;
    static final byte[] NO_MARK = new byte[0];

    // The natives tell the encodings apart by the highest code point that each can hold.
    private static final CharacterEncoding UTF_8 = new CharacterEncoding("UTF8", 0x10FFFF);
    private static final CharacterEncoding LATIN_1 = new CharacterEncoding("ISO8859_1", 0xFF);
    private static final CharacterEncoding ASCII = new CharacterEncoding("ASCII", 0x7F);

    /** Each row is an encoding's names, the first of them the one it reports, in upper case with '-' for '_'. */
    private static final String[] NAMES = {
        ",UTF8,UTF-8,", ",ISO8859-1,ISO-8859-1,8859-1,LATIN1,",
        ",ASCII,US-ASCII,ISO646-US,646,", ",UTF-16,UTF16,", ",UNICODEBIG,",
        ",UNICODEBIGUNMARKED,UTF-16BE,X-UTF-16BE,ISO-10646-UCS-2,", ",UNICODELITTLE,",
        ",UNICODELITTLEUNMARKED,UTF-16LE,X-UTF-16LE,", ",CP1252,WINDOWS-1252,"};

    private static final CharacterEncoding[] ENCODINGS = {
        UTF_8, LATIN_1, ASCII, new UnicodeEncoding("UTF-16", true, true), new UnicodeEncoding("UnicodeBig", true, true),
        new UnicodeEncoding("UnicodeBigUnmarked", true, false), new UnicodeEncoding("UnicodeLittle", false, true),
        new UnicodeEncoding("UnicodeLittleUnmarked", false, false), new Windows1252Encoding()};

    private static CharacterEncoding chosenDefault;

    private final String name;
    private final int highest;

    CharacterEncoding(String name, int highest) {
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
        for (int i = 0; i < NAMES.length; i++) {
            if (NAMES[i].indexOf(key) >= 0) return ENCODINGS[i];
        }
        return null;
    }

    public String getName() { return name; }

    public byte[] encode(String text) {
        int length = text.length();
        long needed = encodedLength(text);
        if (needed > Integer.MAX_VALUE) throw new OutOfMemoryError("text too long to encode");
        byte[] bytes = new byte[(int) needed];
        encode(text, 0, length, bytes, 0);
        return bytes;
    }

    long encodedLength(String text) { return encodedLength(highest, text); }

    /** Answers the number of bytes. The caller has checked the range and left room for the worst case. */
    int encode(String text, int start, int length, byte[] target, int targetStart) {
        return encodeText(highest, text, start, length, target, targetStart);
    }

    /** Answers the number of characters. The target must have room for {@code length} of them. */
    public int decode(byte[] bytes, int start, int length, char[] target, int at) {
        if ((start | length | at) < 0 || length > bytes.length - start || length > target.length - at) {
            throw new ArrayIndexOutOfBoundsException();
        }
        return decodeChecked(bytes, start, length, target, at);
    }

    int decodeChecked(byte[] bytes, int start, int length, char[] target, int at) {
        return decodeBytes(highest, bytes, start, length, target, at);
    }

    /** Whether each character below 0x80 is one byte of the same value. */
    boolean keepsAscii() { return true; }

    /** The bytes that an encoder writes before the first character: a byte-order mark, or none. */
    public byte[] mark() { return NO_MARK; }

    /**
     * The encoding in which a stream that begins with these bytes goes on, for a reader that has skipped the first
     * {@link #markLength} of them. Null if more bytes are needed to tell.
     */
    public CharacterEncoding following(byte[] bytes, int length, boolean atEnd) { return this; }

    public int markLength(byte[] bytes, int length) { return 0; }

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
