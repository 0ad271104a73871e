package java.io;

/** Reads part of an array of bytes. */
public class ByteArrayInputStream extends InputStream {
    protected byte[] buf;
    protected int pos;
    protected int mark;
    /** The index of the end. */
    protected int count;

    public ByteArrayInputStream(byte[] bytes) { this(bytes, 0, bytes.length); }

    public ByteArrayInputStream(byte[] bytes, int start, int length) {
        buf = bytes;
        pos = mark = start;
        count = start + Math.min(length, bytes.length - start);
    }

    public synchronized int read() { return pos < count ? buf[pos++] & 0xFF : -1; }

    public synchronized int read(byte[] bytes, int start, int length) {
        Ranges.check(start, length, bytes.length);
        if (pos >= count) return -1;
        int taken = Math.min(length, count - pos);
        System.arraycopy(buf, pos, bytes, start, taken);
        pos += taken;
        return taken;
    }

    public synchronized long skip(long wanted) {
        int skipped = (int) Math.max(0, Math.min(wanted, count - pos));
        pos += skipped;
        return skipped;
    }

    public synchronized int available() { return count - pos; }

    public boolean markSupported() { return true; }

    public void mark(int readLimit) { mark = pos; }

    public synchronized void reset() { pos = mark; }
}
