package java.io;

import sun.io.CharacterEncoding;

/** Decodes the bytes of a stream. It reads ahead. */
public class InputStreamReader extends Reader {
    private static final int CAPACITY = 8192;

    private final CharacterEncoding encoding;
    /** The encoding in which the stream goes on, once its first bytes have shown whether it begins with a mark. */
    private CharacterEncoding decoder;
    /** Null once closed. */
    private InputStream in;
    /** Between two fills it holds only the start of a character whose other bytes are still to come. */
    private final byte[] bytes = new byte[CAPACITY];
    private int byteCount;
    private final char[] chars = new char[CAPACITY];
    private int next;
    private int end;

    public InputStreamReader(InputStream in) { this(in, CharacterEncoding.getDefault()); }

    public InputStreamReader(InputStream in, String encoding) throws UnsupportedEncodingException {
        this(in, CharacterEncoding.forName(encoding));
    }

    private InputStreamReader(InputStream in, CharacterEncoding encoding) {
        if (in == null) throw new NullPointerException();
        this.in = in;
        this.encoding = encoding;
    }

    public String getEncoding() { return in == null ? null : encoding.getName(); }

    private InputStream openStream() throws IOException {
        InputStream stream = in;
        if (stream == null) throw new IOException("Stream closed");
        return stream;
    }

    /** Makes sure that a character is waiting; false at the end of the input. */
    private boolean fill() throws IOException {
        InputStream stream = openStream();
        while (next == end) {
            int added = stream.read(bytes, byteCount, CAPACITY - byteCount);
            if (added < 0 && byteCount == 0) return false;
            if (added > 0) byteCount += added;
            if (decoder == null && !takeMark(added < 0)) continue;
            int complete = added < 0 ? byteCount : decoder.completeLength(bytes, byteCount);
            end = decoder.decode(bytes, 0, complete, chars, 0);
            next = 0;
            byteCount -= complete;
            System.arraycopy(bytes, complete, bytes, 0, byteCount);
        }
        return true;
    }

    /** Chooses the decoder and drops the mark, unless more bytes are needed to tell. */
    private boolean takeMark(boolean atEnd) {
        decoder = encoding.following(bytes, byteCount, atEnd);
        if (decoder == null) return false;
        int mark = encoding.markLength(bytes, byteCount);
        byteCount -= mark;
        System.arraycopy(bytes, mark, bytes, 0, byteCount);
        return true;
    }

    public int read() throws IOException {
        synchronized (lock) {
            return fill() ? chars[next++] : -1;
        }
    }

    public int read(char[] target, int start, int length) throws IOException {
        Ranges.check(start, length, target.length);
        synchronized (lock) {
            int total = 0;
            while (total < length && (total == 0 || in != null && ready())) {
                if (!fill()) return total == 0 ? -1 : total;
                int count = Math.min(length - total, end - next);
                System.arraycopy(chars, next, target, start + total, count);
                next += count;
                total += count;
            }
            return total;
        }
    }

    public boolean ready() throws IOException {
        InputStream stream = openStream();
        return next < end || stream.available() > 0;
    }

    public void close() throws IOException {
        InputStream stream = in;
        in = null;
        if (stream != null) stream.close();
    }
}
