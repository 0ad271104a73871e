package java.nio.charset;

import java.nio.ByteBuffer;
import java.nio.CharBuffer;

/**
 * UTF-16 in two bytes a unit: big-endian, little-endian, or with its order told by a byte-order mark, which the
 * decoder takes from the start of its input (big-endian without one) and the encoder writes first.
 */
final class Utf16 extends Charset {
    static final int DETECTED = 0, BIG_ENDIAN = 1, LITTLE_ENDIAN = 2;

    private final int form;

    Utf16(int form) {
        super(form == DETECTED ? "UTF-16" : form == BIG_ENDIAN ? "UTF-16BE" : "UTF-16LE",
              form == DETECTED ? new String[] {"UTF_16", "utf16"}
                  : form == BIG_ENDIAN ? new String[] {"UTF_16BE", "ISO-10646-UCS-2", "X-UTF-16BE", "UnicodeBigUnmarked"}
                                       : new String[] {"UTF_16LE", "X-UTF-16LE", "UnicodeLittleUnmarked"});
        this.form = form;
    }

    public boolean contains(Charset cs) { return true; }

    public CharsetDecoder newDecoder() {
        return new CharsetDecoder(this, 0.5f, 1.0f) {
            private boolean bigEndian = form != LITTLE_ENDIAN;
            private boolean started;

            protected void implReset() {
                bigEndian = form != LITTLE_ENDIAN;
                started = false;
            }

            private char unitAt(ByteBuffer in, int at) {
                int a = in.get(at) & 0xFF, b = in.get(at + 1) & 0xFF;
                return (char) (bigEndian ? a << 8 | b : b << 8 | a);
            }

            protected CoderResult decodeLoop(ByteBuffer in, CharBuffer out) {
                if (!started && form == DETECTED && in.remaining() >= 2) {
                    started = true;
                    int a = in.get(in.position()) & 0xFF, b = in.get(in.position() + 1) & 0xFF;
                    if ((a == 0xFE && b == 0xFF) || (a == 0xFF && b == 0xFE)) {
                        bigEndian = a == 0xFE;
                        in.position(in.position() + 2);
                    }
                }
                while (in.remaining() >= 2) {
                    int at = in.position();
                    char unit = unitAt(in, at);
                    if (unit >= '\uDC00' && unit < '\uE000') return CoderResult.malformedForLength(2);
                    if (unit >= '\uD800' && unit < '\uDC00') {
                        if (in.remaining() < 4) return CoderResult.UNDERFLOW;
                        char low = unitAt(in, at + 2);
                        if (low < '\uDC00' || low >= '\uE000') return CoderResult.malformedForLength(2);
                        if (out.remaining() < 2) return CoderResult.OVERFLOW;
                        out.put(unit);
                        out.put(low);
                        in.position(at + 4);
                        continue;
                    }
                    if (!out.hasRemaining()) return CoderResult.OVERFLOW;
                    out.put(unit);
                    in.position(at + 2);
                }
                return CoderResult.UNDERFLOW;
            }
        };
    }

    public CharsetEncoder newEncoder() {
        byte[] replacement = form == LITTLE_ENDIAN ? new byte[] {(byte) 0xFD, (byte) 0xFF} : new byte[] {(byte) 0xFF, (byte) 0xFD};
        return new CharsetEncoder(this, form == DETECTED ? 4.0f : 2.0f, form == DETECTED ? 4.0f : 2.0f, replacement) {
            private boolean markWritten = form != DETECTED;

            protected void implReset() { markWritten = form != DETECTED; }

            private void putUnit(ByteBuffer out, char unit) {
                if (form == LITTLE_ENDIAN) {
                    out.put((byte) unit);
                    out.put((byte) (unit >> 8));
                } else {
                    out.put((byte) (unit >> 8));
                    out.put((byte) unit);
                }
            }

            protected CoderResult encodeLoop(CharBuffer in, ByteBuffer out) {
                if (!markWritten && in.hasRemaining()) {
                    if (out.remaining() < 2) return CoderResult.OVERFLOW;
                    putUnit(out, '\uFEFF');
                    markWritten = true;
                }
                while (in.hasRemaining()) {
                    int at = in.position();
                    char c = in.get(at);
                    if (c >= '\uDC00' && c < '\uE000') return CoderResult.malformedForLength(1);
                    if (c >= '\uD800' && c < '\uDC00') {
                        if (in.remaining() < 2) return CoderResult.UNDERFLOW;
                        char low = in.get(at + 1);
                        if (low < '\uDC00' || low >= '\uE000') return CoderResult.malformedForLength(1);
                        if (out.remaining() < 4) return CoderResult.OVERFLOW;
                        putUnit(out, c);
                        putUnit(out, low);
                        in.position(at + 2);
                        continue;
                    }
                    if (out.remaining() < 2) return CoderResult.OVERFLOW;
                    putUnit(out, c);
                    in.position(at + 1);
                }
                return CoderResult.UNDERFLOW;
            }
        };
    }
}
