package java.nio.charset;

import java.nio.ByteBuffer;
import java.nio.CharBuffer;

/** UTF-8: a character in one to four bytes; an overlong form, an encoded surrogate or a stray byte is malformed. */
final class Utf8 extends Charset {
    Utf8() { super("UTF-8", new String[] {"UTF8", "unicode-1-1-utf-8"}); }

    public boolean contains(Charset cs) { return true; }

    public CharsetDecoder newDecoder() {
        return new CharsetDecoder(this, 1.0f, 1.0f) {
            protected CoderResult decodeLoop(ByteBuffer in, CharBuffer out) {
                while (in.hasRemaining()) {
                    int at = in.position();
                    int first = in.get(at) & 0xFF;
                    int length = first < 0x80 ? 1 : first < 0xC2 ? 0 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : first < 0xF5 ? 4 : 0;
                    if (length == 0) return CoderResult.malformedForLength(1);
                    if (in.remaining() < length) {
                        for (int i = 1; i < in.remaining(); i++) {
                            if ((in.get(at + i) & 0xC0) != 0x80) return CoderResult.malformedForLength(i);
                        }
                        return CoderResult.UNDERFLOW;
                    }
                    int code = length == 1 ? first : first & (0x7F >> length);
                    for (int i = 1; i < length; i++) {
                        int next = in.get(at + i) & 0xFF;
                        if ((next & 0xC0) != 0x80) return CoderResult.malformedForLength(i);
                        code = code << 6 | (next & 0x3F);
                    }
                    boolean overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
                    if (overlong || (code >= 0xD800 && code < 0xE000) || code > 0x10FFFF) {
                        return CoderResult.malformedForLength(length);
                    }
                    int units = code >= 0x10000 ? 2 : 1;
                    if (out.remaining() < units) return CoderResult.OVERFLOW;
                    if (units == 2) {
                        out.put((char) (0xD800 + ((code - 0x10000) >> 10)));
                        out.put((char) (0xDC00 + ((code - 0x10000) & 0x3FF)));
                    } else {
                        out.put((char) code);
                    }
                    in.position(at + length);
                }
                return CoderResult.UNDERFLOW;
            }
        };
    }

    public CharsetEncoder newEncoder() {
        return new CharsetEncoder(this, 1.1f, 3.0f) {
            protected CoderResult encodeLoop(CharBuffer in, ByteBuffer out) {
                while (in.hasRemaining()) {
                    int at = in.position();
                    char c = in.get(at);
                    int code = c;
                    int units = 1;
                    if (c >= '\uD800' && c < '\uDC00') {
                        if (in.remaining() < 2) return CoderResult.UNDERFLOW;
                        char low = in.get(at + 1);
                        if (low < '\uDC00' || low >= '\uE000') return CoderResult.malformedForLength(1);
                        code = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                        units = 2;
                    } else if (c >= '\uDC00' && c < '\uE000') {
                        return CoderResult.malformedForLength(1);
                    }
                    int length = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
                    if (out.remaining() < length) return CoderResult.OVERFLOW;
                    if (length == 1) {
                        out.put((byte) code);
                    } else {
                        out.put((byte) ((0xF00 >> length) & 0xFF | code >> (6 * (length - 1))));
                        for (int i = length - 2; i >= 0; i--) out.put((byte) (0x80 | (code >> (6 * i) & 0x3F)));
                    }
                    in.position(at + units);
                }
                return CoderResult.UNDERFLOW;
            }
        };
    }
}
