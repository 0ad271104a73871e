package java.io;

/** Reads the low byte of each character of a string: right only for text in ISO-8859-1. */
public class StringBufferInputStream extends InputStream {
    protected String buffer;
    protected int pos;
    protected int count;

    public StringBufferInputStream(String text) {
        buffer = text;
        count = text.length();
    }

    public synchronized int read() { return pos < count ? buffer.charAt(pos++) & 0xFF : -1; }

    public synchronized int read(byte[] bytes, int start, int length) {
        Ranges.check(start, length, bytes.length);
        if (pos >= count) return -1;
        length = Math.min(length, count - pos);
        for (int i = 0; i < length; i++) bytes[start + i] = (byte) buffer.charAt(pos++);
        return length;
    }

    public synchronized long skip(long wanted) {
        if (wanted < 0) return 0;
        long skipped = Math.min(wanted, count - pos);
        pos += skipped;
        return skipped;
    }

    public synchronized int available() { return count - pos; }

    public synchronized void reset() { pos = 0; }
}
