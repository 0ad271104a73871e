package java.io;

/** A buffered reader that counts lines. Read singly, each kind of line end comes as one line feed. */
public class LineNumberReader extends BufferedReader {
    private int lineNumber;
    private boolean afterReturn;
    private int markedLineNumber;
    private boolean markedAfterReturn;

    public LineNumberReader(Reader in) { super(in); }

    public LineNumberReader(Reader in, int size) { super(in, size); }

    public int getLineNumber() { return lineNumber; }

    public void setLineNumber(int lineNumber) { this.lineNumber = lineNumber; }

    /** Counts a character that ends a line; false for the second half of a two-character line end. */
    private boolean note(int ch) {
        boolean secondHalf = afterReturn && ch == '\n';
        afterReturn = ch == '\r';
        if (afterReturn || ch == '\n' && !secondHalf) lineNumber++;
        return !secondHalf;
    }

    public int read() throws IOException {
        synchronized (lock) {
            int ch = super.read();
            while (!note(ch)) ch = super.read();
            return ch == '\r' ? '\n' : ch;
        }
    }

    public int read(char[] chars, int start, int length) throws IOException {
        synchronized (lock) {
            int count = super.read(chars, start, length);
            for (int i = 0; i < count; i++) note(chars[start + i]);
            return count;
        }
    }

    public String readLine() throws IOException {
        synchronized (lock) {
            if (afterReturn) skipLineFeed = true;
            afterReturn = false;
            String line = super.readLine();
            if (line != null) lineNumber++;
            return line;
        }
    }

    public void mark(int readLimit) throws IOException {
        synchronized (lock) {
            super.mark(readLimit);
            markedLineNumber = lineNumber;
            markedAfterReturn = afterReturn;
        }
    }

    public void reset() throws IOException {
        synchronized (lock) {
            super.reset();
            lineNumber = markedLineNumber;
            afterReturn = markedAfterReturn;
        }
    }
}
