package java.nio.charset;

import java.nio.ByteBuffer;
import java.nio.CharBuffer;

/** A charset of one byte a character: its first 128 are ASCII's, and a table gives the rest, or none for ASCII. */
final class SingleByte extends Charset {
    /** The characters of 0x80 to 0xFF; 0 where a byte means nothing. */
    private final char[] high;

    private SingleByte(String name, String[] aliases, char[] high) {
        super(name, aliases);
        this.high = high;
    }

    static SingleByte latin1() {
        char[] high = new char[128];
        for (int i = 0; i < 128; i++) high[i] = (char) (0x80 + i);
        return new SingleByte("ISO-8859-1", new String[] {"ISO8859_1", "ISO_8859_1", "ISO_8859-1", "ISO8859-1", "8859_1",
                                                          "latin1", "l1", "cp819", "ISO-IR-100", "csISOLatin1"}, high);
    }

    static SingleByte ascii() {
        return new SingleByte("US-ASCII", new String[] {"ASCII", "us", "ISO646-US", "ascii7", "646", "iso_646.irv:1983",
                                                        "ANSI_X3.4-1968", "cp367", "csASCII"}, new char[128]);
    }

    static SingleByte windows1252() {
        String marks = "\u20ac\u0000\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u0000\u017d\u0000"
                       + "\u0000\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u0000\u017e\u0178";
        char[] high = new char[128];
        for (int i = 0; i < 128; i++) high[i] = i < 32 ? marks.charAt(i) : (char) (0x80 + i);
        return new SingleByte("windows-1252", new String[] {"cp1252", "Cp1252"}, high);
    }

    public boolean contains(Charset cs) {
        if (cs == this || cs.name().equals("US-ASCII")) return true;
        return name().equals("ISO-8859-1") && cs.name().equals("ISO-8859-1");
    }

    public CharsetDecoder newDecoder() {
        return new CharsetDecoder(this, 1.0f, 1.0f) {
            protected CoderResult decodeLoop(ByteBuffer in, CharBuffer out) {
                while (in.hasRemaining()) {
                    int b = in.get(in.position()) & 0xFF;
                    char c = b < 0x80 ? (char) b : high[b - 0x80];
                    if (c == 0 && b != 0) return b < 0x80 || name().equals("US-ASCII") ? CoderResult.malformedForLength(1)
                                                                                      : CoderResult.unmappableForLength(1);
                    if (!out.hasRemaining()) return CoderResult.OVERFLOW;
                    out.put(c);
                    in.get();
                }
                return CoderResult.UNDERFLOW;
            }
        };
    }

    private int byteOf(char c) {
        if (c < 0x80) return c;
        for (int i = 0; i < 128; i++) {
            if (high[i] == c && c != 0) return 0x80 + i;
        }
        return -1;
    }

    public CharsetEncoder newEncoder() {
        return new CharsetEncoder(this, 1.0f, 1.0f) {
            protected CoderResult encodeLoop(CharBuffer in, ByteBuffer out) {
                while (in.hasRemaining()) {
                    char c = in.get(in.position());
                    int b = byteOf(c);
                    if (b < 0) {
                        if (c >= '\uD800' && c < '\uDC00') {
                            if (in.remaining() < 2) return CoderResult.UNDERFLOW;
                            char next = in.get(in.position() + 1);
                            return next >= '\uDC00' && next < '\uE000' ? CoderResult.unmappableForLength(2)
                                                                       : CoderResult.malformedForLength(1);
                        }
                        if (c >= '\uDC00' && c < '\uE000') return CoderResult.malformedForLength(1);
                        return CoderResult.unmappableForLength(1);
                    }
                    if (!out.hasRemaining()) return CoderResult.OVERFLOW;
                    out.put((byte) b);
                    in.get();
                }
                return CoderResult.UNDERFLOW;
            }
        };
    }
}
