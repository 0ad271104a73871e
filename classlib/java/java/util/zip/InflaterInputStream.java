package java.util.zip;

import java.io.EOFException;
import java.io.FilterInputStream;
import java.io.IOException;
import java.io.InputStream;

/** Decompresses the bytes of another stream. */
public class InflaterInputStream extends FilterInputStream {
    protected Inflater inf;
    protected byte[] buf;
    /** How many bytes of {@link #buf} the last fill put there. */
    protected int len;
    private boolean closed;
    private boolean atEnd;
    private final byte[] single = new byte[1];

    public InflaterInputStream(InputStream in, Inflater inflater, int size) {
        super(in);
        if (in == null || inflater == null) throw new NullPointerException();
        if (size <= 0) throw new IllegalArgumentException("buffer size <= 0");
        inf = inflater;
        buf = new byte[size];
    }

    public InflaterInputStream(InputStream in, Inflater inflater) { this(in, inflater, 512); }

    public InflaterInputStream(InputStream in) { this(in, new Inflater()); }

    void ensureOpen() throws IOException {
        if (closed) throw new IOException("Stream closed");
    }

    public int read() throws IOException { return read(single, 0, 1) == -1 ? -1 : single[0] & 0xFF; }

    public int read(byte[] bytes, int start, int length) throws IOException {
        ensureOpen();
        if ((start | length) < 0 || length > bytes.length - start) throw new IndexOutOfBoundsException();
        if (length == 0) return 0;
        try {
            int count;
            while ((count = inf.inflate(bytes, start, length)) == 0) {
                if (inf.finished() || inf.needsDictionary()) {
                    atEnd = true;
                    return -1;
                }
                if (inf.needsInput()) fill();
            }
            return count;
        } catch (DataFormatException damage) {
            String message = damage.getMessage();
            throw new ZipException(message != null ? message : "Invalid ZLIB data format");
        }
    }

    /** One while data may follow, and zero at its end. */
    public int available() throws IOException {
        ensureOpen();
        return atEnd ? 0 : 1;
    }

    public long skip(long wanted) throws IOException {
        if (wanted < 0) throw new IllegalArgumentException("negative skip length");
        ensureOpen();
        byte[] scratch = new byte[(int) Math.min(wanted, 512)];
        long skipped = 0;
        while (skipped < wanted) {
            int count = read(scratch, 0, (int) Math.min(wanted - skipped, scratch.length));
            if (count == -1) {
                atEnd = true;
                break;
            }
            skipped += count;
        }
        return skipped;
    }

    public void close() throws IOException {
        if (closed) return;
        closed = true;
        in.close();
    }

    protected void fill() throws IOException {
        ensureOpen();
        len = in.read(buf, 0, buf.length);
        if (len == -1) throw new EOFException("Unexpected end of ZLIB input stream");
        inf.setInput(buf, 0, len);
    }

    public boolean markSupported() { return false; }

    public synchronized void mark(int readLimit) {}

    public synchronized void reset() throws IOException { throw new IOException("mark/reset not supported"); }
}
