package java.io;

/** A reader that passes every request on to another. */
public abstract class FilterReader extends Reader {
    protected Reader in;

    protected FilterReader(Reader in) {
        super(in);
        this.in = in;
    }

    public int read() throws IOException { return in.read(); }

    public int read(char[] chars, int start, int length) throws IOException { return in.read(chars, start, length); }

    public long skip(long wanted) throws IOException { return in.skip(wanted); }

    public boolean ready() throws IOException { return in.ready(); }

    public boolean markSupported() { return in.markSupported(); }

    public void mark(int readLimit) throws IOException { in.mark(readLimit); }

    public void reset() throws IOException { in.reset(); }

    public void close() throws IOException { in.close(); }
}
