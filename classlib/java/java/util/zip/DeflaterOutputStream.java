package java.util.zip;

import java.io.FilterOutputStream;
import java.io.IOException;
import java.io.OutputStream;

/** Compresses what is written to it into another stream. */
public class DeflaterOutputStream extends FilterOutputStream {
    protected Deflater def;
    protected byte[] buf;
    /** The stream made its own deflater, and ends it when closed. */
    boolean ownsDeflater;
    private boolean closed;

    public DeflaterOutputStream(OutputStream out, Deflater deflater, int size) {
        super(out);
        if (out == null || deflater == null) throw new NullPointerException();
        if (size <= 0) throw new IllegalArgumentException("buffer size <= 0");
        def = deflater;
        buf = new byte[size];
    }

    public DeflaterOutputStream(OutputStream out, Deflater deflater) { this(out, deflater, 512); }

    public DeflaterOutputStream(OutputStream out) {
        this(out, new Deflater());
        ownsDeflater = true;
    }

    public void write(int b) throws IOException { write(new byte[] {(byte) b}, 0, 1); }

    public void write(byte[] bytes, int start, int length) throws IOException {
        if (def.finished()) throw new IOException("write beyond end of stream");
        if ((start | length) < 0 || length > bytes.length - start) throw new IndexOutOfBoundsException();
        if (length == 0) return;
        def.setInput(bytes, start, length);
        while (!def.needsInput()) deflate();
    }

    protected void deflate() throws IOException {
        int count = def.deflate(buf, 0, buf.length);
        if (count > 0) out.write(buf, 0, count);
    }

    /** Writes the rest of the compressed data, and leaves the stream beneath open. */
    public void finish() throws IOException {
        if (def.finished()) return;
        def.finish();
        while (!def.finished()) deflate();
    }

    public void close() throws IOException {
        if (closed) return;
        try {
            finish();
            if (ownsDeflater) def.end();
        } finally {
            closed = true;
            out.close();
        }
    }
}
