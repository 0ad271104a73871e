package sun.io;

import java.io.IOException;
import java.io.OutputStream;

/** Encodes text into a buffer on its way to a stream. A surrogate pair may arrive in two pieces. */
public final class TextEncoder {
    /** Up to this length a text is encoded character by character, which spares a call to native code. */
    private static final int SHORT_TEXT = 2;
    /** Enough for a surrogate pair. */
    private static final int MIN_ROOM = 2 * CharacterEncoding.MAX_BYTES_PER_CHAR;

    private final CharacterEncoding encoding;
    /** Only where each character below 0x80 is itself may one go straight into the buffer. */
    private final boolean keepsAscii;
    /** What goes before the first character; empty once written. */
    private byte[] mark;
    private final OutputStream out;
    private final byte[] bytes;
    private int count;
    /** A high surrogate that waits for its partner, or zero. */
    private char held;

    public TextEncoder(CharacterEncoding encoding, OutputStream out, int capacity) {
        this.encoding = encoding;
        keepsAscii = encoding.keepsAscii();
        mark = encoding.mark();
        this.out = out;
        bytes = new byte[Math.max(capacity, MIN_ROOM)];
    }

    public synchronized void write(char ch) throws IOException {
        if (ch < 0x80 && keepsAscii && held == 0 && count < bytes.length && mark.length == 0) {
            bytes[count++] = (byte) ch;
        } else {
            encode(String.valueOf(ch), 0, 1);
        }
    }

    public synchronized void write(String text, int start, int end) throws IOException {
        if (start < 0 || start > end || end > text.length()) throw new StringIndexOutOfBoundsException();
        if (end - start > SHORT_TEXT) {
            encode(text, start, end);
        } else {
            while (start < end) write(text.charAt(start++));
        }
    }

    private void encode(String text, int start, int end) throws IOException {
        if (mark.length > 0) {
            while (bytes.length - count < mark.length) drain();
            System.arraycopy(mark, 0, bytes, count, mark.length);
            count += mark.length;
            mark = CharacterEncoding.NO_MARK;
        }
        if (held != 0) {
            text = held + text.substring(start, end);
            start = 0;
            end = text.length();
            held = 0;
        }
        if (isHighSurrogate(text.charAt(end - 1))) held = text.charAt(--end);
        while (start < end) {
            while (bytes.length - count < MIN_ROOM) drain(); // The stream may write to this encoder in turn.
            int stop = end;
            int room = (bytes.length - count) / CharacterEncoding.MAX_BYTES_PER_CHAR;
            if (room < end - start) stop = start + room - (isHighSurrogate(text.charAt(start + room - 1)) ? 1 : 0);
            count += encoding.encode(text, start, stop - start, bytes, count);
            start = stop;
        }
    }

    private static boolean isHighSurrogate(char ch) { return ch >= 0xD800 && ch < 0xDC00; }

    /** Passes the buffer on, without flushing the stream. */
    public synchronized void drain() throws IOException {
        int length = count;
        count = 0;
        if (length > 0) out.write(bytes, 0, length);
    }

    /** Like {@link #drain}, at the end of the text. */
    public synchronized void finish() throws IOException {
        boolean unpaired = held != 0;
        held = 0;
        if (unpaired) write('?');
        drain();
    }
}
