package java.io;

/** The writing end of a pipe of bytes. A write waits while the pipe is full. */
public class PipedOutputStream extends OutputStream {
    private PipedInputStream sink;

    public PipedOutputStream(PipedInputStream sink) throws IOException { connect(sink); }

    public PipedOutputStream() {}

    public synchronized void connect(PipedInputStream sink) throws IOException {
        if (sink == null) throw new NullPointerException();
        if (this.sink != null || sink.pipe.isConnected()) throw new IOException("Already connected");
        sink.pipe.connect();
        this.sink = sink;
    }

    private PipedInputStream connectedSink() throws IOException {
        if (sink == null) throw new IOException("Pipe not connected");
        return sink;
    }

    public void write(int b) throws IOException { connectedSink().receive(b); }

    public void write(byte[] bytes, int start, int length) throws IOException {
        PipedInputStream target = connectedSink();
        Ranges.check(start, length, bytes.length);
        for (int i = 0; i < length; i++) target.receive(bytes[start + i]);
    }

    public synchronized void flush() throws IOException {
        if (sink != null) sink.pipe.flush();
    }

    public void close() throws IOException {
        if (sink != null) sink.pipe.receivedLast();
    }
}
