package java.io;

/** A source of bytes. */
public abstract class InputStream {
    private static final int SKIP_CHUNK = 2048;

    public abstract int read() throws IOException;

    public int read(byte[] bytes) throws IOException { return read(bytes, 0, bytes.length); }

    public int read(byte[] bytes, int start, int length) throws IOException {
        Ranges.check(start, length, bytes.length);
        int count = 0;
        try {
            for (int value; count < length && (value = read()) >= 0; count++) bytes[start + count] = (byte) value;
        } catch (IOException failure) {
            // What was read is delivered first; the next call will meet the failure again.
            if (count == 0) throw failure;
        }
        return count == 0 && length > 0 ? -1 : count;
    }

    public long skip(long wanted) throws IOException {
        byte[] scratch = new byte[SKIP_CHUNK];
        long skipped = 0;
        while (skipped < wanted) {
            int count = read(scratch, 0, (int) Math.min(SKIP_CHUNK, wanted - skipped));
            if (count < 0) break;
            skipped += count;
        }
        return skipped;
    }

    public int available() throws IOException { return 0; }

    public void close() throws IOException {}

    public void mark(int readLimit) {}

    public void reset() throws IOException { throw new IOException("mark/reset not supported"); }

    public boolean markSupported() { return false; }
}
