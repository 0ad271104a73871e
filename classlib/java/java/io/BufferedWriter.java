package java.io;

/** Gathers characters, and passes them on in large pieces. */
public class BufferedWriter extends Writer {
    private static final int DEFAULT_SIZE = 8192;

    private final String lineSeparator = System.getProperty("line.separator");
    /** Null once closed. */
    private Writer out;
    private final char[] buffer;
    private int count;

    public BufferedWriter(Writer out) { this(out, DEFAULT_SIZE); }

    public BufferedWriter(Writer out, int size) {
        super(out);
        if (size <= 0) throw new IllegalArgumentException("Buffer size <= 0");
        this.out = out;
        buffer = new char[size];
    }

    private void drain() throws IOException {
        if (out == null) throw new IOException("Stream closed");
        if (count > 0) out.write(buffer, 0, count);
        count = 0;
    }

    public void write(int ch) throws IOException {
        synchronized (lock) {
            if (count == buffer.length || out == null) drain();
            buffer[count++] = (char) ch;
        }
    }

    public void write(char[] chars, int start, int length) throws IOException {
        Ranges.check(start, length, chars.length);
        synchronized (lock) {
            if (length > buffer.length - count || out == null) drain();
            if (length > buffer.length) {
                out.write(chars, start, length);
            } else {
                System.arraycopy(chars, start, buffer, count, length);
                count += length;
            }
        }
    }

    public void write(String text, int start, int length) throws IOException {
        synchronized (lock) {
            if (length > buffer.length - count || out == null) drain();
            if (length > buffer.length) {
                out.write(text, start, length);
            } else if (length > 0) {
                text.getChars(start, start + length, buffer, count);
                count += length;
            }
        }
    }

    public void newLine() throws IOException { write(lineSeparator); }

    public void flush() throws IOException {
        synchronized (lock) {
            drain();
            out.flush();
        }
    }

    public void close() throws IOException {
        synchronized (lock) {
            Writer sink = out;
            if (sink == null) return;
            try {
                drain();
            } finally {
                out = null;
                sink.close();
            }
        }
    }
}
