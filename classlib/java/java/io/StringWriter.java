package java.io;

/** Collects characters in a string buffer. */
public class StringWriter extends Writer {
    private final StringBuffer buffer;

    public StringWriter() { this(16); }

    public StringWriter(int capacity) {
        if (capacity < 0) throw new IllegalArgumentException("Negative buffer size");
        lock = buffer = new StringBuffer(capacity);
    }

    public void write(int ch) { buffer.append((char) ch); }

    public void write(char[] chars, int start, int length) { buffer.append(chars, start, length); }

    public void write(String text) { buffer.append(text); }

    public void write(String text, int start, int length) { buffer.append(text.substring(start, start + length)); }

    public StringBuffer getBuffer() { return buffer; }

    public String toString() { return buffer.toString(); }

    public void flush() {}

    public void close() throws IOException {}
}
