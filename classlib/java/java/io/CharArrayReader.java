package java.io;

/** Reads part of an array of characters. */
public class CharArrayReader extends Reader {
    /** Null once closed. */
    protected char[] buf;
    protected int pos;
    protected int markedPos;
    /** The index of the end. */
    protected int count;

    public CharArrayReader(char[] chars) { this(chars, 0, chars.length); }

    public CharArrayReader(char[] chars, int start, int length) {
        if (start < 0 || start > chars.length || length < 0) throw new IllegalArgumentException();
        buf = chars;
        pos = markedPos = start;
        count = start + Math.min(length, chars.length - start);
    }

    private int remaining() throws IOException {
        if (buf == null) throw new IOException("Stream closed");
        return count - pos;
    }

    public int read() throws IOException {
        synchronized (lock) {
            return remaining() > 0 ? buf[pos++] : -1;
        }
    }

    public int read(char[] chars, int start, int length) throws IOException {
        Ranges.check(start, length, chars.length);
        synchronized (lock) {
            int taken = Math.min(length, remaining());
            if (taken <= 0) return length == 0 ? 0 : -1;
            System.arraycopy(buf, pos, chars, start, taken);
            pos += taken;
            return taken;
        }
    }

    public long skip(long wanted) throws IOException {
        synchronized (lock) {
            int skipped = (int) Math.max(0, Math.min(wanted, remaining()));
            pos += skipped;
            return skipped;
        }
    }

    public boolean ready() throws IOException { return remaining() > 0; }

    public boolean markSupported() { return true; }

    public void mark(int readLimit) throws IOException {
        synchronized (lock) {
            markedPos = count - remaining();
        }
    }

    public void reset() throws IOException {
        synchronized (lock) {
            remaining();
            pos = markedPos;
        }
    }

    public void close() { buf = null; }
}
