package java.io;

/** Collects characters in an array that grows. */
public class CharArrayWriter extends Writer {
    protected char[] buf;
    protected int count;

    public CharArrayWriter() { this(32); }

    public CharArrayWriter(int capacity) {
        if (capacity < 0) throw new IllegalArgumentException("Negative initial size: " + capacity);
        buf = new char[capacity];
    }

    private void makeRoom(int length) {
        if (length <= buf.length - count) return;
        char[] larger = new char[Math.max(buf.length * 2, count + length)];
        System.arraycopy(buf, 0, larger, 0, count);
        buf = larger;
    }

    public synchronized void write(int ch) {
        makeRoom(1);
        buf[count++] = (char) ch;
    }

    public synchronized void write(char[] chars, int start, int length) {
        Ranges.check(start, length, chars.length);
        makeRoom(length);
        System.arraycopy(chars, start, buf, count, length);
        count += length;
    }

    public synchronized void write(String text, int start, int length) {
        makeRoom(length);
        text.getChars(start, start + length, buf, count);
        count += length;
    }

    public synchronized void writeTo(Writer out) throws IOException { out.write(buf, 0, count); }

    public synchronized void reset() { count = 0; }

    public int size() { return count; }

    public char[] toCharArray() { return toString().toCharArray(); }

    public synchronized String toString() { return new String(buf, 0, count); }

    public void flush() {}

    public void close() {}
}
