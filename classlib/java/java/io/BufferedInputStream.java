package java.io;

/** Reads another stream in large pieces, and lets the reader go back to a mark. */
public class BufferedInputStream extends FilterInputStream {
    private static final int DEFAULT_SIZE = 8192;

    /** Null once the stream is closed. */
    protected byte[] buf;
    protected int count;
    protected int pos;
    protected int markpos = -1;
    protected int marklimit;

    public BufferedInputStream(InputStream in) { this(in, DEFAULT_SIZE); }

    public BufferedInputStream(InputStream in, int size) {
        super(in);
        if (size <= 0) throw new IllegalArgumentException("Buffer size <= 0");
        buf = new byte[size];
    }

    private byte[] openBuffer() throws IOException {
        byte[] bytes = buf;
        if (bytes == null) throw new IOException("Stream closed");
        return bytes;
    }

    /** Refills the exhausted buffer, keeping what lies after a valid mark. False at the end of the input. */
    private boolean fill() throws IOException {
        byte[] bytes = openBuffer();
        if (markpos >= 0 && pos - markpos >= Math.max(marklimit, bytes.length)) markpos = -1;
        if (markpos < 0) {
            pos = 0;
        } else if (pos == bytes.length) {
            byte[] target = markpos > 0 ? bytes : new byte[bytes.length * 2];
            pos -= markpos;
            System.arraycopy(bytes, markpos, target, 0, pos);
            buf = bytes = target;
            markpos = 0;
        }
        count = pos;
        int added = in.read(bytes, pos, bytes.length - pos);
        if (added > 0) count += added;
        return added > 0;
    }

    public synchronized int read() throws IOException {
        byte[] bytes = buf;
        if (pos < count && bytes != null) return bytes[pos++] & 0xFF;
        return fill() ? openBuffer()[pos++] & 0xFF : -1;
    }

    public synchronized int read(byte[] bytes, int start, int length) throws IOException {
        openBuffer();
        Ranges.check(start, length, bytes.length);
        int total = 0;
        while (total < length && (total == 0 || in.available() > 0)) {
            int taken = readOnce(bytes, start + total, length - total);
            if (taken <= 0) return total == 0 ? taken : total;
            total += taken;
        }
        return total;
    }

    private int readOnce(byte[] bytes, int start, int length) throws IOException {
        if (pos >= count) {
            if (length >= openBuffer().length && markpos < 0) return in.read(bytes, start, length);
            if (!fill()) return -1;
        }
        int taken = Math.min(length, count - pos);
        System.arraycopy(openBuffer(), pos, bytes, start, taken);
        pos += taken;
        return taken;
    }

    public synchronized long skip(long wanted) throws IOException {
        openBuffer();
        if (wanted <= 0) return 0;
        if (pos >= count) {
            if (markpos < 0) return in.skip(wanted);
            if (!fill()) return 0;
        }
        int skipped = (int) Math.min(wanted, count - pos);
        pos += skipped;
        return skipped;
    }

    public synchronized int available() throws IOException {
        openBuffer();
        return (int) Math.min((long) count - pos + in.available(), Integer.MAX_VALUE);
    }

    public synchronized void mark(int readLimit) {
        marklimit = readLimit;
        markpos = pos;
    }

    public synchronized void reset() throws IOException {
        openBuffer();
        if (markpos < 0) throw new IOException("Resetting to invalid mark");
        pos = markpos;
    }

    public boolean markSupported() { return true; }

    // Without the lock, which a blocked reader may hold.
    public void close() throws IOException {
        if (buf == null) return;
        buf = null;
        in.close();
    }
}
