package java.io;

/** A stream that takes bytes back. They fill its buffer from the end. */
public class PushbackInputStream extends FilterInputStream {
    /** Null once closed. */
    protected byte[] buf;
    protected int pos;

    public PushbackInputStream(InputStream in) { this(in, 1); }

    public PushbackInputStream(InputStream in, int size) {
        super(in);
        if (size <= 0) throw new IllegalArgumentException("size <= 0");
        buf = new byte[size];
        pos = size;
    }

    private int pushedBack() throws IOException {
        if (buf == null) throw new IOException("Stream closed");
        return buf.length - pos;
    }

    public int read() throws IOException { return pushedBack() > 0 ? buf[pos++] & 0xFF : in.read(); }

    public int read(byte[] bytes, int start, int length) throws IOException {
        Ranges.check(start, length, bytes.length);
        int taken = Math.min(length, pushedBack());
        System.arraycopy(buf, pos, bytes, start, taken);
        pos += taken;
        int more = taken == length ? 0 : in.read(bytes, start + taken, length - taken);
        return more < 0 && taken > 0 ? taken : taken + more;
    }

    public void unread(int value) throws IOException { unread(new byte[] {(byte) value}, 0, 1); }

    public void unread(byte[] bytes) throws IOException { unread(bytes, 0, bytes.length); }

    public void unread(byte[] bytes, int start, int length) throws IOException {
        if (pushedBack() + length > buf.length) throw new IOException("Push back buffer is full");
        System.arraycopy(bytes, start, buf, pos - length, length);
        pos -= length;
    }

    public long skip(long wanted) throws IOException {
        int skipped = (int) Math.max(0, Math.min(wanted, pushedBack()));
        pos += skipped;
        return wanted > skipped ? skipped + in.skip(wanted - skipped) : skipped;
    }

    public int available() throws IOException { return pushedBack() + in.available(); }

    public boolean markSupported() { return false; }

    public void mark(int readLimit) {}

    public void reset() throws IOException { throw new IOException("mark/reset not supported"); }

    public void close() throws IOException {
        buf = null;
        in.close();
    }
}
