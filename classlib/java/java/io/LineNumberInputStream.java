package java.io;

/**
 * A stream that counts lines as it reads bytes, and gives every end of line, "\n", "\r" or "\r\n", as one "\n".
 * It takes bytes for characters; LineNumberReader counts the lines of text.
 */
public class LineNumberInputStream extends FilterInputStream {
    /** The byte read after a "\r" that did not end a "\r\n", or -1. */
    private int pushBack = -1;
    private int lineNumber;
    private int markLineNumber;
    private int markPushBack = -1;

    public LineNumberInputStream(InputStream in) { super(in); }

    public int read() throws IOException {
        int c = pushBack;
        if (c != -1) {
            pushBack = -1;
        } else {
            c = in.read();
        }
        if (c == '\r') {
            pushBack = in.read();
            if (pushBack == '\n') pushBack = -1;
        }
        if (c != '\r' && c != '\n') return c;
        lineNumber++;
        return '\n';
    }

    /** Reads byte by byte, so that each end of line is seen; an error after the first byte ends the read early. */
    public int read(byte[] bytes, int start, int length) throws IOException {
        Ranges.check(start, length, bytes.length);
        if (length == 0) return 0;
        int c = read();
        if (c == -1) return -1;
        bytes[start] = (byte) c;
        int n = 1;
        try {
            for (; n < length && (c = read()) != -1; n++) bytes[start + n] = (byte) c;
        } catch (IOException partly) {
            // The bytes read so far are answered; the error comes again at the next read.
        }
        return n;
    }

    public long skip(long count) throws IOException {
        if (count <= 0) return 0;
        byte[] chunk = new byte[(int) Math.min(2048, count)];
        long remaining = count;
        for (int read; remaining > 0; remaining -= read) {
            read = read(chunk, 0, (int) Math.min(chunk.length, remaining));
            if (read < 0) break;
        }
        return count - remaining;
    }

    public void setLineNumber(int lineNumber) { this.lineNumber = lineNumber; }

    public int getLineNumber() { return lineNumber; }

    /** Each "\r\n" below may be one byte, so only half of what lies below is promised. */
    public int available() throws IOException { return in.available() / 2 + (pushBack == -1 ? 0 : 1); }

    public void mark(int limit) {
        markLineNumber = lineNumber;
        markPushBack = pushBack;
        in.mark(limit);
    }

    public void reset() throws IOException {
        lineNumber = markLineNumber;
        pushBack = markPushBack;
        in.reset();
    }
}
