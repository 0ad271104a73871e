package java.io;

/** The reading end of a pipe of bytes, for another thread than the writer's. */
public class PipedInputStream extends InputStream {
    protected static final int PIPE_SIZE = Pipe.SIZE;

    final Pipe pipe = new Pipe();

    public PipedInputStream(PipedOutputStream source) throws IOException { connect(source); }

    public PipedInputStream() {}

    public void connect(PipedOutputStream source) throws IOException { source.connect(this); }

    /** Waits while the pipe is full. */
    protected void receive(int b) throws IOException { pipe.receive(b & 0xFF); }

    public int read() throws IOException { return pipe.read(); }

    public int read(byte[] bytes, int start, int length) throws IOException {
        Ranges.check(start, length, bytes.length);
        if (length == 0) return 0;
        int unit = pipe.read();
        if (unit < 0) return -1;
        bytes[start] = (byte) unit;
        int count = 1;
        while (count < length && (unit = pipe.poll()) >= 0) bytes[start + count++] = (byte) unit;
        return count;
    }

    public int available() throws IOException { return pipe.available(); }

    public void close() throws IOException { pipe.closeReader(); }
}
