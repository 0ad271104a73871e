package java.io;

/**
 * The ring buffer of a pipe and the state of its two ends, which the piped streams and the piped readers and writers
 * share. Each end remembers the last thread that used it: a pipe whose other end's thread has died without closing it
 * is broken. Waits last a second at the most, so that such a death is seen even when nobody notifies.
 */
final class Pipe {
    static final int SIZE = 1024;

    private final char[] ring = new char[SIZE];
    /** Where the next unit goes, or -1 when the ring is empty; {@code out} is where the next one comes from. */
    private int in = -1;
    private int out;
    private boolean connected;
    private boolean closedByWriter;
    private boolean closedByReader;
    private Thread readSide;
    private Thread writeSide;

    synchronized boolean isConnected() { return connected; }

    synchronized void connect() {
        connected = true;
        in = -1;
        out = 0;
    }

    private void checkWritable() throws IOException {
        if (!connected) throw new IOException("Pipe not connected");
        if (closedByWriter || closedByReader) throw new IOException("Pipe closed");
        if (readSide != null && !readSide.isAlive()) throw new IOException("Read end dead");
    }

    synchronized void receive(int unit) throws IOException {
        checkWritable();
        writeSide = Thread.currentThread();
        while (in == out) {
            checkWritable();
            notifyAll();
            pause();
        }
        if (in < 0) {
            in = 0;
            out = 0;
        }
        ring[in++] = (char) unit;
        if (in == SIZE) in = 0;
    }

    private void pause() throws InterruptedIOException {
        try {
            wait(1000);
        } catch (InterruptedException interrupted) {
            throw new InterruptedIOException();
        }
    }

    synchronized void receivedLast() {
        closedByWriter = true;
        notifyAll();
    }

    private void checkReadable() throws IOException {
        if (!connected) throw new IOException("Pipe not connected");
        if (closedByReader) throw new IOException("Pipe closed");
        if (writeSide != null && !writeSide.isAlive() && !closedByWriter && in < 0) {
            throw new IOException("Write end dead");
        }
    }

    synchronized boolean ready() throws IOException {
        checkReadable();
        return in >= 0;
    }

    /** Waits for a unit; -1 once the writer has closed and the ring is empty. */
    synchronized int read() throws IOException {
        checkReadable();
        readSide = Thread.currentThread();
        for (int trials = 2; in < 0;) {
            if (closedByWriter) return -1;
            if (writeSide != null && !writeSide.isAlive() && --trials < 0) throw new IOException("Pipe broken");
            notifyAll();
            pause();
        }
        return poll();
    }

    /** The next unit if one is waiting, else -1. */
    synchronized int poll() {
        if (in < 0) return -1;
        int unit = ring[out++];
        if (out == SIZE) out = 0;
        if (in == out) in = -1;
        return unit;
    }

    synchronized int available() {
        if (in < 0) return 0;
        return in > out ? in - out : in + SIZE - out;
    }

    synchronized void closeReader() {
        closedByReader = true;
        in = -1;
    }

    synchronized void flush() throws IOException {
        if (closedByReader) throw new IOException("Pipe closed");
        notifyAll();
    }
}
