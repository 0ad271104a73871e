package java.io;

/** Collects bytes in an array that grows. */
public class ByteArrayOutputStream extends OutputStream {
    protected byte[] buf;
    protected int count;

    public ByteArrayOutputStream() { this(32); }

    public ByteArrayOutputStream(int capacity) {
        if (capacity < 0) throw new IllegalArgumentException("Negative initial size: " + capacity);
        buf = new byte[capacity];
    }

    private byte[] copy(int capacity) {
        byte[] copy = new byte[capacity];
        System.arraycopy(buf, 0, copy, 0, count);
        return copy;
    }

    private void grow(int length) { buf = copy(Math.max(buf.length * 2, count + length)); }

    public synchronized void write(int value) {
        if (count == buf.length) grow(1);
        buf[count++] = (byte) value;
    }

    public synchronized void write(byte[] bytes, int start, int length) {
        Ranges.check(start, length, bytes.length);
        if (length > buf.length - count) grow(length);
        System.arraycopy(bytes, start, buf, count, length);
        count += length;
    }

    public synchronized void writeTo(OutputStream out) throws IOException { out.write(buf, 0, count); }

    public synchronized void reset() { count = 0; }

    public int size() { return count; }

    public synchronized byte[] toByteArray() { return copy(count); }

    public synchronized String toString() { return new String(buf, 0, count); }

    public synchronized String toString(String encoding) throws UnsupportedEncodingException {
        return new String(buf, 0, count, encoding);
    }

    /** @deprecated Does not decode: every character gets the same high byte. */
    public synchronized String toString(int highByte) { return new String(buf, highByte, 0, count); }
}
