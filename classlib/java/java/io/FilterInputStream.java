package java.io;

/** A stream that passes every request on to another. */
public class FilterInputStream extends InputStream {
    protected InputStream in;

    protected FilterInputStream(InputStream in) { this.in = in; }

    public int read() throws IOException { return in.read(); }

    public int read(byte[] bytes, int start, int length) throws IOException { return in.read(bytes, start, length); }

    public long skip(long wanted) throws IOException { return in.skip(wanted); }

    public int available() throws IOException { return in.available(); }

    public void close() throws IOException { in.close(); }

    public void mark(int readLimit) { in.mark(readLimit); }

    public void reset() throws IOException { in.reset(); }

    public boolean markSupported() { return in.markSupported(); }
}
