package java.io;

import java.util.Enumeration;
import java.util.Vector;

/** Reads several streams one after the other, closing each at its end. */
public class SequenceInputStream extends InputStream {
    private final Enumeration streams;
    /** Null after the last. */
    private InputStream in;

    public SequenceInputStream(Enumeration streams) {
        this.streams = streams;
        advance();
    }

    public SequenceInputStream(InputStream first, InputStream second) { this(pair(first, second)); }

    private static Enumeration pair(InputStream first, InputStream second) {
        Vector both = new Vector(2);
        both.addElement(first);
        both.addElement(second);
        return both.elements();
    }

    private void advance() {
        in = streams.hasMoreElements() ? (InputStream) streams.nextElement() : null;
        if (in == null && streams.hasMoreElements()) throw new NullPointerException();
    }

    private void next() throws IOException {
        if (in != null) in.close();
        advance();
    }

    public int available() throws IOException { return in == null ? 0 : in.available(); }

    public int read() throws IOException {
        for (; in != null; next()) {
            int b = in.read();
            if (b != -1) return b;
        }
        return -1;
    }

    public int read(byte[] bytes, int start, int length) throws IOException {
        if (in == null) return -1;
        Ranges.check(start, length, bytes.length);
        if (length == 0) return 0;
        for (; in != null; next()) {
            int count = in.read(bytes, start, length);
            if (count > 0) return count;
        }
        return -1;
    }

    public void close() throws IOException {
        while (in != null) next();
    }
}
