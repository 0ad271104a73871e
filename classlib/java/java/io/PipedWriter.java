package java.io;

/** The writing end of a pipe of characters. A write waits while the pipe is full. */
public class PipedWriter extends Writer {
    private PipedReader sink;

    public PipedWriter(PipedReader sink) throws IOException { connect(sink); }

    public PipedWriter() {}

    public synchronized void connect(PipedReader sink) throws IOException {
        if (sink == null) throw new NullPointerException();
        if (this.sink != null || sink.pipe.isConnected()) throw new IOException("Already connected");
        sink.pipe.connect();
        this.sink = sink;
    }

    private Pipe connectedPipe() throws IOException {
        if (sink == null) throw new IOException("Pipe not connected");
        return sink.pipe;
    }

    public void write(int ch) throws IOException { connectedPipe().receive(ch & 0xFFFF); }

    public void write(char[] chars, int start, int length) throws IOException {
        Pipe pipe = connectedPipe();
        Ranges.check(start, length, chars.length);
        for (int i = 0; i < length; i++) pipe.receive(chars[start + i]);
    }

    public synchronized void flush() throws IOException {
        if (sink != null) sink.pipe.flush();
    }

    public void close() throws IOException {
        if (sink != null) sink.pipe.receivedLast();
    }
}
