package java.io;

import sun.io.CharacterEncoding;
import sun.io.TextEncoder;

/** Encodes characters into a stream, through a buffer. */
public class OutputStreamWriter extends Writer {
    private static final int CAPACITY = 8192;

    private final OutputStream out;
    private final CharacterEncoding encoding;
    /** Null once closed. */
    private TextEncoder encoder;

    public OutputStreamWriter(OutputStream out) { this(out, CharacterEncoding.getDefault()); }

    public OutputStreamWriter(OutputStream out, String encoding) throws UnsupportedEncodingException {
        this(out, CharacterEncoding.forName(encoding));
    }

    private OutputStreamWriter(OutputStream out, CharacterEncoding encoding) {
        if (out == null) throw new NullPointerException();
        this.out = out;
        this.encoding = encoding;
        encoder = new TextEncoder(encoding, out, CAPACITY);
    }

    public String getEncoding() { return encoder == null ? null : encoding.getName(); }

    private TextEncoder openEncoder() throws IOException {
        TextEncoder open = encoder;
        if (open == null) throw new IOException("Stream closed");
        return open;
    }

    public void write(int ch) throws IOException { openEncoder().write((char) ch); }

    public void write(char[] chars, int start, int length) throws IOException {
        openEncoder().write(new String(chars, start, length), 0, length);
    }

    public void write(String text, int start, int length) throws IOException {
        openEncoder().write(text, start, start + length);
    }

    public void flush() throws IOException {
        openEncoder().drain();
        out.flush();
    }

    public void close() throws IOException {
        synchronized (lock) {
            if (encoder == null) return;
            try {
                encoder.finish();
                out.flush();
            } finally {
                encoder = null;
                out.close();
            }
        }
    }
}
