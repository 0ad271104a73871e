package java.io;

/** The reading end of a pipe of characters, for another thread than the writer's. */
public class PipedReader extends Reader {
    final Pipe pipe = new Pipe();

    public PipedReader(PipedWriter source) throws IOException { connect(source); }

    public PipedReader() {}

    public void connect(PipedWriter source) throws IOException { source.connect(this); }

    public int read() throws IOException { return pipe.read(); }

    public int read(char[] chars, int start, int length) throws IOException {
        Ranges.check(start, length, chars.length);
        if (length == 0) return 0;
        int unit = pipe.read();
        if (unit < 0) return -1;
        chars[start] = (char) unit;
        int count = 1;
        while (count < length && (unit = pipe.poll()) >= 0) chars[start + count++] = (char) unit;
        return count;
    }

    public boolean ready() throws IOException { return pipe.ready(); }

    public void close() throws IOException { pipe.closeReader(); }
}
