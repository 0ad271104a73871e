package java.io;

/** Reads another reader in large pieces, or line by line, and lets the caller go back to a mark. */
public class BufferedReader extends Reader {
    private static final int DEFAULT_SIZE = 8192;
    private static final int NO_MARK = -1;

    /** Null once closed. */
    private Reader in;
    private char[] buffer;
    private int next;
    private int end;
    private int mark = NO_MARK;
    private int markLimit;
    /** A line ended with a carriage return; a line feed that follows belongs to it, but is not waited for. */
    boolean skipLineFeed;
    private boolean markedSkipLineFeed;

    public BufferedReader(Reader in) { this(in, DEFAULT_SIZE); }

    public BufferedReader(Reader in, int size) {
        super(in);
        if (size <= 0) throw new IllegalArgumentException("Buffer size <= 0");
        this.in = in;
        buffer = new char[size];
    }

    private void checkOpen() throws IOException {
        if (in == null) throw new IOException("Stream closed");
    }

    /** Makes sure that a character is waiting; false at the end of the input. */
    private boolean fill() throws IOException {
        checkOpen();
        while (true) {
            if (hasBuffered()) return true;
            makeRoom();
            int added = in.read(buffer, end, buffer.length - end);
            if (added < 0) return false;
            end += added;
        }
    }

    private boolean hasBuffered() {
        if (skipLineFeed && next < end) {
            skipLineFeed = false;
            if (buffer[next] == '\n') next++;
        }
        return next < end;
    }

    /** Empties the exhausted buffer, but for what lies after a valid mark. */
    private void makeRoom() {
        if (mark != NO_MARK && end - mark > markLimit) mark = NO_MARK;
        int kept = mark == NO_MARK ? 0 : end - mark;
        if (mark != NO_MARK) {
            char[] target = kept < buffer.length ? buffer : new char[kept * 2];
            System.arraycopy(buffer, mark, target, 0, kept);
            buffer = target;
            mark = 0;
        }
        next = end = kept;
    }

    public int read() throws IOException {
        synchronized (lock) {
            return next < end && !skipLineFeed || fill() ? buffer[next++] : -1;
        }
    }

    public int read(char[] chars, int start, int length) throws IOException {
        Ranges.check(start, length, chars.length);
        synchronized (lock) {
            checkOpen();
            int total = 0;
            while (total < length && (total == 0 || in.ready())) {
                if (!fill()) return total == 0 ? -1 : total;
                int count = Math.min(length - total, end - next);
                System.arraycopy(buffer, next, chars, start + total, count);
                next += count;
                total += count;
            }
            return total;
        }
    }

    public String readLine() throws IOException {
        synchronized (lock) {
            StringBuffer begun = null;
            while (next < end && !skipLineFeed || fill()) {
                int start = next;
                int stop = findLineEnd(buffer, start, end);
                if (stop == end) {
                    next = stop;
                    if (begun == null) begun = new StringBuffer();
                    begun.append(buffer, start, stop - start);
                    continue;
                }
                next = stop + 1;
                skipLineFeed = buffer[stop] == '\r';
                if (begun == null) return new String(buffer, start, stop - start);
                return begun.append(buffer, start, stop - start).toString();
            }
            return begun == null ? null : begun.toString();
        }
    }

    /** Answers {@code end} if there is none. */
    private static native int findLineEnd(char[] chars, int start, int end);

    public boolean ready() throws IOException {
        synchronized (lock) {
            checkOpen();
            if (hasBuffered()) return true;
            if (!skipLineFeed || !in.ready()) return in.ready();
            // What is ready may be only the line feed that is to be skipped.
            makeRoom();
            end += Math.max(0, in.read(buffer, end, buffer.length - end));
            return hasBuffered() || in.ready();
        }
    }

    public boolean markSupported() { return true; }

    public void mark(int readLimit) throws IOException {
        if (readLimit < 0) throw new IllegalArgumentException("Read-ahead limit < 0");
        synchronized (lock) {
            checkOpen();
            hasBuffered();
            mark = next;
            markLimit = readLimit;
            markedSkipLineFeed = skipLineFeed;
        }
    }

    public void reset() throws IOException {
        synchronized (lock) {
            checkOpen();
            if (mark == NO_MARK) throw new IOException("Stream not marked, or mark invalid");
            next = mark;
            skipLineFeed = markedSkipLineFeed;
        }
    }

    public void close() throws IOException {
        synchronized (lock) {
            Reader source = in;
            in = null;
            next = end;
            if (source != null) source.close();
        }
    }
}
