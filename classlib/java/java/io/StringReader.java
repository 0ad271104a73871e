package java.io;

/** Reads a string. */
public class StringReader extends Reader {
    private final CharArrayReader chars;

    public StringReader(String text) { chars = new CharArrayReader(text.toCharArray()); }

    public int read() throws IOException { return chars.read(); }

    public int read(char[] target, int start, int length) throws IOException {
        return chars.read(target, start, length);
    }

    public long skip(long wanted) throws IOException { return chars.skip(wanted); }

    /** True even at the end, since a read never blocks. */
    public boolean ready() throws IOException {
        chars.ready();
        return true;
    }

    public boolean markSupported() { return true; }

    public void mark(int readLimit) throws IOException {
        if (readLimit < 0) throw new IllegalArgumentException("Read-ahead limit < 0");
        chars.mark(readLimit);
    }

    public void reset() throws IOException { chars.reset(); }

    public void close() { chars.close(); }
}
