package java.io;

import sun.io.CharacterEncoding;
import sun.io.TextEncoder;

/** A stream that prints values as text, and notes failures instead of throwing them. */
public class PrintStream extends FilterOutputStream {
    private static final int ENCODER_CAPACITY = 2048;

    private final boolean autoFlush;
    private final String lineSeparator = System.getProperty("line.separator");
    /** A subclass that overrides {@code print} expects to see what {@code println} prints. */
    private final boolean subclassed = getClass() != PrintStream.class;
    private final TextEncoder encoder;
    private boolean failed;

    public PrintStream(OutputStream out) { this(out, false); }

    public PrintStream(OutputStream out, boolean autoFlush) { this(out, autoFlush, CharacterEncoding.getDefault()); }

    public PrintStream(OutputStream out, boolean autoFlush, String encoding) throws UnsupportedEncodingException {
        this(out, autoFlush, CharacterEncoding.forName(encoding));
    }

    private PrintStream(OutputStream out, boolean autoFlush, CharacterEncoding encoding) {
        super(out);
        if (out == null) throw new NullPointerException("Null output stream");
        this.autoFlush = autoFlush;
        encoder = new TextEncoder(encoding, this, ENCODER_CAPACITY);
    }

    private OutputStream openStream() throws IOException {
        if (out == null) throw new IOException("Stream closed");
        return out;
    }

    public synchronized void write(int value) {
        try {
            openStream().write(value);
            if (autoFlush && value == '\n') out.flush();
        } catch (IOException failure) {
            failed = true;
        }
    }

    public synchronized void write(byte[] bytes, int start, int length) {
        try {
            openStream().write(bytes, start, length);
            if (autoFlush) out.flush();
        } catch (IOException failure) {
            failed = true;
        }
    }

    public synchronized void flush() {
        try {
            openStream().flush();
        } catch (IOException failure) {
            failed = true;
        }
    }

    public synchronized void close() {
        if (out == null) return;
        try {
            encoder.finish();
            super.close();
        } catch (IOException failure) {
            failed = true;
        }
        out = null;
    }

    public boolean checkError() {
        if (out != null) flush();
        return failed || out instanceof PrintStream && ((PrintStream) out).checkError();
    }

    protected void setError() { failed = true; }

    /** A line and its end reach the stream in one piece. */
    private synchronized void emit(String text, boolean endLine) {
        try {
            encoder.write(text, 0, text.length());
            if (endLine) encoder.write(lineSeparator, 0, lineSeparator.length());
            encoder.drain();
        } catch (IOException failure) {
            failed = true;
        }
    }

    public void print(String text) { emit(text == null ? "null" : text, false); }

    public void println() { emit("", true); }

    public void println(String text) {
        if (subclassed) {
            printThenEndLine(text);
        } else {
            emit(text == null ? "null" : text, true);
        }
    }

    private synchronized void printThenEndLine(String text) {
        print(text);
        emit("", true);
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
