package java.io;

/** A writer that prints values as text, and notes failures instead of throwing them. */
public class PrintWriter extends Writer {
    /** Null once closed. */
    protected Writer out;

    private final boolean autoFlush;
    private final String lineSeparator = System.getProperty("line.separator");
    /** A print stream beneath would hide its failures too. */
    private PrintStream stream;
    private boolean failed;

    public PrintWriter(Writer out) { this(out, false); }

    public PrintWriter(Writer out, boolean autoFlush) {
        super(out);
        this.out = out;
        this.autoFlush = autoFlush;
    }

    public PrintWriter(OutputStream out) { this(out, false); }

    public PrintWriter(OutputStream out, boolean autoFlush) {
        this(new OutputStreamWriter(out), autoFlush);
        if (out instanceof PrintStream) stream = (PrintStream) out;
    }

    private Writer openWriter() throws IOException {
        Writer open = out;
        if (open == null) throw new IOException("Stream closed");
        return open;
    }

    public void write(int ch) {
        try {
            synchronized (lock) {
                openWriter().write(ch);
            }
        } catch (IOException failure) {
            failed = true;
        }
    }

    public void write(char[] chars, int start, int length) {
        try {
            synchronized (lock) {
                openWriter().write(chars, start, length);
            }
        } catch (IOException failure) {
            failed = true;
        }
    }

    public void write(String text, int start, int length) {
        try {
            synchronized (lock) {
                openWriter().write(text, start, length);
            }
        } catch (IOException failure) {
            failed = true;
        }
    }

    public void write(char[] chars) { write(chars, 0, chars.length); }

    public void write(String text) { write(text, 0, text.length()); }

    public void flush() {
        try {
            synchronized (lock) {
                openWriter().flush();
            }
        } catch (IOException failure) {
            failed = true;
        }
    }

    public void close() {
        try {
            synchronized (lock) {
                Writer sink = out;
                out = null;
                if (sink != null) sink.close();
            }
        } catch (IOException failure) {
            failed = true;
        }
    }

    public boolean checkError() {
        if (out != null) flush();
        return failed || stream != null && stream.checkError();
    }

    protected void setError() { failed = true; }

    public void print(String text) { write(text == null ? "null" : text); }

    public void println() {
        try {
            synchronized (lock) {
                openWriter().write(lineSeparator, 0, lineSeparator.length());
                if (autoFlush) out.flush();
            }
        } catch (IOException failure) {
            failed = true;
        }
    }

    public void println(String text) {
        synchronized (lock) {
            print(text);
            println();
        }
    }

    public void print(boolean value) { print(String.valueOf(value)); }

    public void print(char value) { print(String.valueOf(value)); }

    public void print(int value) { print(String.valueOf(value)); }

    public void print(long value) { print(String.valueOf(value)); }

    public void print(float value) { print(String.valueOf(value)); }

    public void print(double value) { print(String.valueOf(value)); }

    public void print(char[] value) { print(String.valueOf(value)); }

    public void print(Object value) { print(String.valueOf(value)); }

    public void println(boolean value) { println(String.valueOf(value)); }

    public void println(char value) { println(String.valueOf(value)); }

    public void println(int value) { println(String.valueOf(value)); }

    public void println(long value) { println(String.valueOf(value)); }

    public void println(float value) { println(String.valueOf(value)); }

    public void println(double value) { println(String.valueOf(value)); }

    public void println(char[] value) { println(String.valueOf(value)); }

    public void println(Object value) { println(String.valueOf(value)); }
}
