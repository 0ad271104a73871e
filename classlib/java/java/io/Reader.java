package java.io;

/** A source of characters. */
public abstract class Reader {
    private static final int SKIP_CHUNK = 2048;

    protected Object lock;

    protected Reader() { lock = this; }

    protected Reader(Object lock) {
        if (lock == null) throw new NullPointerException();
        this.lock = lock;
    }

    public int read() throws IOException {
        char[] one = new char[1];
        return read(one, 0, 1) < 0 ? -1 : one[0];
    }

    public int read(char[] chars) throws IOException { return read(chars, 0, chars.length); }

    public abstract int read(char[] chars, int start, int length) throws IOException;

    public long skip(long wanted) throws IOException {
        if (wanted < 0) throw new IllegalArgumentException("skip value is negative");
        char[] scratch = new char[(int) Math.min(SKIP_CHUNK, wanted)];
        long skipped = 0;
        synchronized (lock) {
            while (skipped < wanted) {
                int count = read(scratch, 0, (int) Math.min(scratch.length, wanted - skipped));
                if (count < 0) break;
                skipped += count;
            }
        }
        return skipped;
    }

    public boolean ready() throws IOException { return false; }

    public boolean markSupported() { return false; }

    public void mark(int readLimit) throws IOException { throw new IOException("mark() not supported"); }

    public void reset() throws IOException { throw new IOException("reset() not supported"); }

    public abstract void close() throws IOException;
}
