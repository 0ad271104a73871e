package java.util.zip;

import java.io.FilterOutputStream;
import java.io.IOException;
import java.io.OutputStream;

/** Keeps a checksum of the bytes written through it. */
public class CheckedOutputStream extends FilterOutputStream {
    private final Checksum checksum;

    public CheckedOutputStream(OutputStream out, Checksum checksum) {
        super(out);
        this.checksum = checksum;
    }

    public void write(int b) throws IOException {
        out.write(b);
        checksum.update(b);
    }

    public void write(byte[] bytes, int start, int length) throws IOException {
        out.write(bytes, start, length);
        checksum.update(bytes, start, length);
    }

    public Checksum getChecksum() { return checksum; }
}
