package java.io;

/** A reader that takes characters back. They fill its buffer from the end. */
public class PushbackReader extends FilterReader {
    /** Null once closed. */
    private char[] buffer;
    private int next;

    public PushbackReader(Reader in) { this(in, 1); }

    public PushbackReader(Reader in, int size) {
        super(in);
        if (size <= 0) throw new IllegalArgumentException("size <= 0");
        buffer = new char[size];
        next = size;
    }

    private int pushedBack() throws IOException {
        if (buffer == null) throw new IOException("Stream closed");
        return buffer.length - next;
    }

    public int read() throws IOException {
        synchronized (lock) {
            return pushedBack() > 0 ? buffer[next++] : in.read();
        }
    }

    public int read(char[] chars, int start, int length) throws IOException {
        Ranges.check(start, length, chars.length);
        synchronized (lock) {
            int taken = Math.min(length, pushedBack());
            System.arraycopy(buffer, next, chars, start, taken);
            next += taken;
            int more = taken == length ? 0 : in.read(chars, start + taken, length - taken);
            return more < 0 && taken > 0 ? taken : taken + more;
        }
    }

    public void unread(int ch) throws IOException { unread(new char[] {(char) ch}, 0, 1); }

    public void unread(char[] chars) throws IOException { unread(chars, 0, chars.length); }

    public void unread(char[] chars, int start, int length) throws IOException {
        synchronized (lock) {
            if (pushedBack() + length > buffer.length) throw new IOException("Pushback buffer overflow");
            System.arraycopy(chars, start, buffer, next - length, length);
            next -= length;
        }
    }

    public long skip(long wanted) throws IOException {
        if (wanted < 0) throw new IllegalArgumentException("skip value is negative");
        synchronized (lock) {
            int skipped = (int) Math.min(wanted, pushedBack());
            next += skipped;
            return skipped + in.skip(wanted - skipped);
        }
    }

    public boolean ready() throws IOException { return pushedBack() > 0 || in.ready(); }

    public boolean markSupported() { return false; }

    public void mark(int readLimit) throws IOException { throw new IOException("mark/reset not supported"); }

    public void reset() throws IOException { throw new IOException("mark/reset not supported"); }

    public void close() throws IOException {
        buffer = null;
        in.close();
    }
}
