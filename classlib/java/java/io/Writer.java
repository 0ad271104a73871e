package java.io;

/** A sink for characters. */
public abstract class Writer {
    protected Object lock;

    protected Writer() { lock = this; }

    protected Writer(Object lock) {
        if (lock == null) throw new NullPointerException();
        this.lock = lock;
    }

    public void write(int ch) throws IOException { write(new char[] {(char) ch}, 0, 1); }

    public void write(char[] chars) throws IOException { write(chars, 0, chars.length); }

    public abstract void write(char[] chars, int start, int length) throws IOException;

    public void write(String text) throws IOException { write(text, 0, text.length()); }

    public void write(String text, int start, int length) throws IOException {
        write(text.substring(start, start + length).toCharArray(), 0, length);
    }

    public abstract void flush() throws IOException;

    public abstract void close() throws IOException;
}
